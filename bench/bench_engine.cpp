// Table engine figures at 100,000 and 1,000,000 catalogue records, each beside the same work done
// in plain SQL through sqlite3 (the floor), and the peak memory. Figures are printed, never asserted.
//   bench_engine [records...]   (default: 100000 1000000)

#include <sys/resource.h>

#include <sqlite3.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTextStream>
#include <QThread>

#include <algorithm>
#include <functional>

#include "platform/db/BatchMove.h"
#include "platform/db/Table.h"
#include "store/CatalogueTables.h"
#include "support/TempCatalogue.h"

#include "PlainSql.h"
#include "Timing.h"

using namespace store::field;

namespace {

QTextStream out(stdout);

long peakKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void report(const char* what, double engine, double floor) {
    out << QStringLiteral("  %1 %2 ms   plain SQL %3 ms   ratio %4\n")
               .arg(QLatin1String(what), -44)
               .arg(engine, 9, 'f', 2)
               .arg(floor, 9, 'f', 2)
               .arg(floor > 0 ? engine / floor : 0.0, 5, 'f', 2);
    out.flush();
}

// The floor: the same work in plain SQL on the catalogue file.
using Plain = PlainSql;

db::Table* openCatalogue(db::Table& t, const QString& index) {
    t.setDatabaseName(store::kAlias);
    t.setTableName(store::kCatalogueFile);
    t.setIndexName(index);
    t.open();
    return &t;
}

void run(int records) {
    TempCatalogue cat;
    QElapsedTimer fill;
    fill.start();
    cat.insertRecords(records);
    out << QStringLiteral("%1 records (filled in %2 s)\n")
               .arg(records)
               .arg(fill.elapsed() / 1000.0, 0, 'f', 1);
    Plain plain(cat.catalogueFile());
    const int runs = 5;

    const auto openFirstPage = [] {
        db::Table t;
        openCatalogue(t, store::indexes::ByTitle);
        for (int i = 0; i < 20; ++i, t.next())
            t.value(Title), t.value(Kind), t.value(Trama);
    };
    const double openPlain = medianMs(runs, [&] {
        Plain fresh(cat.catalogueFile());
        fresh.rows("SELECT rowid,* FROM records ORDER BY Title COLLATE KOVALT_TITLE, rowid LIMIT 20");
    });
    // Within two seconds of a write the file's times cannot tell a later change, so the engine reads
    // the table's layout again on every open; after that, once per change of the file.
    report("open \"tit\", first 20 (file just written)", medianMs(runs, openFirstPage), openPlain);
    QThread::sleep(2);
    report("open \"tit\", first 20 records (floor opens too)", medianMs(runs, openFirstPage), openPlain);

    db::Table browse;
    openCatalogue(browse, store::indexes::ByTitle);
    const QString wanted = QStringLiteral("film %1").arg(records * 2 / 3, 7, 10, QLatin1Char('0'));
    const double findEngine = medianMs(runs, [&] {
        browse.first();
        browse.findNearest(wanted);
        browse.value(Title);
    });
    const double findPlain = medianMs(runs, [&] {
        plain.rows("SELECT rowid,* FROM records WHERE Title COLLATE KOVALT_TITLE >= ? "
                   "ORDER BY Title COLLATE KOVALT_TITLE, rowid LIMIT 1",
                   {wanted});
    });
    report("find nearest (two thirds in)", findEngine, findPlain);
    // The engine also learns the record's position (for the grid); the floor for that is a count.
    const double positionPlain = medianMs(runs, [&] {
        plain.rows("SELECT COUNT(*) FROM records WHERE Title COLLATE KOVALT_TITLE < ?", {wanted});
    });
    report("  (plain SQL seek + position count)", findEngine, findPlain + positionPlain);
    // The first position lookup of a freshly opened view walks the index up to the record once;
    // the lines above are the keystrokes after it.
    const double findFirst = medianMs(runs, [&] {
        db::Table fresh;
        openCatalogue(fresh, store::indexes::ByTitle);
        fresh.findNearest(wanted);
        fresh.value(Title);
    });
    report("  first find after open (floor: seek + count)", findFirst, findPlain + positionPlain);
    // Typing the title into a search box: every keystroke after the first looks up a longer prefix
    // on the same cursor. Median over the runs of the mean time of those keystrokes.
    QList<double> perKeystroke;
    for (int run = 0; run < runs; ++run) {
        db::Table typing;
        openCatalogue(typing, store::indexes::ByTitle);
        typing.findNearest(wanted.left(1));
        QElapsedTimer timer;
        timer.start();
        for (int length = 2; length <= wanted.size(); ++length)
            typing.findNearest(wanted.left(length));
        typing.value(Title);
        perKeystroke << timer.nsecsElapsed() / 1e6 / (wanted.size() - 1);
    }
    std::sort(perKeystroke.begin(), perKeystroke.end());
    report("  each later keystroke (floor: seek + count)", perKeystroke[runs / 2], findPlain + positionPlain);

    const QString kind = QStringLiteral("KIND 42");
    int accepted = 0;
    db::Table filtered; // the browse window's table is open before it filters
    openCatalogue(filtered, store::indexes::ByKind);
    filtered.setOnFilterRecord([&kind](db::Table& table) { return table.value(Kind).toString() == kind; });
    const double filterEngine = medianMs(runs, [&] {
        filtered.setFiltered(false);
        filtered.cancelRange();
        filtered.setRange(kind);
        filtered.setFiltered(true);
        accepted = filtered.recordCount();
        filtered.value(Title);
    });
    const double filterPlain = medianMs(runs, [&] {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(plain.db,
                           "SELECT rowid,* FROM records WHERE Kind COLLATE KOVALT_TITLE = ? "
                           "ORDER BY Kind COLLATE KOVALT_TITLE, rowid",
                           -1, &st, nullptr);
        const QByteArray k = kind.toUtf8();
        sqlite3_bind_text(st, 1, k.constData(), int(k.size()), SQLITE_TRANSIENT);
        QList<qint64> ids;
        while (sqlite3_step(st) == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 2));
            if (QString::fromUtf8(text) == kind)
                ids << sqlite3_column_int64(st, 0);
        }
        sqlite3_finalize(st);
    });
    report(qPrintable(QStringLiteral("filter by kind (%1 records, 1%)").arg(accepted)), filterEngine,
           filterPlain);

    const double countEngine = medianMs(runs, [] {
        db::Table t;
        openCatalogue(t, store::indexes::ForStatistics);
        t.recordCount();
    });
    const double countPlain = medianMs(runs, [&] {
        Plain fresh(cat.catalogueFile());
        fresh.rows("SELECT COUNT(*) FROM records");
    });
    report("open \"tim\" + record count (floor opens too)", countEngine, countPlain);

    // Append-update of 100,000 records from a floppy copy: half update, half are new.
    const int moved = 100000;
    db::Table::create(cat.floppyFile(), store::floppyDef());
    TempCatalogue::insertRecordsInto(cat.floppyFile(), moved, records - moved / 2 + 1);
    const double mergeEngine = medianMs(1, [] {
        db::Table floppy, catalogue;
        floppy.setDatabaseName(store::kFloppyFolder);
        floppy.setTableName(store::kFloppyFile);
        catalogue.setDatabaseName(store::kAlias);
        catalogue.setTableName(store::kCatalogueFile);
        db::BatchMove batch;
        batch.setSource(&floppy);
        batch.setDestination(&catalogue);
        batch.setMode(db::BatchMode::AppendUpdate);
        batch.execute();
    });
    // The floor does the same merge again (now every record updates) in one transaction.
    const double mergePlain = medianMs(1, [&] {
        plain.appendUpdateByTitle(cat.floppyFile(), QStringLiteral("Title,Kind,Lenght,Filesize,Actors,Rate,Ncd,"
                                                                   "Vcodec,Videoformat,Acodec,Saw,Trama,Cover,Id")
                                                        .split(u','));
    });
    report("append-update 100,000 records from a copy", mergeEngine, mergePlain);

    browse.close();
    filtered.close();
    const double emptyEngine = medianMs(1, [] {
        db::Table t;
        t.setDatabaseName(store::kAlias);
        t.setTableName(store::kCatalogueFile);
        t.emptyTable();
    });
    cat.insertRecords(records);
    const double emptyPlain = medianMs(1, [&] {
        sqlite3_exec(plain.db, "BEGIN IMMEDIATE; DELETE FROM records; COMMIT", nullptr, nullptr, nullptr);
    });
    report("empty", emptyEngine, emptyPlain);
    out << QStringLiteral("  peak memory so far: %1 MiB\n\n").arg(peakKiB() / 1024.0, 0, 'f', 1);
    out.flush();
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QList<int> sizes = recordCounts(app.arguments(), {100000, 1000000});
    for (int records : sizes)
        run(records);
    return 0;
}
