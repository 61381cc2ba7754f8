// The browse window on catalogues of growing size: first paint, a filter change, a quick-search
// keystroke and a scroll to the end of the grid, beside plain SQL doing the same reads as the floor,
// and the peak memory of a process that only opens the window (the catalogue is filled by another).
//
//   bench_browse                 # 1,000 / 100,000 / 1,000,000 records
//   bench_browse 1000 50000      # chosen sizes
//   xvfb-run -a -s "-screen 0 1280x800x24" bench_browse --screenshots docs
//                                # the browse window and the preview over a few films with covers
#include <algorithm>

#include <sqlite3.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QProcess>
#include <QTest>

#include "browse/CoverPicture.h"
#include "browse/Unit6.h"
#include "browse/Unit8.h"
#include "platform/db/Table.h"
#include "platform/sound/SoundDevice.h"
#include "platform/ui/ScriptedDialogs.h"
#include "platform/widgets/DBGrid.h"
#include "support/TempCatalogue.h"

#include "PlainSql.h"
#include "ProcessStatus.h"
#include "Timing.h"

namespace {

// Times the browse window against plain SQL on the same table file. For each size the parent
// process fills a temporary catalogue, takes the SQL figures in measureFloor, then starts this
// same program again with --window, the record count and those four figures as arguments. That
// child goes through runWindow, which drives the window, times each step, reads its own memory and
// prints both sides. The catalogue has to outlive the child, so the parent waits before going on
// to the next size. With --screenshots nothing is timed: a handful of films is stored and two
// windows are saved as pictures.
constexpr int repeats = 7;

void print(const char* step, double window, double floor) {
    std::printf("  %-26s window %9.2f ms   plain SQL %8.2f ms\n", step, window, floor);
}

// ---- plain SQL: the reads the window needs, written straight against the table file ----

struct Floor {
    // The connection is opened here, outside time(), so no floor figure includes the cost of
    // opening the file. Read-only is enough, as the four floor statements only select.
    explicit Floor(const QString& file) : sql(file, SQLITE_OPEN_READONLY) {}
    // Runs one statement to its end with an optional text parameter; returns the rows read.
    int run(const char* sqlText, const QString& parameter = QString()) {
        // A null string means the statement has no parameter; an empty string that is not null
        // would still be bound as ?1.
        return sql.rows(sqlText, parameter.isNull() ? QVariantList() : QVariantList{parameter});
    }
    // Calls work with the run number, so a caller can ask for a different text on each run instead
    // of repeating one query, and returns the median of the runs in milliseconds.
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
    PlainSql sql;
};

// The rowid after the title settles the order of records with equal titles, so the same eight rows
// come back on each run.
const char* visibleRowsSql = "SELECT Title, Kind, Lenght, Actors, Rate, Id, Saw, Trama, Cover FROM records "
                             "ORDER BY Title COLLATE KOVALT_TITLE, rowid LIMIT 8";
// Unlike the other row queries this one has no LIMIT: the whole matching set is stepped through,
// so its time grows with the number of records of that kind.
const char* filterSql = "SELECT rowid, Kind FROM records WHERE Kind = ?1 COLLATE KOVALT_TITLE "
                        "ORDER BY Kind COLLATE KOVALT_TITLE, rowid";
const char* searchSql =
    "SELECT Title, Kind, Lenght, Actors, Rate, Id, Saw, Trama, Cover FROM records "
    "WHERE Title COLLATE KOVALT_TITLE >= ?1 ORDER BY Title COLLATE KOVALT_TITLE, rowid LIMIT 8";
// The last eight records are read by turning the order round and stopping after eight. The rowid
// is descending too, which makes this the exact reverse of the ascending order, ties included.
const char* endSql = "SELECT Title, Kind, Lenght, Actors, Rate, Id, Saw, Trama, Cover FROM records "
                     "ORDER BY Title COLLATE KOVALT_TITLE DESC, rowid DESC LIMIT 8";

// The product is taken modulo 100 before 7 is added, so runs 0, 1 and 2 give KIND 07, KIND 38 and
// KIND 69. Both the floor and the window use this, so they filter on the same kinds run by run.
QString kindText(int i) {
    return QStringLiteral("KIND %1").arg(7 + 31 * i % 100, 2, 10, QLatin1Char('0'));
}
// Since 7919 leaves 8 when divided by 9, runs 0 to 6 give FILM 01, 09, 08, 07, 06, 05 and 04:
// seven different places to seek, shared by the floor and the window.
QString searchText(int i) {
    return QStringLiteral("FILM %1").arg(1 + 7919 * i % 9, 2, 10, QLatin1Char('0'));
}

// The member order is also the order of the arguments handed to the child, where main fills this
// struct by position. A change here must be made in both places in main.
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
    // Resident memory before the window exists; the memory line at the end subtracts it from the
    // peak.
    const long baseKb = statusKb("VmRSS:");
    TGUARDA window;
    GUARDA = &window;

    QElapsedTimer timer;
    // Started after the window is constructed, so the figure covers Show and the painting only. It
    // is a single run, not a median. grab() renders the window at once, without waiting for the
    // event loop to deliver a paint event.
    timer.start();
    window.Show();
    window.grab();
    const double firstPaint = ms(timer);
    const long afterShowKb = statusKb("VmHWM:");
    if (window.Table1->recordCount() != records)
        std::printf("  (the view holds %d records, not %d)\n", window.Table1->recordCount(), records);

    QList<double> filters, searches, ends;
    for (int i = 0; i < repeats; ++i) {
        // The text is set before the timer restarts, so what is timed is the KindChange call and
        // the repaint after it.
        window.Kind->setEditText(kindText(i));
        timer.restart();
        window.KindChange();
        window.grab();
        filters << ms(timer);
    }
    // The high-water mark does not drop when memory is released, so the readings taken after each
    // step show which step raised the peak.
    const long afterFilterKb = statusKb("VmHWM:");
    window.Button1Click();
    for (int i = 0; i < repeats; ++i) {
        timer.restart();
        // Here the text change itself is inside the timed part, along with whatever it triggers.
        // The whole text is replaced in one go and counted as one keystroke.
        window.Edit1->setText(searchText(i));
        window.grab();
        searches << ms(timer);
    }
    const long afterSearchKb = statusKb("VmHWM:");
    for (int i = 0; i < repeats; ++i) {
        // Each run starts from the first record, already painted before the timer restarts;
        // otherwise later runs would begin at the end and have nowhere to scroll.
        window.Table1->first();
        window.grab();
        timer.restart();
        QTest::keyClick(window.DBGrid1->viewport(), Qt::Key_End, Qt::ControlModifier);
        window.grab();
        ends << ms(timer);
    }
    // Record numbers count from zero, so with 1000 records the last one is 999.
    if (window.Table1->recNo() != window.Table1->recordCount() - 1)
        std::printf("  (the scroll did not reach the last record)\n");

    print("first paint", firstPaint, floor.firstPaint);
    print("filter change (kind)", median(filters), floor.filter);
    print("quick-search keystroke", median(searches), floor.search);
    print("scroll to end of grid", median(ends), floor.end);
    std::printf("  %-26s %ld kB above the %ld kB before the window (peak %ld kB)\n", "memory",
                statusKb("VmHWM:") - baseKb, baseKb, statusKb("VmHWM:"));
    // The engine maps the table file: pages it reads count as resident file pages, not as heap.
    std::printf("  %-26s peak after show %ld, after filters %ld, after searches %ld kB; now heap %ld kB, "
                "mapped files %ld kB\n",
                "memory by step", afterShowKb, afterFilterKb, afterSearchKb, statusKb("RssAnon:"),
                statusKb("RssFile:"));
    // The global points at a local window that is destroyed on return, so it is cleared first.
    GUARDA = nullptr;
    return 0;
}

// ---- screenshots: a few films with covers painted here, the window and the preview ----

QString paintCover(const QString& folder, const QString& title, const QColor& tone) {
    QImage cover(530, 690, QImage::Format_RGB32);
    QPainter p(&cover);
    // Both ends have the same x, which makes the gradient run straight down, from a lighter tone
    // at the top to one a third as bright at the bottom.
    QLinearGradient sky(0, 0, 0, cover.height());
    sky.setColorAt(0, tone.lighter(160));
    sky.setColorAt(1, tone.darker(300));
    p.fillRect(cover.rect(), sky);
    p.setPen(QPen(Qt::white, 6));
    p.drawRect(cover.rect().adjusted(12, 12, -12, -12));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(54);
    font.setBold(true);
    p.setFont(font);
    p.drawText(cover.rect().adjusted(30, 0, -30, -120), Qt::AlignCenter | Qt::TextWordWrap, title);
    p.end();
    // The file name comes from the title: BLADE RUNNER is saved as blade_runner.jpg.
    const QString path =
        QDir(folder).filePath(title.toLower().replace(QLatin1Char(' '), QLatin1Char('_')) + ".jpg");
    cover.save(path, "JPEG", 90);
    return path;
}

int takeScreenshots(const QString& folder) {
    ui::ScriptedDialogs dialogs;
    RecordingSoundDevice silence;
    TempCatalogue catalogue;
    QDir covers(catalogue.root());
    covers.mkpath(QStringLiteral("Covers"));
    const QString coverFolder = covers.filePath(QStringLiteral("Covers"));
    struct Sample {
        const char *title, *kind, *actor, *rate, *length, *plot;
        QColor tone;
    };
    // CASABLANCA has to stay the next title after BLADE RUNNER: the check at the end of this
    // function expects the preview to step from one to the other.
    const QList<Sample> samples{
        {"ALIEN", "Horror", "Sigourney Weaver", "Great", "01:57:00",
         "The crew of a towing ship answers a distress call.\r\nWhat they bring aboard\r\nhunts them one by "
         "one.",
         QColor(40, 90, 60)},
        {"BLADE RUNNER", "Sci-Fi", "Harrison Ford", "Great", "01:57:00",
         "Los Angeles, 2019.\r\nA retired hunter is called back\r\nto find four replicants.",
         QColor(200, 90, 30)},
        {"CASABLANCA", "Drama", "Humphrey Bogart", "Good", "01:42:00",
         "Of all the gin joints in all the towns in all the world,\r\nshe walks into mine.",
         QColor(90, 90, 110)},
        {"ERASERHEAD", "Drama", "Jack Nance", "Great", "01:29:00", "In heaven everything is fine.",
         QColor(60, 60, 60)},
        {"FARGO", "Thriller", "Frances McDormand", "Good", "01:38:00",
         "A car salesman in debt arranges\r\nthe kidnapping of his own wife.", QColor(70, 120, 200)},
    };
    for (const Sample& s : samples)
        catalogue.addFilm({.title = s.title,
                           .kind = s.kind,
                           .lenght = s.length,
                           .filesize = 700.0,
                           .actors = s.actor,
                           .rate = s.rate,
                           .ncd = "1",
                           .saw = true,
                           .trama = s.plot,
                           // stored in lower case, as the title entry window writes it
                           .cover = paintCover(coverFolder, s.title, s.tone).toLower(),
                           .id = "CD001"});
    TGUARDA browse;
    TPREVIEW preview;
    GUARDA = &browse;
    PREVIEW = &preview;
    browse.Show();
    browse.Edit1->setText(QStringLiteral("BLADE"));
    // Runs the event loop for half a second, so timers and pending paints are served before the
    // picture is taken.
    QTest::qWait(500);
    // Saving a picture does not create missing folders, so the target folder is made first.
    QDir().mkpath(folder);
    browse.grab().save(QDir(folder).filePath(QStringLiteral("browse.png")));
    QTest::mouseClick(browse.Image2, Qt::LeftButton, {}, browse.Image2->rect().center());
    QTest::qWait(2500); // the plot climbs into the band
    preview.grab().save(QDir(folder).filePath(QStringLiteral("preview.png")));
    preview.Image1Click();
    // The step is made in the preview but read from the browse window's table. The outcome also
    // decides the exit code, 0 when the next film was reached.
    const bool stepped =
        browse.Table1->value(QStringLiteral("Title")).toString() == QStringLiteral("CASABLANCA");
    std::printf("browse.png and preview.png written to %s; the preview stepped %s\n", qPrintable(folder),
                stepped ? "to the next film" : "nowhere (unexpected)");
    GUARDA = nullptr;
    PREVIEW = nullptr;
    return stepped ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    const bool screenshots = argc > 1 && qstrcmp(argv[1], "--screenshots") == 0;
    // Qt picks its platform plugin while QApplication is constructed, so this must be set before
    // it. Screenshot runs keep the platform of the environment.
    if (!screenshots)
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    QApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (screenshots)
        return takeScreenshots(args.value(1, QStringLiteral("docs")));
    if (args.value(0) == QStringLiteral("--window")) {
        // Positions 2 to 5 follow the record count at 1; a missing argument reads as 0.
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
        // The child writes to the same output. Without the flush, a heading still held in this
        // process's buffer could appear after the child's figures.
        std::fflush(stdout);
        const FloorFigures floor = measureFloor(catalogue.catalogueFile());
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(app.applicationFilePath(),
                    {QStringLiteral("--window"), QString::number(records), QString::number(floor.firstPaint),
                     QString::number(floor.filter), QString::number(floor.search),
                     QString::number(floor.end)});
        // No time limit: the default of 30 seconds could run out on a large catalogue, and
        // destroying the QProcess would then kill the child.
        child.waitForFinished(-1);
    }
    return 0;
}
