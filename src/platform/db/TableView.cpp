// The view of a Table cursor: its order and range clauses, the filtered view built from the accept
// callback, the record count, and the records fetched by position in chunks with read-ahead (see
// TableImpl.h). Turning a record into its position is in TablePositions.cpp.

#include <algorithm>

#include <sqlite3.h>

#include <QSet>

#include "platform/db/TableImpl.h"

namespace db {

namespace {

// Rowids held per chunk of an unfiltered view. Position 600 lies in chunk 600 / 256 = 2, at slot
// 600 % 256 = 88.
constexpr int kChunk = 256;
// When the row cache reaches this size it is emptied whole; single records are not evicted.
constexpr int kRowCacheLimit = 4096;
// Records read with the one asked for, in one statement: a cursor moving through the view, or a
// grid showing a page of it, would otherwise run one statement, and so one read transaction with
// its locking and change checks, per record.
constexpr int kReadAhead = 32;

// Scope guard for the record the accept callback reads.
template <typename Record> struct Probe {
    // Points the slot at the candidate for the guard's lifetime. The destructor also runs when the
    // callback throws, so value() does not go on reading a candidate that is gone. It sets null
    // rather than the previous pointer, so probes do not nest.
    Record*& slot;
    Probe(Record*& s, Record* record) : slot(s) { slot = record; }
    ~Probe() { slot = nullptr; }
};

} // namespace

// `i` counts order fields, not table fields. The order field must exist in `def`, because the
// looked-up index is used unchecked.
QString Table::Impl::keyExpr(int i) const {
    return sql::keyColumn(def.fields[def.fieldIndex(orderFields[i])], collation);
}

QString Table::Impl::orderClause() const {
    QStringList parts;
    for (int i = 0; i < orderFields.size(); ++i)
        parts << keyExpr(i);
    // The rowid ends the order so that records with equal keys still have one fixed sequence.
    // Chunks and the before/after fetches rely on that.
    parts << QStringLiteral("rowid");
    return QStringLiteral(" ORDER BY ") + parts.join(u',');
}

// A range covers the first order field only, so without an order there is none.
QString Table::Impl::rangeClause() const {
    if (!ranged || orderFields.isEmpty())
        return QString();
    // In SQL `= NULL` matches nothing, so a null range value needs IS NULL. This form has no
    // placeholder, which is why callers look for '?' before numbering their own parameters.
    if (rangeValue.isNull())
        return sql::quoted(orderFields[0]) + QStringLiteral(" IS NULL");
    return keyExpr(0) + QStringLiteral(" = ?");
}

QString Table::Impl::where(const QString& extra) const {
    QStringList parts;
    const QString range = rangeClause();
    // The range comes first, so its placeholder is number 1 and those of `extra` follow it.
    if (!range.isEmpty())
        parts << range;
    // The parentheses keep an OR inside `extra` from escaping the range condition.
    if (!extra.isEmpty())
        parts << u'(' + extra + u')';
    return parts.isEmpty() ? QString() : QStringLiteral(" WHERE ") + parts.join(QStringLiteral(" AND "));
}

// Binds the range value at `index` when the range takes one; returns through the statement.
void Table::Impl::bindRange(sql::Statement& st, int index) const {
    // These conditions must match the case in which rangeClause() writes a placeholder; otherwise
    // the value would land on a parameter of the caller's.
    if (ranged && !orderFields.isEmpty() && !rangeValue.isNull())
        st.bind(index, rangeValue);
}

void Table::Impl::invalidate() {
    // A count of -1 means not known yet; recordCount() then works it out on demand.
    count = -1;
    chunks.clear();
    rowCache.clear();
    materialised = false;
    rows.clear();
    rowKeys.clear();
    marks = Marks();
    lastFind.reset();
}

// Drops what is known of the view and, when a filter is set, scans the range once to list the
// accepted rowids. Without a filter nothing is read here: rowidAt() and recordCount() fetch what
// they need later.
void Table::Impl::rebuild() {
    // Taken before anything is read: a commit of another connection after it is caught at the next move.
    if (followOthers && !foreign)
        dataVersion = readDataVersion();
    invalidate();
    if (!filtered || !accept)
        return;
    // The callback decides record by record; it reads the candidate through value(). The scan reads
    // only the fields the callback reads (on an index, those usually come from the index alone), so
    // the records themselves stay on disk.
    const int firstKey = orderFields.isEmpty() ? -1 : def.fieldIndex(orderFields[0]);
    const QString order = orderFields.join(u',');
    // The fields to scan are those the callback was seen to read in earlier rebuilds under the
    // same order; the first time the list is empty.
    QList<int> read = filterReads.value(order);
    read.removeIf([&](int i) { return i >= def.fields.size(); }); // learnt on another file
    // The first key is scanned even if the callback ignores it, because rowKeys is filled from it.
    if (firstKey >= 0 && !read.contains(firstKey))
        read.prepend(firstKey);
    // The rowid takes column 0, so the field `read[c]` is found at column c + 1 below.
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
        // Values of the previous record stay in place but no longer count as loaded, so
        // probedValue() does not hand them out for this one.
        record.loaded.fill(false);
        for (int c = 0; c < read.size(); ++c) {
            QVariant& value = record.values[read[c]];
            if (sqlite3_column_type(st.handle(), c + 1) == SQLITE_TEXT) {
                // The text must be asked for before the byte count: SQLite then reports the length
                // of this UTF-8 form, including any NUL inside it.
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st.handle(), c + 1));
                const QByteArrayView raw(text, sqlite3_column_bytes(st.handle(), c + 1));
                // On a match `value` still holds the previous conversion, since probedValue()
                // fills only fields that are not loaded.
                if (!lastText[c] || raw != *lastText[c]) {
                    value = fromStorage(def.fields[read[c]], st.column(c + 1));
                    lastText[c] = raw.toByteArray();
                }
            } else {
                value = fromStorage(def.fields[read[c]], st.column(c + 1));
                // The value just stored replaced the text, so the remembered bytes no longer
                // describe it. With "a", null, "a" the second "a" has to be converted again.
                lastText[c].reset();
            }
            record.loaded[read[c]] = true;
        }
        bool keep = false;
        {
            // While this guard lives, value() answers from `record` through probedValue(). The
            // inner block ends it before the record is kept or dropped.
            Probe probe(probing, &record);
            keep = accept(*q);
        }
        if (keep) {
            accepted << record.rowid;
            // Keys run parallel to the accepted rowids, one for each, and are null when the view
            // has no order.
            keys << (firstKey >= 0 ? record.values[firstKey] : QVariant());
        }
    }
    // Fields the callback wanted but the scan lacked are remembered for this order. If it reads
    // field 3 for the first time, this scan has to fetch records for it; the next rebuild takes
    // field 3 along in its SELECT.
    if (!record.missed.isEmpty()) {
        QList<int>& known = filterReads[order];
        for (int i : record.missed)
            if (!known.contains(i))
                known << i;
    }
    // The view is put in place only after the whole scan, so an exception from the callback or a
    // conversion leaves no half-built list.
    rows = std::move(accepted);
    rowKeys = std::move(keys);
    materialised = true;
    count = int(rows.size());
}

// Gives the accept callback a field of the candidate, fetching the record only when the scan did
// not supply that field.
QVariant Table::Impl::probedValue(int index) const {
    Candidate& record = *probing;
    // Noted even if an earlier fetch has already loaded the field for this record; otherwise only
    // the first missing field the callback reads would be learnt.
    if (!record.scanned[index] && !record.missed.contains(index))
        record.missed << index;
    if (!record.loaded[index]) {
        const std::optional<QVariantList> whole = fetch(record.rowid);
        for (int i = 0; i < record.values.size(); ++i) {
            // Fields that came with the scan keep their values. If the record can no longer be
            // found, the others read as null.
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
    // The stored count covers the whole table, so it cannot serve a range, and it is not used for
    // a foreign file. A negative answer falls through to counting.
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

// Returns up to `limit` rowids that follow the given record in view order, fewer at the end. Only
// the first order field and the rowid are compared, so this suits orders of at most one field;
// rowidAt() and seedAround() check keyset() before calling.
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
    // Without the record there is no key to continue from, so the result is empty.
    if (!keyOf.step())
        return out;
    const QVariant value = keyOf.column(0);
    // Number of parameters the range takes ahead of the ones bound here.
    const int offset = rangeClause().contains(u'?') ? 1 : 0;
    // SQLite sorts nulls first. After a record with a null key come the nulls with a higher rowid,
    // then the non-null keys from their start.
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
    // Comparing key and rowid as a pair continues inside a run of equal keys. For (B,5), (B,9),
    // (C,2), starting after rowid 5 gives 9 and then 2.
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

// Mirror of fetchAfter(): reads backwards from the record, so LIMIT keeps the nearest ones, and
// returns them in view order.
QVector<qint64> Table::Impl::fetchBefore(qint64 rowid, int limit) const {
    QVector<qint64> out;
    if (limit <= 0)
        return out;
    QString descending = orderClause();
    // Each comma separates two order terms, so " ORDER BY key,rowid" becomes " ORDER BY key
    // DESC,rowid DESC". A key expression must therefore contain no comma of its own.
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
        // A null key fails the `<=` comparison, so this query yields non-null keys only; the nulls
        // before them are added below if there is room.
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
            // Only the condition for a null key has a rowid placeholder; in the other case the
            // limit takes this number.
            if (value.isNull())
                nulls.bind(i++, rowid);
            nulls.bind(i, limit - int(out.size()));
            collect(nulls);
        }
    }
    // Rows were collected nearest first: before rowid 9 that is 8, 7, 6, returned as 6, 7, 8.
    std::reverse(out.begin(), out.end());
    return out;
}

// Maps a view position to its rowid, or -1 outside the view. A filtered view has its list ready;
// otherwise the chunk holding the position is loaded and kept.
qint64 Table::Impl::rowidAt(int position) const {
    if (position < 0 || position >= recordCount())
        return -1;
    if (materialised)
        return rows[position];
    const int c = position / kChunk;
    auto it = chunks.constFind(c);
    if (it == chunks.constEnd()) {
        QVector<qint64> chunk;
        // Continuing from a neighbouring chunk spares SQLite stepping over skipped rows: chunk 40
        // by OFFSET passes 10240 of them. The previous chunk must be full, or its last rowid is
        // not the one just before this chunk.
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
    // A chunk can hold fewer rowids than the count led to expect, so the slot is checked again.
    return inChunk < it->size() ? it->at(inChunk) : -1;
}

// Loads the chunk around a record whose position is already known, without an OFFSET. For position
// 600 (slot 88) it joins 88 rowids before, the record itself and up to 167 after, 256 in total.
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

// Reads one record by rowid, from the cache if it is there. A negative rowid, as rowidAt() gives
// for no record, yields nothing.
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
        // The statement is kept for the next call, and SQLite accepts no new bindings on one still
        // in mid-run, so it is reset on failure too.
        fetchStmt->reset();
        throw;
    }
    fetchStmt->reset();
    // A record that was not found is not cached, so a later call asks the file again.
    if (result) {
        if (rowCache.size() >= kRowCacheLimit)
            rowCache.clear();
        rowCache.insert(rowid, *result);
    }
    return result;
}

// Like rowidAt(), but runs no query: it answers -1 for whatever is not loaded yet, so read-ahead
// cannot set off further loading.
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
        // Stops at the first unknown or already held neighbour, so the batch is one unbroken run
        // of positions.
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
    // Spare placeholders are bound to null, which matches no rowid. One prepared statement thus
    // serves any batch: for 3 wanted records, 29 are null.
    for (int i = 0; i < kReadAhead; ++i)
        aheadStmt->bind(i + 1, i < wanted.size() ? QVariant(wanted[i]) : QVariant());
    QList<QVariantList> stored;
    try {
        while (aheadStmt->step()) {
            QVariantList row;
            // Runs to `size()` inclusive because the rowid sits in column 0 ahead of the fields.
            for (int i = 0; i <= def.fields.size(); ++i)
                row << aheadStmt->column(i);
            stored << row;
        }
    } catch (...) {
        aheadStmt->reset();
        throw;
    }
    aheadStmt->reset();
    // Makes room before inserting, so the records just read, including the one asked for, stay in
    // the cache.
    if (rowCache.size() + stored.size() > kRowCacheLimit)
        rowCache.clear();
    for (const QVariantList& row : std::as_const(stored)) {
        const qint64 rowid = row[0].toLongLong();
        rowCache.insert(rowid, recordFromStorage(row.mid(1), int(def.fields.size()), rowid));
    }
}

QVariantList Table::Impl::rowValues(int position) const {
    const qint64 rowid = rowidAt(position);
    // Fills the cache for this record and its neighbours; fetch() below then normally finds it
    // there.
    if (rowid >= 0 && !rowCache.contains(rowid))
        readAround(position, rowid);
    const std::optional<QVariantList> record = fetch(rowid);
    if (record)
        return *record;
    QVariantList empty;
    // One null per field, so callers can index the result as they would a real record.
    for (int i = 0; i < def.fields.size(); ++i)
        empty << QVariant();
    return empty;
}


// Visits the view's records in order. `columns` asks for that many leading fields, and zero or
// less for the whole record; a filtered view passes whole records regardless.
void Table::Impl::forEachRecord(const std::function<void(const QVariantList&)>& visit, int columns) const {
    if (materialised) {
        for (qint64 rowid : rows) {
            // A listed record that can no longer be found is skipped.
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
        // Counts from 1 in view order, to identify a record that cannot be read; fetch() passes
        // the rowid instead.
        QVariantList record = recordFromStorage(raw, read, ++number);
        // Cuts off fields that were read only to be checked: with 2 wanted of 5, a foreign file
        // has 5 converted and 2 passed on.
        record.resize(wanted);
        visit(record);
    }
}

} // namespace db
