// The statistics window on catalogues of growing size: from the window being shown to every value
// painted, beside the same ten queries run in plain SQL through sqlite3 on the same table file (each
// read as far as the window reads it: the first row, all rows for the two grids) and the count.
//
//   bench_stats                  # 1,000 / 100,000 / 1,000,000 records
//   bench_stats 1000 50000       # chosen sizes
#include <algorithm>

#include <sqlite3.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>

#include "platform/db/Query.h"
#include "platform/db/Sqlite.h"
#include "platform/db/Table.h"
#include "platform/sound/SoundDevice.h"
#include "platform/ui/ScriptedDialogs.h"
#include "stats/StatisticsQueries.h"
#include "stats/Unit7.h"
#include "store/CatalogueTables.h"
#include "support/TempCatalogue.h"

namespace {

// Median of five runs; one run above 100,000 records, where a run takes seconds.
int repeats = 5;

double ms(const QElapsedTimer& timer) {
    return double(timer.nsecsElapsed()) / 1e6;
}

double median(QList<double> values) {
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values[values.size() / 2];
}

// The window's queries with the table reference written as the table file's own records table.
QList<QPair<QByteArray, bool>> plainQueries() {
    const QList<QPair<QStringList, bool>> queries{
        {stats::seenCountSql(), false},  {stats::longestSql(), false},   {stats::shortestSql(), false},
        {stats::smallestSql(), false},   {stats::biggestSql(), false},   {stats::lowestResSql(), false},
        {stats::highestResSql(), false}, {stats::totalSizeSql(), false}, {stats::kindCountsSql(), true},
        {stats::actorCountsSql(), true},
    };
    QList<QPair<QByteArray, bool>> plain;
    for (const auto& [lines, allRows] : queries) {
        QString text = lines.join(u'\n');
        text.replace(QStringLiteral("\"%1\"").arg(store::kCatalogueSqlName), QStringLiteral("records"));
        text.replace(QStringLiteral("=TRUE"), QStringLiteral("=1"));
        plain << qMakePair(text.toUtf8(), allRows);
    }
    return plain;
}

double plainSql(const QString& file) {
    const auto queries = plainQueries();
    QList<double> runs;
    for (int i = 0; i < repeats; ++i) {
        sqlite3* db = nullptr;
        QElapsedTimer timer;
        timer.start();
        sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        db::sql::registerCollation(db);
        sqlite3_exec(db, "PRAGMA mmap_size=1073741824", nullptr, nullptr, nullptr);
        for (const auto& [text, allRows] : queries) {
            sqlite3_stmt* st = nullptr;
            if (sqlite3_prepare_v2(db, text.constData(), -1, &st, nullptr) != SQLITE_OK)
                qFatal("plain SQL: %s", sqlite3_errmsg(db));
            while (sqlite3_step(st) == SQLITE_ROW) {
                for (int c = 0; c < sqlite3_column_count(st); ++c)
                    sqlite3_column_text(st, c);
                if (!allRows)
                    break;
            }
            sqlite3_finalize(st);
        }
        sqlite3_stmt* count = nullptr;
        sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM records", -1, &count, nullptr);
        sqlite3_step(count);
        sqlite3_finalize(count);
        sqlite3_close_v2(db);
        runs << ms(timer);
    }
    return median(runs);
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
    QList<int> sizes;
    for (const QString& arg : app.arguments().mid(1))
        sizes << arg.toInt();
    if (sizes.isEmpty())
        sizes = {1000, 100000, 1000000};

    for (int n : sizes) {
        repeats = n > 100000 ? 1 : 5;
        TempCatalogue catalogue;
        catalogue.insertRecords(n);
        const double floor = plainSql(catalogue.catalogueFile());
        TSTATISTICS statistics;
        STATISTICS = &statistics;
        const double shown = window(statistics);
        STATISTICS = nullptr;
        std::printf("%8d records   window shown and painted %9.1f ms   plain SQL %9.1f ms   ratio %.2f\n", n,
                    shown, floor, floor > 0 ? shown / floor : 0.0);
        std::fflush(stdout);
        if (!dialogs.errors.isEmpty())
            std::printf("  errors shown: %s\n", qPrintable(dialogs.errors.join(QStringLiteral(" / "))));
    }
    return 0;
}
