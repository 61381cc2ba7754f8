// The view of a Table cursor: order, range, filter, positions and record fetches (see TableImpl.h).

#include <algorithm>

#include <sqlite3.h>

#include <QFileInfo>
#include <QSet>

#include "platform/db/TableImpl.h"
#include "platform/db/ProcessHold.h"

namespace db {

namespace {

constexpr int kChunk = 256;
constexpr int kRowCacheLimit = 4096;
// Records read with the one asked for, in one statement: a cursor moving through the view, or a
// grid showing a page of it, would otherwise run one statement, and so one read transaction with
// its locking and change checks, per record.
constexpr int kReadAhead = 32;
constexpr int kMarkStep = 1024;  // entries between two position marks
constexpr int kMarksPerLookup = 4; // marks one lookup lays at most; past them it counts from the end
constexpr int kNearbyEntries = 8192; // a find nearest counts from the last one across at most these

// SQLite's storage classes in its order; keys arrive as null, qlonglong, double or QString.
int storageRank(const QVariant& v) {
    if (v.isNull())
        return 0;
    const int type = v.typeId();
    return (type == QMetaType::LongLong || type == QMetaType::Double) ? 1 : 2;
}

QString recordsTable() {
    return QString::fromLatin1(sql::kRecords);
}

bool isText(FieldType type) {
    return type == FieldType::String || type == FieldType::Memo;
}

// Scope guard for the record the accept callback reads.
template <typename Record> struct Probe {
    Record*& slot;
    Probe(Record*& s, Record* record) : slot(s) { slot = record; }
    ~Probe() { slot = nullptr; }
};

} // namespace

namespace registry {

namespace {
QHash<QString, QList<const Table*>>& cursors() {
    static QHash<QString, QList<const Table*>> map;
    return map;
}
QString canonical(const QString& path) {
    const QString c = QFileInfo(path).canonicalFilePath();
    return c.isEmpty() ? QFileInfo(path).absoluteFilePath() : c;
}
} // namespace

void add(const QString& path, const Table* cursor) {
    const QString key = canonical(path);
    QList<const Table*>& open = cursors()[key];
    if (open.isEmpty())
        processhold::acquireShared(key);
    open.append(cursor);
}

void remove(const QString& path, const Table* cursor) {
    const QString key = canonical(path);
    auto it = cursors().find(key);
    if (it == cursors().end())
        return;
    it->removeOne(cursor);
    if (it->isEmpty()) {
        cursors().erase(it);
        processhold::releaseShared(key);
    }
}

bool usedByOthers(const QString& path, const Table* cursor) {
    const QList<const Table*> open = cursors().value(canonical(path));
    return std::any_of(open.cbegin(), open.cend(), [cursor](const Table* t) { return t != cursor; });
}

processhold::Exclusive exclusiveUse(const QString& path, const Table* cursor) {
    if (usedByOthers(path, cursor))
        throw EngineError(QStringLiteral("Table is in use: %1").arg(path), EngineError::Kind::InUse);
    return processhold::Exclusive(canonical(path));
}

} // namespace registry

QString Table::Impl::keyExpr(int i) const {
    const FieldDef& f = def.fields[def.fieldIndex(orderFields[i])];
    QString expr = sql::quoted(f.name);
    if (isText(f.type))
        expr += QStringLiteral(" COLLATE ") + QLatin1String(collation);
    return expr;
}

QString Table::Impl::orderClause() const {
    QStringList parts;
    for (int i = 0; i < orderFields.size(); ++i)
        parts << keyExpr(i);
    parts << QStringLiteral("rowid");
    return QStringLiteral(" ORDER BY ") + parts.join(u',');
}

QString Table::Impl::rangeClause() const {
    if (!ranged || orderFields.isEmpty())
        return QString();
    if (rangeValue.isNull())
        return sql::quoted(orderFields[0]) + QStringLiteral(" IS NULL");
    return keyExpr(0) + QStringLiteral(" = ?");
}

QString Table::Impl::where(const QString& extra) const {
    QStringList parts;
    const QString range = rangeClause();
    if (!range.isEmpty())
        parts << range;
    if (!extra.isEmpty())
        parts << u'(' + extra + u')';
    return parts.isEmpty() ? QString() : QStringLiteral(" WHERE ") + parts.join(QStringLiteral(" AND "));
}

// Binds the range value at `index` when the range takes one; returns through the statement.
void Table::Impl::bindRange(sql::Statement& st, int index) const {
    if (ranged && !orderFields.isEmpty() && !rangeValue.isNull())
        st.bind(index, rangeValue);
}

void Table::Impl::invalidate() {
    count = -1;
    chunks.clear();
    rowCache.clear();
    materialised = false;
    rows.clear();
    rowKeys.clear();
    marks = Marks();
    lastFind.reset();
}

void Table::Impl::rebuild() {
    invalidate();
    if (!filtered || !accept)
        return;
    // The callback decides record by record; it reads the candidate through value(). The scan reads
    // only the fields the callback reads (on an index, those usually come from the index alone), so
    // the records themselves stay on disk.
    const int firstKey = orderFields.isEmpty() ? -1 : def.fieldIndex(orderFields[0]);
    const QString order = orderFields.join(u',');
    QList<int> read = filterReads.value(order);
    read.removeIf([&](int i) { return i >= def.fields.size(); }); // learnt on another file
    if (firstKey >= 0 && !read.contains(firstKey))
        read.prepend(firstKey);
    QStringList columns{QStringLiteral("rowid")};
    for (int i : read)
        columns << columnExpr(i);
    sql::Statement st(conn.get(),
                      QStringLiteral("SELECT %1 FROM %2").arg(columns.join(u','), recordsTable()) +
                          where(QString()) + orderClause(),
                      path);
    bindRange(st, 1);
    QVector<qint64> accepted;
    QVector<QVariant> keys;
    Candidate record;
    for (int i = 0; i < def.fields.size(); ++i)
        record.values << QVariant();
    record.loaded.resize(def.fields.size());
    record.scanned.resize(def.fields.size());
    for (int i : read)
        record.scanned[i] = true;
    // Records in a range share their first key, and neighbours on an index often share the other
    // fields read: a text equal to the one read just before is that value again, not a new string
    // (the view's keys then share one string too).
    QVector<std::optional<QByteArray>> lastText(read.size());
    while (st.step()) {
        record.rowid = st.column(0).toLongLong();
        record.loaded.fill(false);
        for (int c = 0; c < read.size(); ++c) {
            QVariant& value = record.values[read[c]];
            if (sqlite3_column_type(st.handle(), c + 1) == SQLITE_TEXT) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st.handle(), c + 1));
                const QByteArrayView raw(text, sqlite3_column_bytes(st.handle(), c + 1));
                if (!lastText[c] || raw != *lastText[c]) {
                    value = fromStorage(def.fields[read[c]], st.column(c + 1));
                    lastText[c] = raw.toByteArray();
                }
            } else {
                value = fromStorage(def.fields[read[c]], st.column(c + 1));
                lastText[c].reset();
            }
            record.loaded[read[c]] = true;
        }
        bool keep = false;
        {
            Probe probe(probing, &record);
            keep = accept(*q);
        }
        if (keep) {
            accepted << record.rowid;
            keys << (firstKey >= 0 ? record.values[firstKey] : QVariant());
        }
    }
    if (!record.missed.isEmpty()) {
        QList<int>& known = filterReads[order];
        for (int i : record.missed)
            if (!known.contains(i))
                known << i;
    }
    rows = std::move(accepted);
    rowKeys = std::move(keys);
    materialised = true;
    count = int(rows.size());
}

QVariant Table::Impl::probedValue(int index) const {
    Candidate& record = *probing;
    if (!record.scanned[index] && !record.missed.contains(index))
        record.missed << index;
    if (!record.loaded[index]) {
        const std::optional<QVariantList> whole = fetch(record.rowid);
        for (int i = 0; i < record.values.size(); ++i) {
            if (!record.loaded[i]) {
                record.values[i] = whole ? whole->value(i) : QVariant();
                record.loaded[i] = true;
            }
        }
    }
    return record.values.value(index);
}

int Table::Impl::recordCount() const {
    if (!active)
        return 0;
    if (count < 0 && !ranged && !foreign)
        count = int(sql::storedCount(conn.get(), path));
    if (count < 0) {
        sql::Statement st(conn.get(),
                          QStringLiteral("SELECT COUNT(*) FROM ") + recordsTable() + where(QString()), path);
        bindRange(st, 1);
        count = st.step() ? int(st.column(0).toLongLong()) : 0;
    }
    return count;
}

QVector<qint64> Table::Impl::fetchAfter(qint64 rowid, int limit) const {
    QVector<qint64> out;
    if (limit <= 0)
        return out;
    const QString table = QStringLiteral("SELECT rowid FROM ") + recordsTable();
    auto collect = [&](sql::Statement& st) {
        while (int(out.size()) < limit && st.step())
            out << st.column(0).toLongLong();
    };
    if (orderFields.isEmpty()) {
        sql::Statement st(conn.get(), table + where(QStringLiteral("rowid > ?")) + orderClause() + " LIMIT ?",
                          path);
        st.bind(1, rowid).bind(2, limit);
        collect(st);
        return out;
    }
    const QString key = sql::quoted(orderFields[0]);
    sql::Statement keyOf(conn.get(),
                         QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?").arg(key, recordsTable()), path);
    keyOf.bind(1, rowid);
    if (!keyOf.step())
        return out;
    const QVariant value = keyOf.column(0);
    const int offset = rangeClause().contains(u'?') ? 1 : 0;
    if (value.isNull()) {
        sql::Statement nulls(
            conn.get(),
            table + where(key + QStringLiteral(" IS NULL AND rowid > ?")) + orderClause() + " LIMIT ?", path);
        bindRange(nulls, 1);
        nulls.bind(1 + offset, rowid).bind(2 + offset, limit);
        collect(nulls);
        if (int(out.size()) < limit) {
            sql::Statement rest(
                conn.get(), table + where(key + QStringLiteral(" IS NOT NULL")) + orderClause() + " LIMIT ?",
                path);
            bindRange(rest, 1);
            rest.bind(1 + offset, limit - int(out.size()));
            collect(rest);
        }
        return out;
    }
    sql::Statement st(conn.get(),
                      table +
                          where(keyExpr(0) + QStringLiteral(" >= ? AND (") + keyExpr(0) +
                                QStringLiteral(", rowid) > (?, ?)")) +
                          orderClause() + " LIMIT ?",
                      path);
    bindRange(st, 1);
    st.bind(1 + offset, value).bind(2 + offset, value).bind(3 + offset, rowid).bind(4 + offset, limit);
    collect(st);
    return out;
}

QVector<qint64> Table::Impl::fetchBefore(qint64 rowid, int limit) const {
    QVector<qint64> out;
    if (limit <= 0)
        return out;
    QString descending = orderClause();
    descending.replace(u',', QStringLiteral(" DESC,"));
    descending += QStringLiteral(" DESC");
    const QString table = QStringLiteral("SELECT rowid FROM ") + recordsTable();
    auto collect = [&](sql::Statement& st) {
        while (int(out.size()) < limit && st.step())
            out << st.column(0).toLongLong();
    };
    const int offset = rangeClause().contains(u'?') ? 1 : 0;
    if (orderFields.isEmpty()) {
        sql::Statement st(conn.get(), table + where(QStringLiteral("rowid < ?")) + descending + " LIMIT ?",
                          path);
        st.bind(1, rowid).bind(2, limit);
        collect(st);
    } else {
        const QString key = sql::quoted(orderFields[0]);
        sql::Statement keyOf(
            conn.get(), QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?").arg(key, recordsTable()), path);
        keyOf.bind(1, rowid);
        if (!keyOf.step())
            return out;
        const QVariant value = keyOf.column(0);
        if (!value.isNull()) {
            sql::Statement st(conn.get(),
                              table +
                                  where(keyExpr(0) + QStringLiteral(" <= ? AND (") + keyExpr(0) +
                                        QStringLiteral(", rowid) < (?, ?)")) +
                                  descending + " LIMIT ?",
                              path);
            bindRange(st, 1);
            st.bind(1 + offset, value)
                .bind(2 + offset, value)
                .bind(3 + offset, rowid)
                .bind(4 + offset, limit);
            collect(st);
        }
        if (int(out.size()) < limit) {
            // Null keys come first in the order: they precede every non-null key.
            const QString cond = value.isNull() ? key + QStringLiteral(" IS NULL AND rowid < ?")
                                                : key + QStringLiteral(" IS NULL");
            sql::Statement nulls(conn.get(), table + where(cond) + descending + " LIMIT ?", path);
            bindRange(nulls, 1);
            int i = 1 + offset;
            if (value.isNull())
                nulls.bind(i++, rowid);
            nulls.bind(i, limit - int(out.size()));
            collect(nulls);
        }
    }
    std::reverse(out.begin(), out.end());
    return out;
}

qint64 Table::Impl::rowidAt(int position) const {
    if (position < 0 || position >= recordCount())
        return -1;
    if (materialised)
        return rows[position];
    const int c = position / kChunk;
    auto it = chunks.constFind(c);
    if (it == chunks.constEnd()) {
        QVector<qint64> chunk;
        if (keyset() && chunks.contains(c - 1) && chunks[c - 1].size() == kChunk) {
            chunk = fetchAfter(chunks[c - 1].last(), kChunk);
        } else if (keyset() && chunks.contains(c + 1) && !chunks[c + 1].isEmpty()) {
            chunk = fetchBefore(chunks[c + 1].first(), kChunk);
        } else {
            sql::Statement st(conn.get(),
                              QStringLiteral("SELECT rowid FROM ") + recordsTable() + where(QString()) +
                                  orderClause() + " LIMIT ? OFFSET ?",
                              path);
            bindRange(st, 1);
            const int offset = rangeClause().contains(u'?') ? 1 : 0;
            st.bind(1 + offset, kChunk).bind(2 + offset, qint64(c) * kChunk);
            while (st.step())
                chunk << st.column(0).toLongLong();
        }
        it = chunks.insert(c, chunk);
    }
    const int inChunk = position % kChunk;
    return inChunk < it->size() ? it->at(inChunk) : -1;
}

void Table::Impl::seedAround(int position, qint64 rowid) const {
    if (materialised || !keyset() || position < 0)
        return;
    const int c = position / kChunk;
    const int inChunk = position % kChunk;
    QVector<qint64> chunk = fetchBefore(rowid, inChunk);
    if (chunk.size() != inChunk)
        return; // the table changed under us: leave it to the offset fetch
    chunk << rowid;
    chunk += fetchAfter(rowid, kChunk - inChunk - 1);
    chunks.insert(c, chunk);
}

std::optional<QVariantList> Table::Impl::fetch(qint64 rowid) const {
    if (rowid < 0)
        return std::nullopt;
    auto cached = rowCache.constFind(rowid);
    if (cached != rowCache.constEnd())
        return *cached;
    if (!fetchStmt) {
        fetchStmt = std::make_unique<sql::Statement>(
            conn.get(), QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?").arg(columnList(), recordsTable()),
            path);
    }
    fetchStmt->bind(1, rowid);
    std::optional<QVariantList> result;
    try {
        if (fetchStmt->step()) {
            QVariantList columns;
            for (int i = 0; i < def.fields.size(); ++i)
                columns << fetchStmt->column(i);
            result = recordFromStorage(columns, int(def.fields.size()), rowid);
        }
    } catch (...) {
        fetchStmt->reset();
        throw;
    }
    fetchStmt->reset();
    if (result) {
        if (rowCache.size() >= kRowCacheLimit)
            rowCache.clear();
        rowCache.insert(rowid, *result);
    }
    return result;
}

qint64 Table::Impl::loadedRowidAt(int position) const {
    if (position < 0 || count < 0 || position >= count)
        return -1;
    if (materialised)
        return rows[position];
    const auto it = chunks.constFind(position / kChunk);
    const int inChunk = position % kChunk;
    return it != chunks.constEnd() && inChunk < it->size() ? it->at(inChunk) : -1;
}

void Table::Impl::readAround(int position, qint64 rowid) const {
    // The neighbours whose rowids are already known and whose records are not held yet, ahead of
    // the position, or behind it when the cursor came from ahead (the record after it is held).
    // A copy from elsewhere is read one record at a time: each of its memos may be 16 MB.
    const qint64 after = loadedRowidAt(position + 1);
    const int step = after >= 0 && rowCache.contains(after) ? -1 : 1;
    const int reach = foreign ? 1 : kReadAhead;
    QVector<qint64> wanted{rowid};
    for (int p = position + step; wanted.size() < reach; p += step) {
        const qint64 neighbour = loadedRowidAt(p);
        if (neighbour < 0 || rowCache.contains(neighbour))
            break;
        wanted << neighbour;
    }
    if (!aheadStmt) {
        QStringList marks;
        for (int i = 0; i < kReadAhead; ++i)
            marks << QStringLiteral("?");
        aheadStmt = std::make_unique<sql::Statement>(
            conn.get(),
            QStringLiteral("SELECT rowid,%1 FROM %2 WHERE rowid IN (%3)")
                .arg(columnList(), recordsTable(), marks.join(u',')),
            path);
    }
    for (int i = 0; i < kReadAhead; ++i)
        aheadStmt->bind(i + 1, i < wanted.size() ? QVariant(wanted[i]) : QVariant());
    QList<QVariantList> stored;
    try {
        while (aheadStmt->step()) {
            QVariantList row;
            for (int i = 0; i <= def.fields.size(); ++i)
                row << aheadStmt->column(i);
            stored << row;
        }
    } catch (...) {
        aheadStmt->reset();
        throw;
    }
    aheadStmt->reset();
    if (rowCache.size() + stored.size() > kRowCacheLimit)
        rowCache.clear();
    for (const QVariantList& row : std::as_const(stored)) {
        const qint64 rowid = row[0].toLongLong();
        rowCache.insert(rowid, recordFromStorage(row.mid(1), int(def.fields.size()), rowid));
    }
}

QVariantList Table::Impl::rowValues(int position) const {
    const qint64 rowid = rowidAt(position);
    if (rowid >= 0 && !rowCache.contains(rowid))
        readAround(position, rowid);
    const std::optional<QVariantList> record = fetch(rowid);
    if (record)
        return *record;
    QVariantList empty;
    for (int i = 0; i < def.fields.size(); ++i)
        empty << QVariant();
    return empty;
}

int Table::Impl::positionOf(qint64 rowid) const {
    if (rowid < 0)
        return -1;
    if (materialised)
        return int(rows.indexOf(rowid));
    const QString table = QStringLiteral("SELECT COUNT(*) FROM ") + recordsTable();
    auto countOf = [&](const QString& cond, const QVariantList& binds) {
        sql::Statement st(conn.get(), table + where(cond), path);
        bindRange(st, 1);
        int i = rangeClause().contains(u'?') ? 2 : 1;
        for (const QVariant& v : binds)
            st.bind(i++, v);
        return st.step() ? int(st.column(0).toLongLong()) : 0;
    };
    if (orderFields.isEmpty()) {
        if (countOf(QStringLiteral("rowid = ?"), {rowid}) == 0)
            return -1;
        if (const int marked = markedPosition(QVariant(), rowid); marked >= 0)
            return marked;
        return countOf(QStringLiteral("rowid < ?"), {rowid});
    }
    if (!keyset())
        return positionOnCompoundKey(rowid);
    const QString key = sql::quoted(orderFields[0]);
    sql::Statement keyOf(conn.get(),
                         QStringLiteral("SELECT %1 FROM %2").arg(key, recordsTable()) +
                             where(QStringLiteral("rowid = ?")),
                         path);
    bindRange(keyOf, 1);
    keyOf.bind(rangeClause().contains(u'?') ? 2 : 1, rowid);
    if (!keyOf.step())
        return -1;
    const QVariant value = keyOf.column(0);
    if (const int marked = markedPosition(value, rowid); marked >= 0)
        return marked;
    // Counted from the end: a scan that runs to the end of the index compares no key on the way, so
    // it costs a fraction of one that stops at the entry.
    const int after = value.isNull()
                          ? countOf(key + QStringLiteral(" IS NULL AND rowid >= ?"), {rowid}) +
                                countOf(key + QStringLiteral(" IS NOT NULL"), {})
                          : countOf(keyExpr(0) + QStringLiteral(" > ?"), {value}) +
                                countOf(keyExpr(0) + QStringLiteral(" = ? AND rowid >= ?"), {value, rowid});
    const int position = recordCount() - after;
    if (position >= 0)
        return position;
    // The count is older than the table (changed by another connection): from the start.
    if (value.isNull())
        return countOf(key + QStringLiteral(" IS NULL AND rowid < ?"), {rowid});
    return countOf(key + QStringLiteral(" IS NULL"), {}) +
           countOf(keyExpr(0) + QStringLiteral(" < ?"), {value}) +
           countOf(keyExpr(0) + QStringLiteral(" = ? AND rowid < ?"), {value, rowid});
}

// A view ordered by several key fields (a two-field index such as Kind, Title): the entries before
// the record, counted along the index level by level (equal on the fields before, less on this one,
// null keys first), so the count is a few index ranges instead of a walk over the view.
int Table::Impl::positionOnCompoundKey(qint64 rowid) const {
    QStringList keyColumns;
    for (const QString& field : orderFields)
        keyColumns << sql::quoted(field);
    const int offset = rangeClause().contains(u'?') ? 1 : 0;
    sql::Statement keysOf(conn.get(),
                          QStringLiteral("SELECT %1 FROM %2").arg(keyColumns.join(u','), recordsTable()) +
                              where(QStringLiteral("rowid = ?")),
                          path);
    bindRange(keysOf, 1);
    keysOf.bind(1 + offset, rowid);
    if (!keysOf.step())
        return -1;
    auto countOf = [&](const QStringList& conditions, const QVariantList& binds) {
        sql::Statement st(conn.get(),
                          QStringLiteral("SELECT COUNT(*) FROM ") + recordsTable() +
                              where(conditions.join(QStringLiteral(" AND "))),
                          path);
        bindRange(st, 1);
        int i = 1 + offset;
        for (const QVariant& v : binds)
            st.bind(i++, v);
        return st.step() ? int(st.column(0).toLongLong()) : 0;
    };
    int before = 0;
    QStringList equal;
    QVariantList equalBinds;
    for (int i = 0; i < orderFields.size(); ++i) {
        const QVariant key = keysOf.column(i);
        if (!key.isNull()) {
            before += countOf(equal + QStringList{keyColumns[i] + QStringLiteral(" IS NULL")}, equalBinds);
            before += countOf(equal + QStringList{keyExpr(i) + QStringLiteral(" < ?")}, equalBinds + QVariantList{key});
            equal << keyExpr(i) + QStringLiteral(" = ?");
            equalBinds << key;
        } else {
            equal << keyColumns[i] + QStringLiteral(" IS NULL");
        }
    }
    return before + countOf(equal + QStringList{QStringLiteral("rowid < ?")}, equalBinds + QVariantList{rowid});
}

int Table::Impl::nearestPosition(const QVariant& value, qint64* rowid) const {
    *rowid = -1;
    const int total = recordCount();
    if (total == 0)
        return -1;
    const FieldDef& f = def.fields[def.fieldIndex(orderFields[0])];
    auto less = [&](const QVariant& stored) {
        // Null keys sort first and count as empty.
        if (stored.isNull())
            return true;
        if (isText(f.type))
            return sql::compareKeyText(stored.toString(), value.toString(), collation) < 0;
        return stored.toDouble() < value.toDouble();
    };
    if (materialised) {
        for (int i = 0; i < total; ++i) { // the filtered view is small; the keys are in order
            if (!less(rowKeys[i]))
                return i;
        }
        return total - 1;
    }
    const QString cmp = (isText(f.type) ? keyExpr(0) : sql::quoted(f.name));
    sql::Statement st(conn.get(),
                      QStringLiteral("SELECT rowid,%1 FROM %2").arg(sql::quoted(f.name), recordsTable()) +
                          where(cmp + QStringLiteral(" >= ?")) + orderClause() + " LIMIT 1",
                      path);
    bindRange(st, 1);
    st.bind(rangeClause().contains(u'?') ? 2 : 1, value);
    if (!st.step())
        return total - 1;
    *rowid = st.column(0).toLongLong();
    if (!keyset())
        return positionOf(*rowid);
    const auto remember = [&](int position) {
        lastFind = LastFind{value, position};
        return position;
    };
    if (const int marked = markedPosition(st.column(1), *rowid); marked >= 0)
        return remember(marked);
    auto countOf = [&](const QString& cond, const QVariantList& binds) {
        sql::Statement c(conn.get(), QStringLiteral("SELECT COUNT(*) FROM ") + recordsTable() + where(cond),
                         path);
        bindRange(c, 1);
        int i = rangeClause().contains(u'?') ? 2 : 1;
        for (const QVariant& v : binds)
            c.bind(i++, v);
        return c.step() ? int(c.column(0).toLongLong()) : 0;
    };
    // From the last lookup: only the entries between its value and this one, when they are few. A
    // count bounded on both sides compares every entry's key, so a long way (a jump, not a keystroke)
    // is left to the count from the end; the capped try costs at most kNearbyEntries.
    if (lastFind) {
        sql::Statement between(conn.get(),
                               QStringLiteral("SELECT COUNT(*) FROM (SELECT 1 FROM ") + recordsTable() +
                                   where(cmp + QStringLiteral(" >= ? AND ") + cmp + QStringLiteral(" < ?")) +
                                   QStringLiteral(" LIMIT %1)").arg(kNearbyEntries + 1),
                               path);
        bindRange(between, 1);
        const bool forward = less(lastFind->value);
        const int first = rangeClause().contains(u'?') ? 2 : 1;
        between.bind(first, forward ? lastFind->value : value).bind(first + 1, forward ? value : lastFind->value);
        const int entries = between.step() ? int(between.column(0).toLongLong()) : kNearbyEntries + 1;
        const int position = forward ? lastFind->position + entries : lastFind->position - entries;
        if (entries <= kNearbyEntries && position >= 0 && position < total)
            return remember(position);
    }
    // Counted from the end, as in positionOf: the entries at or after the value.
    const int position = total - countOf(cmp + QStringLiteral(" >= ?"), {value});
    if (position >= 0)
        return remember(position);
    return remember(countOf(sql::quoted(f.name) + QStringLiteral(" IS NULL"), {}) +
                    countOf(cmp + QStringLiteral(" < ?"), {value}));
}

int Table::Impl::compareInView(const QVariant& aKey, qint64 aRowid, const QVariant& bKey,
                               qint64 bRowid) const {
    if (!orderFields.isEmpty()) {
        const int rankA = storageRank(aKey);
        const int rankB = storageRank(bKey);
        if (rankA != rankB)
            return rankA < rankB ? -1 : 1;
        int c = 0;
        if (rankA == 1) {
            if (aKey.typeId() == QMetaType::LongLong && bKey.typeId() == QMetaType::LongLong) {
                const qint64 x = aKey.toLongLong();
                const qint64 y = bKey.toLongLong();
                c = (x > y) - (x < y);
            } else {
                const double x = aKey.toDouble();
                const double y = bKey.toDouble();
                c = (x > y) - (x < y);
            }
        } else if (rankA == 2) {
            const FieldDef& f = def.fields[def.fieldIndex(orderFields[0])];
            c = isText(f.type) ? sql::compareKeyText(aKey.toString(), bKey.toString(), collation)
                               : aKey.toString().toUtf8().compare(bKey.toString().toUtf8());
        }
        if (c != 0)
            return c < 0 ? -1 : 1;
    }
    return (aRowid > bRowid) - (aRowid < bRowid);
}

// The position of the view entry (key, rowid) from the marks, marking on when the entry lies past
// the marks so far. The count from a mark is exact whenever the mark does not sort after the entry;
// a stretch holds fewer than kMarkStep entries and an entry is never before its own mark, so any
// other answer (a table changed by another connection, an order the comparison does not match)
// falls back to the caller's count.
int Table::Impl::markedPosition(const QVariant& key, qint64 rowid) const {
    if (materialised || !keyset())
        return -1;
    if (!markPast(key, rowid, kMarksPerLookup))
        return -1; // the entry lies past the marks laid so far
    const QVector<Mark>& all = marks.marks;
    const auto after = std::upper_bound(all.cbegin(), all.cend(), 0, [&](int, const Mark& mark) {
        return compareInView(key, rowid, mark.key, mark.rowid) < 0;
    });
    if (after == all.cbegin())
        return -1;
    const Mark& mark = *(after - 1);
    const int inside = countFromMark(mark, key, rowid);
    if (inside < 0 || inside >= kMarkStep || (inside == 0 && mark.rowid != rowid))
        return -1;
    return mark.position + inside;
}

// Adds marks until one sorts after (key, rowid) or the view ends, at most `budget` of them; false when
// the entry still lies past the last mark. Each mark is one seek from the previous one whose OFFSET
// skips the stretch inside SQLite, so the skipped entries never come back to the engine one by one.
bool Table::Impl::markPast(const QVariant& key, qint64 rowid, int budget) const {
    const QString keyColumn = orderFields.isEmpty() ? QStringLiteral("NULL") : sql::quoted(orderFields[0]);
    const QString head = QStringLiteral("SELECT rowid,%1 FROM %2").arg(keyColumn, recordsTable());
    const QString tail = orderClause() + QStringLiteral(" LIMIT 1 OFFSET ?");
    const int offset = rangeClause().contains(u'?') ? 1 : 0;
    auto pastEntry = [&] {
        const Mark& last = marks.marks.last();
        return compareInView(last.key, last.rowid, key, rowid) > 0;
    };
    try {
        if (marks.marks.isEmpty() && !marks.complete) {
            sql::Statement st(conn.get(), head + where(QString()) + orderClause() + " LIMIT 1", path);
            bindRange(st, 1);
            if (st.step())
                marks.marks.append(Mark{st.column(1), st.column(0).toLongLong(), 0});
            else
                marks.complete = true;
        }
        std::unique_ptr<sql::Statement> same, sameLeft, greater; // reused while the keys are not null
        for (int laid = 0; !marks.complete && !pastEntry(); ++laid) {
            if (laid == budget)
                return false;
            const Mark last = marks.marks.last();
            std::optional<Mark> next;
            auto take = [&](sql::Statement& st) {
                if (st.step())
                    next = Mark{st.column(1), st.column(0).toLongLong(), last.position + kMarkStep};
            };
            if (orderFields.isEmpty()) {
                sql::Statement st(conn.get(), head + where(QStringLiteral("rowid > ?")) + tail, path);
                st.bind(1, last.rowid).bind(2, kMarkStep - 1);
                take(st);
            } else if (last.key.isNull()) {
                // Null keys come first: skip what is left of them, then go on among the others.
                const QString k = sql::quoted(orderFields[0]);
                const QString nullsAfter = k + QStringLiteral(" IS NULL AND rowid > ?");
                sql::Statement nulls(conn.get(), head + where(nullsAfter) + tail, path);
                bindRange(nulls, 1);
                nulls.bind(1 + offset, last.rowid).bind(2 + offset, kMarkStep - 1);
                take(nulls);
                if (!next) {
                    sql::Statement left(
                        conn.get(),
                        QStringLiteral("SELECT COUNT(*) FROM ") + recordsTable() + where(nullsAfter), path);
                    bindRange(left, 1);
                    left.bind(1 + offset, last.rowid);
                    const int skipped = left.step() ? int(left.column(0).toLongLong()) : 0;
                    sql::Statement rest(conn.get(), head + where(k + QStringLiteral(" IS NOT NULL")) + tail,
                                        path);
                    bindRange(rest, 1);
                    rest.bind(1 + offset, kMarkStep - 1 - skipped);
                    take(rest);
                }
            } else {
                // The rest of the mark's key by rowid, then the greater keys: both plain index
                // ranges, so the skipped entries are not compared one by one.
                const QString kx = keyExpr(0);
                auto reuse = [&](std::unique_ptr<sql::Statement>& st,
                                 const QString& text) -> sql::Statement& {
                    if (!st)
                        st = std::make_unique<sql::Statement>(conn.get(), text, path);
                    st->reset();
                    bindRange(*st, 1);
                    return *st;
                };
                const QString sameAfter = kx + QStringLiteral(" = ? AND rowid > ?");
                take(reuse(same, head + where(sameAfter) + tail)
                         .bind(1 + offset, last.key)
                         .bind(2 + offset, last.rowid)
                         .bind(3 + offset, kMarkStep - 1));
                if (!next) {
                    sql::Statement& left = reuse(sameLeft, QStringLiteral("SELECT COUNT(*) FROM ") +
                                                               recordsTable() + where(sameAfter));
                    left.bind(1 + offset, last.key).bind(2 + offset, last.rowid);
                    const int skipped = left.step() ? int(left.column(0).toLongLong()) : 0;
                    take(reuse(greater, head + where(kx + QStringLiteral(" > ?")) + tail)
                             .bind(1 + offset, last.key)
                             .bind(2 + offset, kMarkStep - 1 - skipped));
                }
            }
            if (next)
                marks.marks.append(*next);
            else
                marks.complete = true;
        }
    } catch (...) {
        marks = Marks(); // marks cut short are dropped, not trusted
        throw;
    }
    return true;
}

// Entries from the mark's (inclusive) up to (key, rowid) (exclusive); -1 when the entry sorts before it.
int Table::Impl::countFromMark(const Mark& mark, const QVariant& key, qint64 rowid) const {
    const int offset = rangeClause().contains(u'?') ? 1 : 0;
    auto countOf = [&](const QString& cond, const QVariantList& binds) {
        sql::Statement st(conn.get(), QStringLiteral("SELECT COUNT(*) FROM ") + recordsTable() + where(cond),
                          path);
        bindRange(st, 1);
        int i = 1 + offset;
        for (const QVariant& v : binds)
            st.bind(i++, v);
        return st.step() ? int(st.column(0).toLongLong()) : 0;
    };
    if (orderFields.isEmpty())
        return countOf(QStringLiteral("rowid >= ? AND rowid < ?"), {mark.rowid, rowid});
    const QString k = sql::quoted(orderFields[0]);
    const QString kx = keyExpr(0);
    if (mark.key.isNull() && key.isNull())
        return countOf(k + QStringLiteral(" IS NULL AND rowid >= ? AND rowid < ?"), {mark.rowid, rowid});
    if (mark.key.isNull())
        return countOf(k + QStringLiteral(" IS NULL AND rowid >= ?"), {mark.rowid}) +
               countOf(kx + QStringLiteral(" <= ? AND (") + kx + QStringLiteral(", rowid) < (?, ?)"),
                       {key, key, rowid});
    if (key.isNull())
        return -1;
    return countOf(kx + QStringLiteral(" >= ? AND ") + kx + QStringLiteral(" <= ? AND (") + kx +
                       QStringLiteral(", rowid) >= (?, ?) AND (") + kx + QStringLiteral(", rowid) < (?, ?)"),
                   {mark.key, key, mark.key, mark.rowid, key, rowid});
}

void Table::Impl::forEachRecord(const std::function<void(const QVariantList&)>& visit, int columns) const {
    if (materialised) {
        for (qint64 rowid : rows) {
            if (const auto record = fetch(rowid))
                visit(*record);
        }
        return;
    }
    const int all = int(def.fields.size());
    const int wanted = columns > 0 ? std::min(columns, all) : all;
    // A copy from elsewhere is read whole even when fewer fields are moved: a value no field can
    // take refuses the copy, whichever fields the caller needs.
    const int read = foreign ? all : wanted;
    QStringList names;
    for (int i = 0; i < read; ++i)
        names << columnExpr(i);
    sql::Statement st(conn.get(),
                      QStringLiteral("SELECT %1 FROM %2").arg(names.join(u','), recordsTable()) +
                          where(QString()) + orderClause(),
                      path);
    bindRange(st, 1);
    QVariantList raw;
    qint64 number = 0;
    while (st.step()) {
        raw.clear();
        for (int i = 0; i < read; ++i)
            raw << st.column(i);
        QVariantList record = recordFromStorage(raw, read, ++number);
        record.resize(wanted);
        visit(record);
    }
}

} // namespace db
