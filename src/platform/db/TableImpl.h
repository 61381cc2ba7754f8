#pragma once
// The inside of a Table cursor, shared by the cursor's files (TableCursor, TableEditing, TableValues,
// TableFiles, TableView, TablePositions, CursorRegistry) and BatchMove.
//
// The view is the table's records in the current index's order (key fields in the key collation,
// then rowid), narrowed by a range on the first key field and, while filtered, by the accept callback.
// Unfiltered views are never loaded whole: positions map to rowids through chunks fetched on demand
// (keyset continuation from a neighbouring chunk, else LIMIT/OFFSET), and the record count is
// COUNT(*) on the index. A record's position comes from marks on the index (see Marks), so a
// lookup counts at most one stretch between marks. A filtered view holds the accepted
// rowids and their first key values.

#include <functional>
#include <optional>

#include <QHash>
#include <QVector>

#include "platform/FileStamp.h"
#include "platform/db/ProcessHold.h"
#include "platform/db/TableLayout.h"
#include "platform/db/TextOrder.h"
#include "platform/db/Table.h"

namespace db {

inline QString recordsTable() {
    return QString::fromLatin1(sql::kRecords);
}

// Refuses a file whose definition is not one of `accepted` (none given: any table of the engine).
void requireAccepted(const TableDef& def, const QList<TableDef>& accepted, const QString& path);

struct Table::Impl {
    explicit Impl(Table* owner) : q(owner) {}

    Table* q;
    QString location;
    QString tableName;
    QString indexName;
    bool readOnlyAsked = false;
    QList<TableDef> accepted; // when not empty, the file's definition must be one of these

    // Open state.
    sql::Connection conn;
    std::optional<FileStamp> connFile; // the file conn reads, when known: it may be kept for reuse
    QString path;
    TableDef def;
    bool foreign = false; // from elsewhere (drive letter, or asked read-only): values cut on read
    const char* collation = sql::kCollation; // the order of the file's key and indexes
    bool active = false;
    TableState state = TableState::Inactive;

    // Order and narrowing of the view.
    QStringList orderFields;
    bool ranged = false;
    QVariant rangeValue;
    bool filtered = false;
    std::function<bool(Table&)> accept;
    // Inside changeView: settings are only recorded, and the view is read once at its end.
    int viewChanges = 0;
    bool deferView() const { return viewChanges > 0; }

    // What the view holds (caches, rebuilt on invalidate()).
    mutable int count = -1;
    bool materialised = false;
    QVector<qint64> rows;      // filtered view: accepted rowids in order
    QVector<QVariant> rowKeys; // ... and their first key values
    mutable QHash<int, QVector<qint64>> chunks;
    mutable QHash<qint64, QVariantList> rowCache;
    mutable std::unique_ptr<sql::Statement> fetchStmt;
    mutable std::unique_ptr<sql::Statement> aheadStmt; // a record and its neighbours (readAround)
    std::unique_ptr<sql::Statement> versionStmt;       // PRAGMA data_version (followOthers)
    void finalizeStatements() { // before the connection goes, or the table is written in bulk
        fetchStmt.reset();
        aheadStmt.reset();
        versionStmt.reset();
    }
    void releaseConnection(); // the connection goes back to the pool, or closes

    // Sparse positions of an unmaterialised keyset view: every kMarkStep-th entry from the start up
    // to the furthest record looked up so far, so a position lookup counts inside one stretch
    // instead of from the start. Extended by the lookups themselves, a few stretches per lookup (a
    // lookup past them counts from the end); dropped with the other caches.
    struct Mark {
        QVariant key;
        qint64 rowid;
        int position;
    };
    struct Marks {
        QVector<Mark> marks;   // in view order, the first at position 0
        bool complete = false; // the last mark is the view's last one
    };
    mutable Marks marks;
    // The last nearest-key lookup: the value looked for and the position of the first entry at or
    // after it. Typing into a search box looks up value after value close to each other, so the
    // next lookup counts only the entries between the two values; dropped with the other caches.
    struct LastFind {
        QVariant value;
        int position;
    };
    mutable std::optional<LastFind> lastFind;

    // Following other writers (Table::setFollowsOtherWriters): the file's data version when the view
    // was last read; another connection's commit changes it.
    bool followOthers = false;
    qint64 dataVersion = -1;
    qint64 readDataVersion();
    void catchUpWithOtherWriters(); // before a move: the view read again when the file has changed

    // The cursor.
    int pos = -1;
    bool atBof = true;
    bool atEof = true;
    qint64 currentRowid = -1;
    QVariantList current;

    // The pending record.
    QVariantList pending;
    bool modified = false;
    qint64 editRowid = -1;

    // The record the accept callback is reading while a filtered view is built. The scan reads only
    // the view's first key field and the fields the callback was seen reading on this order before;
    // any other field is fetched with the whole record on first read, and remembered for next time.
    struct Candidate {
        qint64 rowid = -1;
        QVariantList values;
        QVector<bool> loaded;
        QVector<bool> scanned; // read by the scan itself
        QList<int> missed; // fields the scan did not read but the callback asked for
    };
    mutable Candidate* probing = nullptr;
    QHash<QString, QList<int>> filterReads; // by order (fields joined): what the callback reads
    QVariant probedValue(int index) const;

    std::function<void(Table&, const EngineError&)> onBusy;
    // Runs `work`; a Busy failure goes through the busy event on its way to the caller.
    template <typename Work> auto reportingBusy(Work work) -> decltype(work()) {
        try {
            return work();
        } catch (const EngineError& error) {
            if (error.kind() == EngineError::Kind::Busy && onBusy)
                onBusy(*q, error); // may throw its own error instead
            throw;
        }
    }

    // The view as it stands: its settings, what was read of it, and the cursor on it. A new view
    // that cannot be read (another program holds the file past the wait) is not shown: the saved one
    // comes back whole, so the cursor and the controls keep showing what they showed.
    struct SavedView {
        QStringList orderFields;
        QString indexName;
        bool ranged;
        QVariant rangeValue;
        bool filtered;
        int count;
        bool materialised;
        QVector<qint64> rows;
        QVector<QVariant> rowKeys;
        QHash<int, QVector<qint64>> chunks;
        QHash<qint64, QVariantList> rowCache;
        Marks marks;
        std::optional<LastFind> lastFind;
        qint64 dataVersion;
        int pos;
        bool atBof, atEof;
        qint64 currentRowid;
        QVariantList current;
    };
    SavedView saveView() const;
    void restoreView(SavedView saved);
    // Runs `read`, which changes and reads the view; if it fails, `saved` is the view again and the
    // error goes on.
    void readOrKeep(SavedView saved, const std::function<void()>& read);

    std::function<void(Table&)> onBeforePost;
    std::function<void(Table&, const EngineError&)> onPostError;

    // Location.
    QString resolvePath() const; // the table file for the location and name; throws
    QString describe() const { return path.isEmpty() ? tableName : path; }
    void requireActive() const;

    // View machinery (TableView.cpp; positions in TablePositions.cpp).
    bool keyset() const { return orderFields.size() <= 1; }
    QString keyExpr(int i) const; // quoted key field with its collation
    QString orderClause() const;  // ORDER BY ..., rowid
    QString rangeClause() const;  // "" or a condition on the first key field
    QString where(const QString& extra) const;
    void bindRange(sql::Statement& st, int index) const;
    void invalidate();
    void rebuild(); // invalidate and, when filtered, evaluate the callback over the candidates
    int recordCount() const;
    qint64 rowidAt(int position) const;
    std::optional<QVariantList> fetch(qint64 rowid) const;
    qint64 loadedRowidAt(int position) const; // -1 unless the position's rowid is already known
    void readAround(int position, qint64 rowid) const; // caches the record and its neighbours
    QVariantList rowValues(int position) const;
    // The view's records (within the range) that meet `condition`, bound to `binds` after the range.
    int countInView(const QString& condition, const QVariantList& binds) const;
    int positionOf(qint64 rowid) const; // -1 when the record is not in the view
    int positionOnCompoundKey(qint64 rowid) const; // positionOf for an order on several key fields
    void seedAround(int position, qint64 rowid) const;
    QVector<qint64> fetchAfter(qint64 rowid, int limit) const;
    QVector<qint64> fetchBefore(qint64 rowid, int limit) const; // returned in view order
    int nearestPosition(const QVariant& value, qint64* rowid) const;
    int compareInView(const QVariant& aKey, qint64 aRowid, const QVariant& bKey, qint64 bRowid) const;
    int markedPosition(const QVariant& key, qint64 rowid) const; // -1 when the marks can't tell
    bool markPast(const QVariant& key, qint64 rowid, int budget) const; // extends the marks past the entry
    int countFromMark(const Mark& mark, const QVariant& key, qint64 rowid) const;
    // Every record of the view in order; `columns` > 0 reads only that many leading fields.
    void forEachRecord(const std::function<void(const QVariantList&)>& visit, int columns = -1) const;

    // Cursor moves.
    void setPosition(int position, bool force = false);
    void checkBrowseMode(); // posts a changed pending record, cancels an unchanged one
    // Rebuilds the view and moves to its first record (`force`: telling of the move even when the
    // first record is the one already current).
    void rereadFromFirst(bool force = true);
    // Rebuilds the view and goes back to the record `rowid`, or to the old position when the record
    // has left the view.
    void rereadAt(qint64 rowid);
    void dropPending(); // browsing again, no pending record

    // Values.
    int fieldIndexOrThrow(const QString& field) const;
    QVariant convertText(const FieldDef& field, const QString& text) const;
    QVariant convertValue(const FieldDef& field, const QVariant& value) const;
    // A stored value as the field gives it; from elsewhere, refused unless it is of the field's type
    // (EngineError::Kind::Conversion), texts cut to their fields.
    QVariant fromStorage(const FieldDef& field, const QVariant& stored) const;
    // The first `count` fields of a record read as `columns` (in field order); a refused value is
    // reported with the record's title, or its `number` when the title itself is refused.
    QVariantList recordFromStorage(const QVariantList& columns, int count, qint64 number) const;
    // A record column for a SELECT.
    QString columnExpr(int field) const;
    QString columnList() const; // every record column, in field order
    void writeField(int index, const QVariant& converted);
    void requireWritable() const;
};

// Cursors open per table file in this process (by canonical path), so emptying can ask for
// exclusive use.
namespace registry {
void add(const QString& path, const Table* cursor);
void remove(const QString& path, const Table* cursor);
bool usedByOthers(const QString& path, const Table* cursor);
// Exclusive use of the file for the returned object's life: no other cursor of this process (but
// `cursor`) and no other process may have it open. Throws EngineError (Kind::InUse).
processhold::Exclusive exclusiveUse(const QString& path, const Table* cursor);
} // namespace registry

} // namespace db
