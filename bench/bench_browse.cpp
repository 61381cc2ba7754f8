// The browse window on catalogues of growing size: first paint, a filter change, a quick-search
// keystroke and a scroll to the end of the grid, beside plain SQL doing the same reads as the floor,
// and the peak memory of a process that only opens the window (the catalogue is filled by another).
//
//   bench_browse                 # 1,000 / 100,000 / 1,000,000 records
//   bench_browse 1000 50000      # chosen sizes
#include <algorithm>

#include <sqlite3.h>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QTest>

#include "support/TempCatalogue.h"
#include "browse/Unit6.h"
#include "platform/db/Sqlite.h"
#include "platform/db/Table.h"
#include "platform/sound/SoundDevice.h"
#include "platform/ui/ScriptedDialogs.h"
#include "platform/widgets/DBGrid.h"

namespace {

constexpr int repeats = 7;

double ms(const QElapsedTimer& timer) {
    return double(timer.nsecsElapsed()) / 1e6;
}

double median(QList<double> values) {
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values[values.size() / 2];
}

// Kilobytes of a /proc/self/status line such as VmHWM or VmRSS.
long statusKb(const char* key) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(int(qstrlen(key)) + 1).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

void print(const char* step, double window, double floor) {
    std::printf("  %-26s window %9.2f ms   plain SQL %8.2f ms\n", step, window, floor);
}

// ---- plain SQL: the reads the window needs, written straight against the table file ----

struct Floor {
    explicit Floor(const QString& file) {
        sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        db::sql::registerCollation(db);
    }
    ~Floor() { sqlite3_close_v2(db); }
    // Runs one statement to its end with an optional text parameter; returns the rows read.
    int run(const char* sqlText, const QString& parameter = QString()) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, sqlText, -1, &st, nullptr);
        if (!parameter.isNull()) {
            const QByteArray utf8 = parameter.toUtf8();
            sqlite3_bind_text(st, 1, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        }
        int rows = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(st); ++c)
                sqlite3_column_text(st, c);
            ++rows;
        }
        sqlite3_finalize(st);
        return rows;
    }
    template <typename F> double time(F work) {
        QList<double> runs;
        for (int i = 0; i < repeats; ++i) {
            QElapsedTimer timer;
            timer.start();
            work(i);
            runs << ms(timer);
        }
        return median(runs);
    }
    sqlite3* db = nullptr;
};

const char* visibleRowsSql = "SELECT Title, Kind, Lenght, Actors, Rate, Id, Saw, Trama, Cover FROM records "
                             "ORDER BY Title COLLATE KOVALT_NOCASE, rowid LIMIT 8";
const char* filterSql = "SELECT rowid, Kind FROM records WHERE Kind = ?1 COLLATE KOVALT_NOCASE "
                        "ORDER BY Kind COLLATE KOVALT_NOCASE, rowid";
const char* searchSql =
    "SELECT Title, Kind, Lenght, Actors, Rate, Id, Saw, Trama, Cover FROM records "
    "WHERE Title COLLATE KOVALT_NOCASE >= ?1 ORDER BY Title COLLATE KOVALT_NOCASE, rowid LIMIT 8";
const char* endSql = "SELECT Title, Kind, Lenght, Actors, Rate, Id, Saw, Trama, Cover FROM records "
                     "ORDER BY Title COLLATE KOVALT_NOCASE DESC, rowid DESC LIMIT 8";

QString kindText(int i) {
    return QStringLiteral("KIND %1").arg(7 + 31 * i % 100, 2, 10, QLatin1Char('0'));
}
QString searchText(int i) {
    return QStringLiteral("FILM %1").arg(1 + 7919 * i % 9, 2, 10, QLatin1Char('0'));
}

struct FloorFigures {
    double firstPaint, filter, search, end;
};

FloorFigures measureFloor(const QString& file) {
    Floor floor(file);
    FloorFigures f{};
    f.firstPaint = floor.time([&](int) {
        floor.run("SELECT COUNT(*) FROM records");
        floor.run(visibleRowsSql);
    });
    f.filter = floor.time([&](int i) { floor.run(filterSql, kindText(i)); });
    f.search = floor.time([&](int i) { floor.run(searchSql, searchText(i)); });
    f.end = floor.time([&](int) { floor.run(endSql); });
    return f;
}

// ---- the window, in a process of its own so its peak memory is its own ----

int runWindow(int records, const FloorFigures& floor) {
    ui::ScriptedDialogs dialogs; // a missing pick list must not stop the run with a box
    RecordingSoundDevice silence;
    const long baseKb = statusKb("VmRSS:");
    TGUARDA window;
    GUARDA = &window;

    QElapsedTimer timer;
    timer.start();
    window.Show();
    window.grab();
    const double firstPaint = ms(timer);
    if (window.Table1->recordCount() != records)
        std::printf("  (the view holds %d records, not %d)\n", window.Table1->recordCount(), records);

    QList<double> filters, searches, ends;
    for (int i = 0; i < repeats; ++i) {
        window.Kind->setEditText(kindText(i));
        timer.restart();
        window.KindChange();
        window.grab();
        filters << ms(timer);
    }
    window.Button1Click();
    for (int i = 0; i < repeats; ++i) {
        timer.restart();
        window.Edit1->setText(searchText(i));
        window.grab();
        searches << ms(timer);
    }
    for (int i = 0; i < repeats; ++i) {
        window.Table1->first();
        window.grab();
        timer.restart();
        QTest::keyClick(window.DBGrid1->viewport(), Qt::Key_End, Qt::ControlModifier);
        window.grab();
        ends << ms(timer);
    }
    if (window.Table1->recNo() != window.Table1->recordCount() - 1)
        std::printf("  (the scroll did not reach the last record)\n");

    print("first paint", firstPaint, floor.firstPaint);
    print("filter change (kind)", median(filters), floor.filter);
    print("quick-search keystroke", median(searches), floor.search);
    print("scroll to end of grid", median(ends), floor.end);
    std::printf("  %-26s %ld kB above the %ld kB before the window (peak %ld kB)\n", "memory",
                statusKb("VmHWM:") - baseKb, baseKb, statusKb("VmHWM:"));
    GUARDA = nullptr;
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    QApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.value(0) == QStringLiteral("--window")) {
        const FloorFigures floor{args.value(2).toDouble(), args.value(3).toDouble(), args.value(4).toDouble(),
                                 args.value(5).toDouble()};
        return runWindow(args.value(1).toInt(), floor);
    }
    QList<int> sizes;
    for (const QString& a : args)
        sizes << a.toInt();
    if (sizes.isEmpty())
        sizes = {1000, 100000, 1000000};
    for (int records : sizes) {
        TempCatalogue catalogue;
        QElapsedTimer timer;
        timer.start();
        catalogue.insertRecords(records);
        std::printf("%d records (filled in %.1f s; medians of %d runs)\n", records, ms(timer) / 1000,
                    repeats);
        std::fflush(stdout);
        const FloorFigures floor = measureFloor(catalogue.catalogueFile());
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(app.applicationFilePath(),
                    {QStringLiteral("--window"), QString::number(records), QString::number(floor.firstPaint),
                     QString::number(floor.filter), QString::number(floor.search),
                     QString::number(floor.end)});
        child.waitForFinished(-1);
    }
    return 0;
}
