// The statistics window's local SQL.

#include "stats/StatisticsQueries.h"

#include "platform/db/Query.h"
#include "store/CatalogueTables.h"

namespace stats {

namespace {

QString table() {
    return QStringLiteral("\"%1\"").arg(store::kCatalogueSqlName);
}

// Per distinct frame size: `bad` is 1 unless it is digits, one "x" (either case) and digits, and
// `px` is width times height as numbers (the same formula read on any text). Ordering by bad, px
// puts every frame size first, by pixels, in both directions.
QStringList frameLines() {
    return {
        QStringLiteral("frames AS MATERIALIZED (SELECT v,"),
        QStringLiteral(
            "  LOWER(v) IS NULL OR LOWER(v) NOT GLOB '[0-9]*x[0-9]*' OR LOWER(v) GLOB '*[^0-9x]*'"),
        QStringLiteral("    OR LOWER(v) GLOB '*x*x*' AS bad,"),
        QStringLiteral("  CAST(v AS INTEGER) * CAST(SUBSTR(v, INSTR(LOWER(v), 'x') + 1) AS INTEGER) AS px"),
        QStringLiteral("  FROM (SELECT DISTINCT Videoformat AS v FROM %1)),").arg(table()),
        // The frame sizes that share the first key each way (several texts may: 640x480, 640X480).
        QStringLiteral("low AS MATERIALIZED (SELECT v FROM frames"),
        QStringLiteral("  WHERE (bad, px) IS (SELECT bad, px FROM frames ORDER BY bad, px LIMIT 1)),"),
        QStringLiteral("high AS MATERIALIZED (SELECT v FROM frames"),
        QStringLiteral("  WHERE (bad, px) IS (SELECT bad, px FROM frames ORDER BY bad, px DESC LIMIT 1)),"),
        // How many texts, the first of them, and whether a missing frame size is among them.
        QStringLiteral("lowk AS MATERIALIZED (SELECT COUNT(*) AS n, MIN(v) AS v1, COUNT(v) < COUNT(*) AS "
                       "blank FROM low),"),
        QStringLiteral("highk AS MATERIALIZED (SELECT COUNT(*) AS n, MIN(v) AS v1, COUNT(v) < COUNT(*) AS "
                       "blank FROM high),"),
    };
}

// A record of the extreme frame sizes: compared with the one text in the common case.
QString holdsFrame(const QString& set, const QString& keys) {
    return QStringLiteral("r.Videoformat = %2.v1 OR (%2.n > 1 AND r.Videoformat IN %1)"
                          " OR (%2.blank AND r.Videoformat IS NULL)")
        .arg(set, keys);
}

// The frame size of the extreme's title: the one text, or (several texts share the key) the
// title's own, found through the title index and matched exactly.
QString frameOf(const QString& title, const QString& keys) {
    return QStringLiteral("CASE WHEN %2.n = 1 THEN %2.v1 ELSE (SELECT Videoformat FROM %3"
                          " WHERE Title = %1 COLLATE %4 AND Title = %1) END")
        .arg(title, keys, table(), db::indexCollation());
}

// A length counts when it is not empty.
QString length() {
    return QStringLiteral("CASE WHEN r.Lenght <> '' THEN r.Lenght END");
}

QStringList countsSql(const QString& field) {
    const QString collation = db::indexCollation();
    return {
        // Groups in the index's order (letter case ignored); a group of one exact text is final.
        QStringLiteral("WITH g AS MATERIALIZED (SELECT %1 AS k, COUNT(*) AS n,").arg(field),
        QStringLiteral("  COUNT(%1) = 0 OR MIN(%1) = MAX(%1) AS pure").arg(field),
        QStringLiteral("  FROM %1 GROUP BY %2 COLLATE %3)").arg(table(), field, collation),
        QStringLiteral("SELECT k AS %1, n AS tot FROM g WHERE pure").arg(field),
        QStringLiteral("UNION ALL"),
        QStringLiteral("SELECT %1, COUNT(*) FROM %2").arg(field, table()),
        QStringLiteral("  WHERE %1 COLLATE %2 IN (SELECT k FROM g WHERE NOT pure) GROUP BY %1")
            .arg(field, collation),
        QStringLiteral("ORDER BY tot DESC, %1 COLLATE BINARY").arg(field),
    };
}

} // namespace

QStringList figuresSql() {
    QStringList lines{QStringLiteral("WITH")};
    lines << frameLines();
    lines << QStringList{
        // Every other figure in one pass: the row at each extreme of length and size (its first
        // title where several hold it), the frame sizes against the keys found above.
        QStringLiteral("f AS MATERIALIZED (SELECT COUNT(CASE WHEN r.Saw = TRUE THEN 1 END) AS seen,"),
        QStringLiteral("  SUM(r.Filesize) AS total,"),
        QStringLiteral("  kovalt_row_at_max(%1, r.Title, r.rowid) AS longest,").arg(length()),
        QStringLiteral("  kovalt_row_at_min(%1, r.Title, r.rowid) AS shortest,").arg(length()),
        QStringLiteral("  kovalt_row_at_min(r.Filesize, r.Title, r.rowid) AS smallest,"),
        QStringLiteral("  kovalt_row_at_max(r.Filesize, r.Title, r.rowid) AS biggest,"),
        QStringLiteral("  MIN(CASE WHEN %1 THEN r.Title END) AS lowest,").arg(holdsFrame("low", "lowk")),
        QStringLiteral("  MIN(CASE WHEN %1 THEN r.Title END) AS highest").arg(holdsFrame("high", "highk")),
        QStringLiteral("  FROM lowk CROSS JOIN highk CROSS JOIN %1 AS r)").arg(table()),
        QStringLiteral("SELECT f.seen AS Seen, f.total AS TotalSize,"),
        QStringLiteral("  lg.Title AS LongestTitle, lg.Lenght AS Longest,"),
        QStringLiteral("  sh.Title AS ShortestTitle, sh.Lenght AS Shortest,"),
        QStringLiteral("  sm.Title AS SmallestTitle, sm.Filesize AS Smallest,"),
        QStringLiteral("  bg.Title AS BiggestTitle, bg.Filesize AS Biggest,"),
        QStringLiteral("  f.lowest AS LowestTitle, %1 AS Lowest,").arg(frameOf("f.lowest", "lowk")),
        QStringLiteral("  f.highest AS HighestTitle, %1 AS Highest").arg(frameOf("f.highest", "highk")),
        QStringLiteral("FROM f CROSS JOIN lowk CROSS JOIN highk"),
        QStringLiteral("  LEFT JOIN %1 AS lg ON lg.rowid = f.longest").arg(table()),
        QStringLiteral("  LEFT JOIN %1 AS sh ON sh.rowid = f.shortest").arg(table()),
        QStringLiteral("  LEFT JOIN %1 AS sm ON sm.rowid = f.smallest").arg(table()),
        QStringLiteral("  LEFT JOIN %1 AS bg ON bg.rowid = f.biggest").arg(table()),
    };
    return lines;
}

QStringList kindCountsSql() {
    return countsSql(QStringLiteral("Kind"));
}

QStringList actorCountsSql() {
    return countsSql(QStringLiteral("Actors"));
}

} // namespace stats
