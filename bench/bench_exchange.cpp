// The exchange window on a large catalogue: loading a friend's copy and the exchange itself, each
// timed through the window up to its next full repaint, beside the same work in plain SQL through
// sqlite3 in the same run (the floor). Figures are printed, never asserted.
//
//   bench_exchange                  # own catalogue 1,000,000 titles, friend's copy 100,000
//   bench_exchange 100000 10000     # chosen sizes; half the friend's titles are owned

#include <sqlite3.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTextStream>

#include "exchange/Unit9.h"
#include "platform/db/Table.h"
#include "platform/sound/SoundDevice.h"
#include "platform/ui/ScriptedDialogs.h"
#include "platform/widgets/CylinderProgress.h"
#include "store/CatalogueTables.h"
#include "support/TempCatalogue.h"

#include "PlainSql.h"
#include "Timing.h"

namespace {

QTextStream out(stdout);

void report(const QString& what, double window, double floor) {
    out << QStringLiteral("  %1 window %2 ms   plain SQL %3 ms   ratio %4\n")
               .arg(what, -38)
               .arg(window, 9, 'f', 1)
               .arg(floor, 9, 'f', 1)
               .arg(floor > 0 ? window / floor : 0.0, 5, 'f', 2);
    out.flush();
}

// Append-update of the friend's titles into the exchange table: look each title up, update or insert.
double plainLoad(PlainSql& plain, const QString& floppy) {
    QElapsedTimer timer;
    timer.start();
    plain.appendUpdateByTitle(floppy, {QStringLiteral("Title")});
    return ms(timer);
}

// The exchange: every list row whose title the catalogue holds is deleted. `perTitle` walks the
// catalogue and deletes by title, as a delete-mode batch move is described; otherwise one statement
// probes the catalogue's key for each row of the list.
double plainExchange(PlainSql& plain, const QString& catalogue, bool perTitle) {
    QElapsedTimer timer;
    timer.start();
    plain.exec("ATTACH DATABASE '" + QFile::encodeName(catalogue) + "' AS c");
    plain.exec("BEGIN IMMEDIATE");
    if (perTitle) {
        sqlite3_stmt *src = nullptr, *del = nullptr;
        sqlite3_prepare_v2(plain.db, "SELECT Title FROM c.records", -1, &src, nullptr);
        sqlite3_prepare_v2(plain.db, "DELETE FROM main.records WHERE Title COLLATE KOVALT_TITLE = ?", -1,
                           &del, nullptr);
        while (sqlite3_step(src) == SQLITE_ROW) {
            sqlite3_bind_value(del, 1, sqlite3_column_value(src, 0));
            sqlite3_step(del);
            sqlite3_reset(del);
        }
        sqlite3_finalize(src);
        sqlite3_finalize(del);
    } else {
        plain.exec("DELETE FROM main.records WHERE EXISTS (SELECT 1 FROM c.records o WHERE o.Title = "
                   "main.records.Title COLLATE KOVALT_TITLE)");
    }
    plain.exec("COMMIT");
    plain.exec("DETACH DATABASE c");
    return ms(timer);
}

void run(int own, int friends) {
    TempCatalogue cat;
    QElapsedTimer fill;
    fill.start();
    cat.insertRecords(own);
    db::Table::create(cat.floppyFile(), store::floppyDef());
    // Half the friend's titles are the last ones of the catalogue, half are new.
    TempCatalogue::insertRecordsInto(cat.floppyFile(), friends, own - friends / 2 + 1);
    out << QStringLiteral("own catalogue %1 titles, friend's copy %2 (filled in %3 s)\n")
               .arg(own)
               .arg(friends)
               .arg(fill.elapsed() / 1000.0, 0, 'f', 1);

    ui::ScriptedDialogs dialogs;
    RecordingSoundDevice sounds;
    TSCAMBIO window;
    QElapsedTimer timer;
    timer.start();
    window.Show();
    window.grab();
    const double show = ms(timer);

    timer.restart();
    window.ImgBtn3Click();
    window.grab();
    const double load = ms(timer);
    const int loaded = window.Table3->recordCount();

    const int repaintsBefore = window.progress->repaintCount();
    timer.restart();
    window.Button5Click();
    window.grab();
    const double exchange = ms(timer);
    const int wanted = window.Table3->recordCount();
    const int repaints = window.progress->repaintCount() - repaintsBefore;
    // What the bar's hundred steps cost on their own, for reading the exchange's figure.
    timer.restart();
    for (int step = 1; step <= 100; ++step)
        window.progress->setPosition(window.progress->minimum() +
                                     (window.progress->maximum() - window.progress->minimum()) * step / 100);
    const double animation = ms(timer);
    window.Close();

    PlainSql plain(cat.exchangeFile());
    plain.exec("DELETE FROM records");
    const double loadFloor = plainLoad(plain, cat.floppyFile());
    const double perTitleFloor = plainExchange(plain, cat.catalogueFile(), true);
    const int plainWanted = plain.count();
    plain.exec("DELETE FROM records");
    plainLoad(plain, cat.floppyFile());
    const double probeFloor = plainExchange(plain, cat.catalogueFile(), false);

    out << QStringLiteral("  show (open, count, empty the list)     window %1 ms\n").arg(show, 9, 'f', 1);
    report(QStringLiteral("load from floppy (%1 titles)").arg(loaded), load, loadFloor);
    report(QStringLiteral("exchange (%1 left), per title").arg(wanted), exchange, perTitleFloor);
    report(QStringLiteral("exchange, one probing statement"), exchange, probeFloor);
    out << QStringLiteral("  progress bar repaints during the exchange: %1 (100 repaints alone: %2 ms)\n")
               .arg(repaints)
               .arg(animation, 0, 'f', 1);
    out << QStringLiteral("  load + exchange, window busy: %1 s\n")
               .arg((load + exchange) / 1000.0, 0, 'f', 2);
    if (plainWanted != wanted)
        out << QStringLiteral("  MISMATCH: plain SQL left %1 titles\n").arg(plainWanted);
    out.flush();
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    QApplication app(argc, argv);
    const int own = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 1000000;
    const int friends = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 100000;
    run(own, friends);
    return 0;
}
