// Batch moves between tables, fields matched by position; each move is one transaction.

#include "platform/db/BatchMove.h"

#include <cerrno>
#include <cstring>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include "platform/FileReplace.h"
#include "platform/db/FieldText.h"
#include "platform/db/ScratchFiles.h"
#include "platform/db/TableImpl.h"

namespace db {

namespace {

// Opens a closed table for the move and closes it again afterwards, error or not.
class KeepOpen {
public:
    explicit KeepOpen(Table* table) : m_table(table), m_wasOpen(table->active()) {
        if (!m_wasOpen)
            table->open();
    }
    ~KeepOpen() {
        if (!m_wasOpen)
            m_table->close();
    }
    bool wasOpen() const { return m_wasOpen; }

private:
    Table* m_table;
    bool m_wasOpen;
};

// One read transaction around many lookups: the file is locked and its cache checked once, not once
// per statement. Nothing happens when the connection is already inside a transaction.
class ReadTransaction {
public:
    explicit ReadTransaction(sqlite3* db) : m_db(db), m_began(sqlite3_get_autocommit(db) != 0) {
        if (m_began)
            sqlite3_exec(m_db, "BEGIN", nullptr, nullptr, nullptr);
    }
    ~ReadTransaction() {
        if (m_began)
            sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr);
    }
    ReadTransaction(const ReadTransaction&) = delete;
    ReadTransaction& operator=(const ReadTransaction&) = delete;

private:
    sqlite3* m_db;
    bool m_began;
};

void removeTableFiles(const QString& path) {
    QFile::remove(path);
    QFile::remove(path + QStringLiteral("-journal"));
}

} // namespace

// True when the source's primary key is the destination's key field for field (same positions and
// types, no source text longer than the destination keeps) and its view is the whole table: then
// looking a destination key up in the source's key index finds exactly the records that match.
bool BatchMove::sourceKeyAnswers(const QList<int>& keyPositions) const {
    const Table::Impl& src = *m_source->d;
    const Table::Impl& dst = *m_destination->d;
    if (src.filtered || src.materialised || src.ranged || src.def.primaryKey.size() != keyPositions.size())
        return false;
    for (int i = 0; i < keyPositions.size(); ++i) {
        const int position = keyPositions[i];
        if (src.def.fieldIndex(src.def.primaryKey[i]) != position)
            return false;
        const FieldDef& s = src.def.fields[position];
        const FieldDef& d = dst.def.fields[position];
        if (s.type != d.type || (s.type == FieldType::String && s.size > d.size))
            return false;
    }
    return true;
}

// Delete mode from a keyed source at least as large as the destination: each destination record asks
// the source's key index for its key, so the work follows the smaller table. Returns the rows deleted.
int BatchMove::deleteByProbing(const QList<int>& keyPositions) {
    const Table::Impl& src = *m_source->d;
    Table::Impl& dst = *m_destination->d;
    QStringList keys, sourceConditions;
    for (int position : keyPositions) {
        keys << sql::quoted(dst.def.fields[position].name);
        const FieldDef& f = src.def.fields[position];
        sourceConditions << sql::keyColumn(f, src.collation) + QStringLiteral(" = ?");
    }
    sql::Statement probe(src.conn.get(),
                         QStringLiteral("SELECT 1 FROM %1 WHERE %2 LIMIT 1")
                             .arg(recordsTable(), sourceConditions.join(QStringLiteral(" AND "))),
                         src.path);
    sql::Statement scan(dst.conn.get(),
                        QStringLiteral("SELECT rowid, %1 FROM %2").arg(keys.join(u','), recordsTable()),
                        dst.path);
    QVector<qint64> doomed;
    const ReadTransaction reading(src.conn.get());
    while (scan.step()) {
        bool nullKey = false;
        for (int i = 0; i < keyPositions.size(); ++i) {
            const QVariant value = scan.column(i + 1);
            nullKey = nullKey || value.isNull();
            probe.bind(i + 1, value);
        }
        if (!nullKey && probe.step())
            doomed << scan.column(0).toLongLong();
        probe.reset();
    }
    sql::Statement remove(dst.conn.get(),
                          QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(recordsTable()), dst.path);
    for (qint64 rowid : std::as_const(doomed)) {
        remove.bind(1, rowid);
        remove.step();
        remove.reset();
    }
    return int(doomed.size());
}

void BatchMove::execute() {
    m_moved = 0;
    if (!m_source || !m_destination)
        throw EngineError(QStringLiteral("Batch move needs a source and a destination table"));
    KeepOpen source(m_source);
    Table::Impl& src = *m_source->d;
    src.checkBrowseMode();

    if (m_mode == BatchMode::Copy) {
        // The new table is written beside the old one and renamed over it only when complete, so a
        // failed copy leaves the previous copy whole.
        if (m_destination->active())
            m_destination->close();
        const QString target = m_destination->d->resolvePath();
        if (registry::usedByOthers(target, m_destination))
            throw EngineError(QStringLiteral("Table is in use: %1").arg(target), EngineError::Kind::InUse);
        // A copy killed half way leaves its partial file; on a small medium it takes the room the
        // next copy needs.
        const QString folder = QFileInfo(target).absolutePath();
        const QString temp = scratch::path(folder, QFileInfo(target).fileName(), QCoreApplication::applicationPid());
        scratch::removeAbandoned(folder, QFileInfo(target).fileName());
        removeTableFiles(temp);
        int moved = 0;
        try {
            TableDef def;
            def.fields = src.def.fields;
            const std::optional<int> inside = copyInsideSqlite(temp, def);
            if (inside) {
                moved = *inside;
            } else {
                // The record path reports any failure with its own messages, as it always has.
                removeTableFiles(temp);
                moved = copyRecordByRecord(temp, def);
            }
            // A hot journal left by the old table must not be replayed onto the new one.
            QFile::remove(target + QStringLiteral("-journal"));
            if (const int error = filereplace::renameDurably(temp, target); error != 0)
                throw EngineError(QStringLiteral("Cannot replace table: %1 (%2)")
                                      .arg(target, QString::fromLocal8Bit(strerror(error))),
                                  error == ENOSPC ? EngineError::Kind::DiskFull : EngineError::Kind::General);
        } catch (...) {
            removeTableFiles(temp);
            throw;
        }
        m_moved = moved;
        return;
    }

    KeepOpen destination(m_destination);
    Table::Impl& dst = *m_destination->d;
    dst.checkBrowseMode();
    dst.requireWritable();
    const int shared = int(std::min(src.def.fields.size(), dst.def.fields.size()));
    // Key fields of the destination and where their values sit in a source record (same position).
    QList<int> keyPositions;
    QStringList keyConditions;
    for (const QString& name : std::as_const(dst.def.primaryKey)) {
        const int position = dst.def.fieldIndex(name);
        const FieldDef& f = dst.def.fields[position];
        keyPositions << position;
        keyConditions << sql::keyColumn(f, dst.collation) + QStringLiteral(" = ?");
    }
    if (m_mode == BatchMode::Delete && keyPositions.isEmpty())
        throw EngineError(
            QStringLiteral("Batch move delete needs a key on the destination: %1").arg(dst.path));
    for (int position : std::as_const(keyPositions)) {
        if (position >= shared)
            throw EngineError(QStringLiteral("Key field %1 has no source field (%2)")
                                  .arg(dst.def.fields[position].name, dst.path));
    }

    sql::Connection& conn = dst.conn;
    dst.finalizeStatements();
    int moved = 0;
    int inserted = 0;
    if (m_mode == BatchMode::Delete && sourceKeyAnswers(keyPositions) &&
        src.recordCount() >= dst.recordCount()) {
        sql::Transaction tx(conn.get(), dst.path);
        moved = deleteByProbing(keyPositions);
        sql::adjustCount(conn.get(), -qint64(moved), dst.path);
        tx.commit();
    } else {
        sql::Transaction tx(conn.get(), dst.path);
        const QString whereKey = keyConditions.join(QStringLiteral(" AND "));
        std::unique_ptr<sql::Statement> find, update, insert, remove;
        if (!keyPositions.isEmpty()) {
            find = std::make_unique<sql::Statement>(
                conn.get(), QStringLiteral("SELECT rowid FROM %1 WHERE %2").arg(recordsTable(), whereKey),
                dst.path);
            remove = std::make_unique<sql::Statement>(
                conn.get(), QStringLiteral("DELETE FROM %1 WHERE %2").arg(recordsTable(), whereKey),
                dst.path);
        }
        QStringList columns, marks, sets;
        for (int i = 0; i < shared; ++i) {
            columns << sql::quoted(dst.def.fields[i].name);
            marks << QStringLiteral("?");
            sets << sql::quoted(dst.def.fields[i].name) + QStringLiteral(" = ?");
        }
        insert =
            std::make_unique<sql::Statement>(conn.get(),
                                             QStringLiteral("INSERT INTO %1(%2) VALUES(%3)")
                                                 .arg(recordsTable(), columns.join(u','), marks.join(u',')),
                                             dst.path);
        update = std::make_unique<sql::Statement>(
            conn.get(),
            QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?").arg(recordsTable(), sets.join(u',')),
            dst.path);
        QVariantList values;
        const auto visit = [&](const QVariantList& record) {
            values.clear();
            for (int i = 0; i < shared; ++i)
                values << dst.convertValue(dst.def.fields[i], record[i]);
            // A record without a title brings the empty title, matched like any other key.
            for (int position : std::as_const(keyPositions))
                values[position] = keyValue(dst.def.fields[position], values[position]);
            bool nullKey = keyPositions.isEmpty();
            for (int position : std::as_const(keyPositions))
                nullKey = nullKey || values[position].isNull();
            if (m_mode == BatchMode::Delete) {
                if (nullKey)
                    return;
                int i = 1;
                for (int position : std::as_const(keyPositions))
                    remove->bind(i++, values[position]);
                remove->step();
                remove->reset();
                moved += int(sql::changes(conn.get()));
                return;
            }
            qint64 rowid = -1;
            if (!nullKey) {
                int i = 1;
                for (int position : std::as_const(keyPositions))
                    find->bind(i++, values[position]);
                if (find->step())
                    rowid = find->column(0).toLongLong();
                find->reset();
            }
            sql::Statement& st = rowid >= 0 ? *update : *insert;
            int i = 1;
            for (const QVariant& v : std::as_const(values))
                st.bind(i++, v);
            if (rowid >= 0)
                st.bind(i, rowid);
            try {
                st.step();
            } catch (const EngineError& e) {
                st.reset();
                if (e.kind() == EngineError::Kind::KeyViolation) {
                    QStringList key;
                    for (int position : std::as_const(keyPositions))
                        key << values[position].toString();
                    throw EngineError(QStringLiteral("Key violation: %1 (%2)")
                                          .arg(key.join(QStringLiteral(", ")), dst.path),
                                      EngineError::Kind::KeyViolation);
                }
                throw;
            }
            st.reset();
            ++moved;
            if (rowid < 0)
                ++inserted;
        };
        src.forEachRecord(visit, shared); // only the fields that are moved are read
        sql::adjustCount(conn.get(), m_mode == BatchMode::Delete ? -qint64(moved) : qint64(inserted),
                         dst.path);
        tx.commit();
    }
    m_moved = moved;
    if (destination.wasOpen()) {
        // An open destination shows the moved records from its first record on.
        dst.rebuild();
        m_destination->first();
        dst.setPosition(0, true);
    }
}

} // namespace db
