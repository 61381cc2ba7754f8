// The statistics window on catalogues of growing size: from the window being shown to every value
// painted, beside its floor, the best plain SQL found for the same answers, run through sqlite3 on
// the same table file (a fresh connection, the stored record count, the figures in one statement,
// both count lists read whole). The window's queries from before are run once more beside them,
// and the benchmark stops unless the floor and the window give exactly their answers.
//
//   bench_stats                  # 1,000 / 100,000 / 1,000,000 records
//   bench_stats 1000 50000       # chosen sizes
#include <algorithm>

#include <sqlite3.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>

#include "PlainSql.h"
#include "Timing.h"
#include "platform/db/Table.h"
#include "platform/sound/SoundDevice.h"
#include "platform/ui/ScriptedDialogs.h"
#include "platform/widgets/DBGrid.h"
#include "stats/StatisticsFigures.h"
#include "stats/StatisticsQueries.h"
#include "stats/Unit7.h"
#include "store/CatalogueTables.h"
#include "support/GridRows.h"
#include "support/TempCatalogue.h"

namespace {

// Median of five runs; one run above 100,000 records, where a run takes seconds.
int repeats = 5;

using Rows = QList<QStringList>;

// Every row of a statement, each column as text ("<null>" for null).
Rows rowsOf(sqlite3* db, const QByteArray& text, int limit = -1) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, text.constData(), -1, &st, nullptr) != SQLITE_OK)
        qFatal("plain SQL: %s\n%s", sqlite3_errmsg(db), text.constData());
    Rows rows;
    while ((limit < 0 || rows.size() < limit) && sqlite3_step(st) == SQLITE_ROW) {
        QStringList row;
        for (int c = 0; c < sqlite3_column_count(st); ++c) {
            const auto* value = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
            row << (value ? QString::fromUtf8(value) : QStringLiteral("<null>"));
        }
        rows << row;
    }
    sqlite3_finalize(st);
    return rows;
}

QByteArray plain(const QStringList& lines) {
    QString text = lines.join(u'\n');
    text.replace(QStringLiteral("\"%1\"").arg(store::kCatalogueSqlName), QStringLiteral("records"));
    return text.toUtf8();
}

// The answers every source must give: the figures, then the two count lists as "name|count".
struct Answers {
    QStringList figures; // seen, total size, then title and value of each extreme in the window's order
    QStringList kinds;
    QStringList actors;
    bool operator==(const Answers&) const = default;
};

QStringList joined(const Rows& rows) {
    QStringList out;
    for (const QStringList& row : rows)
        out << row.join(u'|');
    return out;
}

// The best plain SQL found for every figure in one statement: a pass over the distinct frame sizes,
// one for the seen count, the size total and the size extremes, one over the distinct lengths, and
// one more for the first title at each extreme (plain SQL cannot find an extreme and the first title
// holding it in the same pass; the window's own statement does, through the engine's aggregates).
const char kPlainFigures[] = R"sql(WITH
frames AS MATERIALIZED (SELECT v,
  LOWER(v) IS NULL OR LOWER(v) NOT GLOB '[0-9]*x[0-9]*' OR LOWER(v) GLOB '*[^0-9x]*'
    OR LOWER(v) GLOB '*x*x*' AS bad,
  CAST(v AS INTEGER) * CAST(SUBSTR(v, INSTR(LOWER(v), 'x') + 1) AS INTEGER) AS px
  FROM (SELECT DISTINCT Videoformat AS v FROM records)),
low AS MATERIALIZED (SELECT v FROM frames
  WHERE (bad, px) IS (SELECT bad, px FROM frames ORDER BY bad, px LIMIT 1)),
high AS MATERIALIZED (SELECT v FROM frames
  WHERE (bad, px) IS (SELECT bad, px FROM frames ORDER BY bad, px DESC LIMIT 1)),
lowk AS MATERIALIZED (SELECT COUNT(*) AS n, MIN(v) AS v1, COUNT(v) < COUNT(*) AS blank FROM low),
highk AS MATERIALIZED (SELECT COUNT(*) AS n, MIN(v) AS v1, COUNT(v) < COUNT(*) AS blank FROM high),
lengths AS MATERIALIZED (SELECT MAX(v) AS longest, MIN(v) AS shortest
  FROM (SELECT DISTINCT Lenght AS v FROM records WHERE Lenght <> '')),
a AS MATERIALIZED (SELECT COUNT(CASE WHEN Saw = TRUE THEN 1 END) AS seen,
  SUM(Filesize) AS total, MIN(Filesize) AS smallest, MAX(Filesize) AS biggest FROM records),
t AS MATERIALIZED (SELECT
  MIN(CASE WHEN r.Lenght = lengths.longest THEN r.Title END) AS longest,
  MIN(CASE WHEN r.Lenght = lengths.shortest THEN r.Title END) AS shortest,
  MIN(CASE WHEN r.Filesize = a.smallest THEN r.Title END) AS smallest,
  MIN(CASE WHEN r.Filesize = a.biggest THEN r.Title END) AS biggest,
  MIN(CASE WHEN r.Videoformat = lowk.v1 OR (lowk.n > 1 AND r.Videoformat IN low) OR (lowk.blank AND r.Videoformat IS NULL) THEN r.Title END) AS lowest,
  MIN(CASE WHEN r.Videoformat = highk.v1 OR (highk.n > 1 AND r.Videoformat IN high) OR (highk.blank AND r.Videoformat IS NULL) THEN r.Title END) AS highest
  FROM a CROSS JOIN lengths CROSS JOIN lowk CROSS JOIN highk CROSS JOIN records AS r)
SELECT a.seen AS Seen, a.total AS TotalSize,
  t.longest AS LongestTitle, lengths.longest AS Longest,
  t.shortest AS ShortestTitle, lengths.shortest AS Shortest,
  t.smallest AS SmallestTitle, a.smallest AS Smallest,
  t.biggest AS BiggestTitle, a.biggest AS Biggest,
  t.lowest AS LowestTitle, CASE WHEN lowk.n = 1 THEN lowk.v1 ELSE (SELECT Videoformat FROM records WHERE Title = t.lowest) END AS Lowest,
  t.highest AS HighestTitle, CASE WHEN highk.n = 1 THEN highk.v1 ELSE (SELECT Videoformat FROM records WHERE Title = t.highest) END AS Highest
FROM a, t, lengths, lowk, highk)sql";

// The floor: the figures above, the count lists from the "gen" and "att" indexes (the window's own
// statements), the count from the metadata.
struct Floor {
    QByteArray figures = kPlainFigures;
    QByteArray kinds = plain(stats::kindCountsSql());
    QByteArray actors = plain(stats::actorCountsSql());

    Answers run(const QString& file, qint64* count) const {
        PlainSql sql(file, SQLITE_OPEN_READONLY);
        sql.exec("PRAGMA mmap_size=1073741824");
        *count = rowsOf(sql.db, "SELECT value FROM kovalt_meta WHERE key = 'records'")
                     .value(0)
                     .value(0)
                     .toLongLong();
        Answers answers;
        const QStringList row = rowsOf(sql.db, figures).value(0);
        // Seen, TotalSize, then the six title/value pairs.
        answers.figures = row;
        answers.kinds = joined(rowsOf(sql.db, kinds));
        answers.actors = joined(rowsOf(sql.db, actors));
        return answers;
    }
};

// The window's ten queries as they were, each read as far as the window read it: the answers the
// window must keep giving (the catalogues here have a length, a size and a frame size everywhere).
Answers before(const QString& file) {
    PlainSql sql(file, SQLITE_OPEN_READONLY);
    sql.exec("PRAGMA mmap_size=1073741824");
    const char* pixels = "ORDER BY LOWER(Videoformat) IS NULL OR LOWER(Videoformat) NOT GLOB '[0-9]*x[0-9]*'"
                         " OR LOWER(Videoformat) GLOB '*[^0-9x]*' OR LOWER(Videoformat) GLOB '*x*x*',"
                         " CAST(Videoformat AS INTEGER) * CAST(SUBSTR(Videoformat, INSTR(LOWER(Videoformat),"
                         " 'x') + 1) AS INTEGER) %1, title";
    const auto first = [&](const QString& text) { return rowsOf(sql.db, text.toUtf8(), 1).value(0); };
    Answers answers;
    const QString seen =
        first("SELECT DISTINCT Saw, COUNT(*) FROM records WHERE SAW=1 GROUP BY Saw ORDER BY Saw").value(1);
    answers.figures << (seen.isEmpty() ? QStringLiteral("0") : seen)
                    << first("SELECT SUM(Filesize) FROM records").value(0)
                    << first("SELECT DISTINCT Title, Lenght FROM records ORDER BY Lenght DESC, title")
                    << first("SELECT DISTINCT Title, Lenght FROM records ORDER BY Lenght Asc, title")
                    << first("SELECT DISTINCT Title, Filesize FROM records ORDER BY Filesize ASC, Title")
                    << first("SELECT DISTINCT Title, Filesize FROM records ORDER BY Filesize DESC, Title")
                    << first(QStringLiteral("SELECT DISTINCT Title, Videoformat FROM records ") +
                             QString::fromLatin1(pixels).arg(QStringLiteral("ASC")))
                    << first(QStringLiteral("SELECT DISTINCT Title, Videoformat FROM records ") +
                             QString::fromLatin1(pixels).arg(QStringLiteral("DESC")));
    answers.kinds = joined(rowsOf(sql.db, "SELECT DISTINCT Kind, COUNT(*) AS tot FROM records GROUP BY Kind "
                                          "ORDER BY tot desc, kind"));
    answers.actors = joined(rowsOf(sql.db, "SELECT DISTINCT Actors, COUNT(*) AS tot FROM records GROUP BY "
                                           "Actors ORDER BY tot desc, Actors"));
    return answers;
}

// What the window shows, in the floor's terms (sizes as the window writes them).
Answers shown(TSTATISTICS& w) {
    Answers answers;
    answers.figures << w.Label4->text() << w.Label28->text() << w.Label9->text() << w.Label10->text()
                    << w.Label12->text() << w.Label11->text() << w.Label15->text() << w.Label14->text()
                    << w.Label17->text() << w.Label16->text() << w.Label21->text() << w.Label20->text()
                    << w.Label23->text() << w.Label22->text();
    answers.kinds = gridRows(w.DBGrid1);
    answers.actors = gridRows(w.DBGrid2);
    return answers;
}

// The floor's answers written as the window writes them.
Answers asShown(Answers floor) {
    QStringList& f = floor.figures;
    f[1] = stats::gigabytes(f[1].toDouble());
    f[7] = stats::megabytes(f[7].toDouble());
    f[9] = stats::megabytes(f[9].toDouble());
    return floor;
}

void require(bool same, const char* what, int n) {
    if (!same)
        qFatal("%d records: %s", n, what);
}

// From Show() (the show handler runs every query) to the window painted with its values.
double window(TSTATISTICS& statistics) {
    QList<double> runs;
    for (int i = 0; i < repeats; ++i) {
        statistics.Table1->open(); // as the main menu does before showing
        QElapsedTimer timer;
        timer.start();
        statistics.Show();
        statistics.grab(); // paints every control, the grids' rows included
        runs << ms(timer);
        if (statistics.Label28->text() == QStringLiteral("GB"))
            qFatal("the window was not filled");
        if (i + 1 < repeats)
            statistics.Close();
    }
    return median(runs);
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    ui::ScriptedDialogs dialogs;
    RecordingSoundDevice sounds;
    QLocale::setDefault(QLocale::c());
    const QList<int> sizes = recordCounts(app.arguments(), {1000, 100000, 1000000});

    const Floor floor;
    for (int n : sizes) {
        repeats = n > 100000 ? 3 : 7;
        TempCatalogue catalogue;
        catalogue.insertRecords(n);
        const QString file = catalogue.catalogueFile();

        QElapsedTimer timer;
        timer.start();
        const Answers reference = before(file);
        const double beforeMs = ms(timer);

        qint64 count = 0;
        Answers floorAnswers;
        QList<double> floorRuns;
        for (int i = 0; i < repeats; ++i) {
            timer.restart();
            floorAnswers = floor.run(file, &count);
            floorRuns << ms(timer);
        }
        require(count == n, "the floor's count differs", n);
        require(floorAnswers == reference, "the floor's answers differ from the queries' before", n);

        TSTATISTICS statistics;
        STATISTICS = &statistics;
        const double shownMs = window(statistics);
        require(statistics.Label1->text() == QString::number(n), "the window's total differs", n);
        require(shown(statistics) == asShown(floorAnswers), "the window's values differ from the floor's", n);
        statistics.Close();
        STATISTICS = nullptr;
        const double floorMs = median(floorRuns);
        std::printf(
            "%8d records   window shown and painted %8.1f ms   floor (plain SQL) %8.1f ms   ratio %.2f"
            "   (the queries before: %.1f ms)\n",
            n, shownMs, floorMs, floorMs > 0 ? shownMs / floorMs : 0.0, beforeMs);
        std::fflush(stdout);
        if (!dialogs.errors.isEmpty())
            std::printf("  errors shown: %s\n", qPrintable(dialogs.errors.join(QStringLiteral(" / "))));
    }
    return 0;
}
