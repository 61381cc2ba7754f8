// The statistics window's local SQL.

#include "stats/StatisticsQueries.h"

#include "store/CatalogueTables.h"

namespace stats {

namespace {

QString fromLine() {
    return QStringLiteral("FROM \"%1\"").arg(store::kCatalogueSqlName);
}

QStringList query(const QString& select, const QStringList& rest = {}) {
    return QStringList{select, fromLine()} + rest;
}

// Frame sizes are text ("1920x1080"); ordered as text, 1024x576 would sort below 640x480 and 96x64
// above 720x576. These lines order them by width times height as numbers. A value that is not
// digits, one "x" (either case) and digits sorts after every frame size in both directions; ties
// go by title.
QStringList byPixels(const QString& direction) {
    return {
        QStringLiteral("ORDER BY LOWER(Videoformat) IS NULL"),
        QStringLiteral("  OR LOWER(Videoformat) NOT GLOB '[0-9]*x[0-9]*'"),
        QStringLiteral("  OR LOWER(Videoformat) GLOB '*[^0-9x]*'"),
        QStringLiteral("  OR LOWER(Videoformat) GLOB '*x*x*',"),
        QStringLiteral("  CAST(Videoformat AS INTEGER) *"),
        QStringLiteral("  CAST(SUBSTR(Videoformat, INSTR(LOWER(Videoformat), 'x') + 1) AS INTEGER) %1,")
            .arg(direction),
        QStringLiteral("  title"),
    };
}

} // namespace

QStringList seenCountSql() {
    return query(
        QStringLiteral("SELECT DISTINCT Saw, COUNT(*)"),
        {QStringLiteral("WHERE SAW=TRUE"), QStringLiteral("GROUP BY Saw"), QStringLiteral("ORDER BY Saw")});
}

// A record without a length (null or empty, as CSV imports leave it) or without a size takes no
// part in those extremes: a blank would otherwise always be the shortest and the smallest.
QStringList longestSql() {
    return query(QStringLiteral("SELECT DISTINCT Title, Lenght"),
                 {QStringLiteral("WHERE Lenght <> ''"), QStringLiteral("ORDER BY Lenght DESC, title")});
}

QStringList shortestSql() {
    return query(QStringLiteral("SELECT DISTINCT Title, Lenght"),
                 {QStringLiteral("WHERE Lenght <> ''"), QStringLiteral("ORDER BY Lenght Asc, title")});
}

QStringList smallestSql() {
    return query(
        QStringLiteral("SELECT DISTINCT Title, Filesize"),
        {QStringLiteral("WHERE Filesize IS NOT NULL"), QStringLiteral("ORDER BY Filesize ASC, Title")});
}

QStringList biggestSql() {
    return query(
        QStringLiteral("SELECT DISTINCT Title, Filesize"),
        {QStringLiteral("WHERE Filesize IS NOT NULL"), QStringLiteral("ORDER BY Filesize DESC, Title")});
}

QStringList lowestResSql() {
    return query(QStringLiteral("SELECT DISTINCT Title, Videoformat"), byPixels(QStringLiteral("ASC")));
}

QStringList highestResSql() {
    return query(QStringLiteral("SELECT DISTINCT Title, Videoformat"), byPixels(QStringLiteral("DESC")));
}

QStringList totalSizeSql() {
    return query(QStringLiteral("SELECT SUM(Filesize)"));
}

QStringList kindCountsSql() {
    return query(QStringLiteral("SELECT DISTINCT Kind, COUNT(*) AS tot"),
                 {QStringLiteral("GROUP BY Kind"), QStringLiteral("ORDER BY tot desc, kind")});
}

QStringList actorCountsSql() {
    return query(QStringLiteral("SELECT DISTINCT Actors, COUNT(*) AS tot"),
                 {QStringLiteral("GROUP BY Actors"), QStringLiteral("ORDER BY tot desc, Actors")});
}

} // namespace stats
