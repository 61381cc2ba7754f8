// Where a record stands in a cursor's view without reading the view up to it: counts along the
// index (one key field or several), the marks laid every few entries, and the nearest-key lookup
// that continues from the previous one (see Marks and LastFind in TableImpl.h).

#include <algorithm>

#include <sqlite3.h>

#include "platform/db/TableImpl.h"

namespace db {

namespace {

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

} // namespace

int Table::Impl::countInView(const QString& condition, const QVariantList& binds) const {
    sql::Statement st(conn.get(), QStringLiteral("SELECT COUNT(*) FROM ") + recordsTable() + where(condition), path);
    bindRange(st, 1);
    int i = rangeClause().contains(u'?') ? 2 : 1;
    for (const QVariant& v : binds)
        st.bind(i++, v);
    return st.step() ? int(st.column(0).toLongLong()) : 0;
}

int Table::Impl::positionOf(qint64 rowid) const {
    if (rowid < 0)
        return -1;
    if (materialised)
        return int(rows.indexOf(rowid));
    if (orderFields.isEmpty()) {
        if (countInView(QStringLiteral("rowid = ?"), {rowid}) == 0)
            return -1;
        if (const int marked = markedPosition(QVariant(), rowid); marked >= 0)
            return marked;
        return countInView(QStringLiteral("rowid < ?"), {rowid});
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
                          ? countInView(key + QStringLiteral(" IS NULL AND rowid >= ?"), {rowid}) +
                                countInView(key + QStringLiteral(" IS NOT NULL"), {})
                          : countInView(keyExpr(0) + QStringLiteral(" > ?"), {value}) +
                                countInView(keyExpr(0) + QStringLiteral(" = ? AND rowid >= ?"), {value, rowid});
    const int position = recordCount() - after;
    if (position >= 0)
        return position;
    // The count is older than the table (changed by another connection): from the start.
    if (value.isNull())
        return countInView(key + QStringLiteral(" IS NULL AND rowid < ?"), {rowid});
    return countInView(key + QStringLiteral(" IS NULL"), {}) +
           countInView(keyExpr(0) + QStringLiteral(" < ?"), {value}) +
           countInView(keyExpr(0) + QStringLiteral(" = ? AND rowid < ?"), {value, rowid});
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
    const auto countWhere = [&](const QStringList& conditions, const QVariantList& binds) {
        return countInView(conditions.join(QStringLiteral(" AND ")), binds);
    };
    int before = 0;
    QStringList equal;
    QVariantList equalBinds;
    for (int i = 0; i < orderFields.size(); ++i) {
        const QVariant key = keysOf.column(i);
        if (!key.isNull()) {
            before += countWhere(equal + QStringList{keyColumns[i] + QStringLiteral(" IS NULL")}, equalBinds);
            before += countWhere(equal + QStringList{keyExpr(i) + QStringLiteral(" < ?")}, equalBinds + QVariantList{key});
            equal << keyExpr(i) + QStringLiteral(" = ?");
            equalBinds << key;
        } else {
            equal << keyColumns[i] + QStringLiteral(" IS NULL");
        }
    }
    return before + countWhere(equal + QStringList{QStringLiteral("rowid < ?")}, equalBinds + QVariantList{rowid});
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
    const int position = total - countInView(cmp + QStringLiteral(" >= ?"), {value});
    if (position >= 0)
        return remember(position);
    return remember(countInView(sql::quoted(f.name) + QStringLiteral(" IS NULL"), {}) +
                    countInView(cmp + QStringLiteral(" < ?"), {value}));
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
    if (orderFields.isEmpty())
        return countInView(QStringLiteral("rowid >= ? AND rowid < ?"), {mark.rowid, rowid});
    const QString k = sql::quoted(orderFields[0]);
    const QString kx = keyExpr(0);
    if (mark.key.isNull() && key.isNull())
        return countInView(k + QStringLiteral(" IS NULL AND rowid >= ? AND rowid < ?"), {mark.rowid, rowid});
    if (mark.key.isNull())
        return countInView(k + QStringLiteral(" IS NULL AND rowid >= ?"), {mark.rowid}) +
               countInView(kx + QStringLiteral(" <= ? AND (") + kx + QStringLiteral(", rowid) < (?, ?)"),
                       {key, key, rowid});
    if (key.isNull())
        return -1;
    return countInView(kx + QStringLiteral(" >= ? AND ") + kx + QStringLiteral(" <= ? AND (") + kx +
                       QStringLiteral(", rowid) >= (?, ?) AND (") + kx + QStringLiteral(", rowid) < (?, ?)"),
                   {mark.key, key, mark.key, mark.rowid, key, rowid});
}

} // namespace db
