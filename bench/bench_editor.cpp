// The record editor on catalogues of growing size: show to first paint, a quick-search keystroke, a
// next-record step with its thumbnail, backup, restore (a merge of the same records), erase, export
// and import, each beside the same work in plain SQL through sqlite3 in the same run (the floor).
//
//   bench_editor                 # 100,000 and 1,000,000 records
//   bench_editor 20000           # chosen sizes
//   bench_editor backup 100000   # only the backup, beside its floor
#include <algorithm>
#include <functional>

#include <sqlite3.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QTest>

#include "maintenance/Unit10.h"
#include "maintenance/Unit5.h"
#include "platform/db/Table.h"
#include "platform/picture/Picture.h"
#include "platform/sound/SoundDevice.h"
#include "platform/ui/ScriptedDialogs.h"
#include "platform/widgets/DBNavigator.h"
#include "store/CatalogueTables.h"
#include "support/JpegFixtures.h"
#include "support/TempCatalogue.h"

#include "PlainSql.h"
#include "Timing.h"

namespace {

// Takes the record editor through its steps on a filled temporary catalogue and prints each time
// beside that of comparable plain SQL. runSize keeps one catalogue and one editor window for the
// whole sequence, and the steps feed each other: the backup writes the copy that the restore reads
// and the erase floor deletes from, and the export writes the CSV that is imported after the
// erase. Their order therefore cannot be changed freely. Floors that change a table work on a
// scratch file, while those that only read open the catalogue itself.
constexpr int repeats = 7;

// The ratio is editor time over floor time, so 12 ms against 4 ms prints 3.00; a floor of zero
// prints 0.00 instead of dividing by it. The flush shows each line as soon as its step is done,
// which matters on runs this long.
void print(const char* step, double window, double floor) {
    std::printf("  %-30s editor %10.2f ms   plain SQL %10.2f ms   ratio %6.2f\n", step, window, floor,
                floor > 0 ? window / floor : 0.0);
    std::fflush(stdout);
}

// Besides naming the columns of the INSERT statements, this is the header of the floor's CSV,
// whose rows come from SELECT *. The order must therefore match the table's own. The loops over 14
// columns and the use of column 12 for Cover depend on it too.
const char* columns = "Title,Kind,Lenght,Filesize,Actors,Rate,Ncd,Vcodec,Videoformat,Acodec,Saw,Trama,Cover,Id";

// Runs 0 to 6 give FILM 01, 09, 08, 07, 06, 05 and 04, as 7919 leaves 8 when divided by 9. The
// search step then adds a 5, so the first lookup is for FILM 015.
QString searchText(int i) {
    return QStringLiteral("FILM %1").arg(1 + 7919 * i % 9, 2, 10, QLatin1Char('0'));
}

// A CSV field quoted as the export quotes it.
void csvField(QByteArray& out, const char* text) {
    // A NULL column adds nothing, which leaves an empty field between its commas.
    if (!text)
        return;
    const QByteArray bytes(text);
    if (!bytes.contains(',') && !bytes.contains('"') && !bytes.contains('\n') && !bytes.contains('\r')) {
        out += bytes;
        return;
    }
    out += '"';
    // Quotes inside the field are doubled, so a "b" is written as "a ""b""". The replacement works
    // on a copy because it changes the array in place.
    out += QByteArray(bytes).replace("\"", "\"\"");
    out += '"';
}

// Runs the kovalt-admin program that lies beside this one and waits for it without a time limit.
// Times taken around this call include starting the process, which the plain SQL floors do not
// have.
int runAdmin(const QStringList& arguments) {
    QProcess process;
    process.start(QCoreApplication::applicationDirPath() + QStringLiteral("/kovalt-admin"), arguments);
    process.waitForFinished(-1);
    if (process.exitCode() != 0)
        std::printf("  (kovalt-admin %s failed: %s)\n", qPrintable(arguments.join(u' ')),
                    process.readAllStandardError().constData());
    return process.exitCode();
}

// Backup: the whole catalogue copied to drive A's folder, beside CREATE TABLE AS SELECT into a new
// file; medians of a few runs of each, as one run on a shared machine says little.
void measureBackup(const TempCatalogue& cat, TUTILITY& window, const QString& scratch) {
    constexpr int backupRepeats = 5;
    QList<double> backups, floors;
    for (int i = 0; i < backupRepeats; ++i) {
        QElapsedTimer timer;
        timer.start();
        window.Button7Click();
        backups << ms(timer);
        // CREATE TABLE would fail on the file left by the previous run. The removal comes before
        // the restart, so it is not counted.
        QFile::remove(scratch);
        timer.restart();
        {
            // The inner block closes the connection before the time is read, so the floor includes
            // the close. CREATE TABLE AS SELECT copies the rows but no indexes.
            PlainSql sql(scratch, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
            sql.exec(QStringLiteral("ATTACH '%1' AS src; BEGIN; CREATE TABLE records AS SELECT * FROM src.records; COMMIT")
                         .arg(cat.catalogueFile()));
        }
        floors << ms(timer);
    }
    print("backup (Save DB)", median(backups), median(floors));
}

void runSize(int records, bool backupOnly) {
    TempCatalogue cat;
    cat.insertRecords(records);
    // Two separate files with odd and even rowids pointing at different ones, so a step from one
    // rowid to the next changes the cover path.
    const QString odd = fixtures::writeJpeg(cat.root() + QStringLiteral("/odd.jpg"), QSize(600, 800));
    const QString even = fixtures::writeJpeg(cat.root() + QStringLiteral("/even.jpg"), QSize(600, 800));
    {
        PlainSql sql(cat.catalogueFile(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        // The space in "rowid % 2" matters: written as %2 it would be taken for a placeholder and
        // replaced by a cover path.
        sql.exec(QStringLiteral("UPDATE records SET Cover = CASE rowid % 2 WHEN 1 THEN '%1' ELSE '%2' END, "
                                "Trama = 'A plot of a few words, ' || Title")
                     .arg(odd, even));
    }
    std::printf("%d records (%.0f MB table file)\n", records, QFileInfo(cat.catalogueFile()).size() / 1e6);

    ui::ScriptedDialogs dialogs;
    RecordingSoundDevice silence;
    TUTILITY window;
    TAZZERA erase;
    UTILITY = &window;
    AZZERA = &erase;
    const QString scratch = cat.root() + QStringLiteral("/scratch.DB");
    // The floor of a step: `sqlText` run on a copy of `file`, so the program's own files stay as its
    // steps left them.
    const auto floorOnCopyOf = [&](const QString& file, const QString& sqlText) {
        // QFile::copy does not overwrite, so an earlier scratch file has to go first. Copying
        // happens before the timer starts; opening, running the statements and closing are all
        // timed.
        QFile::remove(scratch);
        QFile::copy(file, scratch);
        QElapsedTimer timer;
        timer.start();
        {
            PlainSql sql(scratch, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
            sql.exec(sqlText);
        }
        return ms(timer);
    };
    if (backupOnly) {
        // The backup is started from an open editor here as well, as in the full sequence.
        window.Show();
        window.grab();
        measureBackup(cat, window, scratch);
        return;
    }

    // Show to first paint: open, refresh, lists, plot, the grid's first rows and the thumbnail.
    QList<double> shows;
    for (int i = 0; i < 3; ++i) {
        QElapsedTimer timer;
        timer.start();
        window.Show();
        window.grab();
        shows << ms(timer);
        // Closed outside the timed part, so the next run has to show the window anew.
        window.Close();
    }
    double showFloor;
    {
        QList<double> runs;
        for (int i = 0; i < 3; ++i) {
            QElapsedTimer timer;
            timer.start();
            // The connection is opened inside the timed part, since showing the editor opens its
            // table too.
            PlainSql sql(cat.catalogueFile(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
            sql.rows("SELECT COUNT(*) FROM records");
            sql.rows("SELECT * FROM records ORDER BY Title COLLATE KOVALT_TITLE, rowid LIMIT 8");
            runs << ms(timer);
        }
        showFloor = median(runs);
    }
    print("show to first paint", median(shows), showFloor);

    window.Show();
    window.grab();
    QList<double> searches;
    for (int i = 0; i < repeats; ++i) {
        // The prefix is put in place untimed; only the key typed after it, and the repaint, are
        // measured.
        window.Edit1->setText(searchText(i));
        QElapsedTimer timer;
        timer.start();
        QTest::keyClick(window.Edit1, Qt::Key_5);
        window.grab();
        searches << ms(timer);
    }
    QList<double> searchFloors;
    {
        PlainSql sql(cat.catalogueFile(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        for (int i = 0; i < repeats; ++i) {
            QElapsedTimer timer;
            timer.start();
            sql.rows("SELECT * FROM records WHERE Title COLLATE KOVALT_TITLE >= ?1 "
                    "ORDER BY Title COLLATE KOVALT_TITLE, rowid LIMIT 8",
                    {searchText(i) + u'5'});
            searchFloors << ms(timer);
        }
    }
    print("quick-search keystroke", median(searches), median(searchFloors));

    // With 100000 records this is FILM 0050000. All but the last digit is set as text and the last
    // one is typed, so a real key event moves the editor to the middle record.
    const QString middle = QStringLiteral("FILM %1").arg(records / 2, 7, 10, QLatin1Char('0'));
    window.Edit1->setText(middle.chopped(1));
    QTest::keyClicks(window.Edit1, middle.right(1));
    QList<double> steps;
    for (int i = 0; i < 20; ++i) {
        QElapsedTimer timer;
        timer.start();
        window.DBNavigator1->click(DBNavigator::Button::Next);
        window.grab();
        steps << ms(timer);
        // Work the step left in the event queue is done here, between the timed parts, so it does
        // not run into the next step.
        QCoreApplication::processEvents();
    }
    QList<double> stepFloors;
    {
        PlainSql sql(cat.catalogueFile(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        for (int i = 0; i < 20; ++i) {
            QElapsedTimer timer;
            timer.start();
            QString cover;
            // Takes the first title after a known one: from FILM 0050000 run 0 reaches 0050001,
            // run 1 reaches 0050002, and so on, following the records the navigator steps through.
            sql.rows("SELECT * FROM records WHERE Title COLLATE KOVALT_TITLE > ?1 "
                    "ORDER BY Title COLLATE KOVALT_TITLE, rowid LIMIT 1",
                    {QStringLiteral("FILM %1").arg(records / 2 + i, 7, 10, QLatin1Char('0'))},
                    [&](sqlite3_stmt* st) { cover = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 12))); });
            // The floor also loads and scales the cover, so the cost of decoding the picture is on
            // both sides of the comparison.
            if (!cover.isEmpty())
                picture::loadScaled(cover, QSize(105, 105));
            stepFloors << ms(timer);
        }
    }
    print("next record with thumbnail", median(steps), median(stepFloors));

    measureBackup(cat, window, scratch);

    // Restore: every record of the copy matched and rewritten.
    QElapsedTimer timer;
    timer.start();
    window.Button8Click();
    const double restore = ms(timer);
    // The SELECT needs its WHERE true: without it SQLite's parser can take the ON of ON CONFLICT
    // for a join condition. The title is what rows are matched by, so it is missing from the SET
    // list.
    const double restoreFloor = floorOnCopyOf(
        cat.catalogueFile(),
        QStringLiteral("ATTACH '%1' AS f; BEGIN; "
                       "INSERT INTO records(%2) SELECT %2 FROM f.records WHERE true "
                       "ON CONFLICT(Title COLLATE KOVALT_TITLE) DO UPDATE SET "
                       "Kind=excluded.Kind, Lenght=excluded.Lenght, Filesize=excluded.Filesize, "
                       "Actors=excluded.Actors, Rate=excluded.Rate, Ncd=excluded.Ncd, Vcodec=excluded.Vcodec, "
                       "Videoformat=excluded.Videoformat, Acodec=excluded.Acodec, Saw=excluded.Saw, "
                       "Trama=excluded.Trama, Cover=excluded.Cover, Id=excluded.Id; COMMIT")
            .arg(cat.floppyFile(), QLatin1String(columns)));
    print("restore (Load DB, merge)", restore, restoreFloor);
    if (!dialogs.errors.isEmpty())
        std::printf("  (errors: %s)\n", qPrintable(dialogs.errors.join(QStringLiteral("; "))));

    // Export through kovalt-admin (a process of its own) and the same CSV written by plain SQL.
    const QString csv = cat.root() + QStringLiteral("/all.csv");
    timer.restart();
    runAdmin({QStringLiteral("export"), csv});
    const double exported = ms(timer);
    timer.restart();
    {
        PlainSql sql(cat.catalogueFile(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        QFile out(cat.root() + QStringLiteral("/floor.csv"));
        out.open(QIODevice::WriteOnly);
        QByteArray chunk = QByteArray(columns) + "\r\n";
        sql.rows("SELECT * FROM records ORDER BY Title COLLATE KOVALT_TITLE, rowid", {}, [&](sqlite3_stmt* st) {
            for (int c = 0; c < 14; ++c) {
                if (c > 0)
                    chunk += ',';
                csvField(chunk, reinterpret_cast<const char*>(sqlite3_column_text(st, c)));
            }
            chunk += "\r\n";
            // Rows are gathered and written about 1 MiB at a time, which keeps memory bounded at
            // any catalogue size; the write after the loop takes care of the remainder.
            if (chunk.size() > (1 << 20)) {
                out.write(chunk);
                chunk.clear();
            }
        });
        out.write(chunk);
    }
    print("export (kovalt-admin)", exported, ms(timer));

    // Erase: the dialog's "Sure?" on the open editor.
    timer.restart();
    erase.Button3Click();
    const double erased = ms(timer);
    // By now the catalogue itself has been erased, so the floor deletes from a copy of the backup
    // file.
    print("erase (Sure?)", erased, floorOnCopyOf(cat.floppyFile(), QStringLiteral("DELETE FROM records")));
    window.Close();

    // Import into the empty catalogue; the floor inserts the same rows, already split, in one transaction.
    timer.restart();
    runAdmin({QStringLiteral("import"), csv});
    const double imported = ms(timer);
    QFile::remove(scratch);
    {
        // The floor's target is created from the catalogue's own definition, before the timer
        // restarts.
        db::Table::create(scratch, store::catalogueDef());
    }
    QList<QList<QByteArray>> rows;
    {
        PlainSql sql(cat.catalogueFile(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        // The rows are read back from the catalogue just imported and held in memory, so the
        // floor's time covers neither reading nor splitting.
        sql.rows("SELECT * FROM records", {}, [&](sqlite3_stmt* st) {
            QList<QByteArray> row;
            for (int c = 0; c < 14; ++c)
                row << QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(st, c)));
            rows << row;
        });
    }
    timer.restart();
    {
        PlainSql sql(scratch, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        // One transaction around all rows; otherwise each INSERT would be committed on its own.
        sql.exec(QStringLiteral("BEGIN"));
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(sql.db, QStringLiteral("INSERT INTO records(%1) VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?)")
                                       .arg(QLatin1String(columns)).toUtf8().constData(), -1, &st, nullptr);
        for (const QList<QByteArray>& row : std::as_const(rows)) {
            // SQLITE_STATIC makes SQLite use the bytes where they lie, without a copy. That holds
            // because rows is not changed and outlives the statement.
            for (int c = 0; c < 14; ++c)
                sqlite3_bind_text(st, c + 1, row[c].constData(), int(row[c].size()), SQLITE_STATIC);
            sqlite3_step(st);
            sqlite3_reset(st);
        }
        // The statement is finalized before the connection goes out of scope, as sqlite3_close
        // refuses to close while one is still open.
        sqlite3_finalize(st);
        sql.exec(QStringLiteral("COMMIT"));
    }
    print("import (kovalt-admin)", imported, ms(timer));
    // Checks the round trip through CSV: as many records must come back as the catalogue was
    // filled with.
    if (cat.count() != records)
        std::printf("  (the catalogue holds %d records after the import, not %d)\n", cat.count(), records);
    UTILITY = nullptr;
    AZZERA = nullptr;
}

} // namespace

// The word backup may stand anywhere among the arguments; the others are read as record counts.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QList<int> sizes;
    bool backupOnly = false;
    for (int i = 1; i < argc; ++i) {
        if (QByteArray(argv[i]) == "backup")
            backupOnly = true;
        else
            sizes << QByteArray(argv[i]).toInt();
    }
    if (sizes.isEmpty())
        sizes = {100000, 1000000};
    for (int records : sizes)
        runSize(records, backupOnly);
    return 0;
}
