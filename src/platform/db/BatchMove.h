#pragma once
// Moves records from a source table to a destination table, fields matched by position.
// A table that was closed before is closed after. The first key violation or conversion problem
// aborts with EngineError; each mode's work is one transaction, so nothing is half done.
//  Copy:         the destination is created anew with the source's field list, no key, no index;
//                written beside the old file and renamed over it only when complete. SQLite copies
//                the records itself in one statement when the record path would carry every value
//                unchanged; otherwise (or when that statement fails) they go record by record.
//  AppendUpdate: destination records with a matching key are updated, the others appended.
//  Delete:       destination records whose key matches a source record are deleted.

#include <optional>

#include <QList>
#include <QString>

namespace db {

class Table;
struct TableDef;

enum class BatchMode { Copy, AppendUpdate, Delete };

class BatchMove {
public:
    void setSource(Table* source) { m_source = source; }
    void setDestination(Table* destination) { m_destination = destination; }
    void setMode(BatchMode mode) { m_mode = mode; }
    BatchMode mode() const { return m_mode; }
    void execute();
    int movedCount() const { return m_moved; }

private:
    // Copy mode into the new table file `temp` of `def`, created here and left unsynced for the
    // rename (FileCopy.cpp): returns the records copied.
    int copyRecordByRecord(const QString& temp, const TableDef& def) const;
    // The same inside SQLite; nothing when the source holds a value the record path would change or
    // refuse, or a statement failed: `temp` is then left for the caller to remove.
    std::optional<int> copyInsideSqlite(const QString& temp, const TableDef& def) const;
    // Delete mode from a keyed source: the destination's keys are looked up in the source's key index.
    bool sourceKeyAnswers(const QList<int>& keyPositions) const;
    int deleteByProbing(const QList<int>& keyPositions);

    Table* m_source = nullptr;
    Table* m_destination = nullptr;
    BatchMode m_mode = BatchMode::AppendUpdate;
    int m_moved = 0;
};

} // namespace db
