// Batch moves: copy to the floppy (written beside and renamed), append-update, delete, the abort on
// a conversion problem, and a process killed in the middle of long moves.

#include <QDir>
#include <QProcess>
#include <QtTest>

#include "platform/db/BatchMove.h"
#include "platform/db/Table.h"
#include "store/CatalogueTables.h"
#include "support/TempCatalogue.h"

using namespace store::field;
using db::BatchMode;
using db::BatchMove;
using db::EngineError;
using db::Table;

namespace {

// Also the only count, besides zero, that the parent accepts after a kill.
constexpr int kChildRecords = 20000;

// Names the table but leaves it closed, so each test decides whether a move meets an open or a
// closed table.
void point(Table& table, const QString& database, const QString& file, const QString& index = QString()) {
    table.setDatabaseName(database);
    table.setTableName(file);
    table.setIndexName(index);
}

// Reads through a Table of its own, so the result comes from the file and the cursor of the table
// under test stays put. Values come in the order of the default view, and a null reads as an empty
// string.
QStringList column(const QString& database, const QString& file, const QString& field) {
    Table t;
    point(t, database, file);
    t.open();
    QStringList values;
    for (int i = 0; i < t.recordCount(); ++i)
        values << t.valueAt(i, field).toString();
    return values;
}

// Runs one move and lets its exceptions out. The count of moved records is dropped here, so a test
// that needs it builds its own BatchMove.
void move(Table& source, Table& destination, BatchMode mode) {
    BatchMove batch;
    batch.setSource(&source);
    batch.setDestination(&destination);
    batch.setMode(mode);
    batch.execute();
}

// The child side of killedInTheMiddle: merges the floppy copy into the catalogue and empties it
// again, over and over, until it is killed.
int runChild() {
    // The child makes no TempCatalogue of its own: these names must lead to the files the parent
    // made, since the parent inspects them after the kill.
    Table catalogue, floppy;
    point(catalogue, store::kAlias, store::kCatalogueFile);
    point(floppy, store::kFloppyFolder, store::kFloppyFile);
    QTextStream out(stdout);
    // Qt::endl also flushes. Without that the word could stay in the buffer while the loop runs,
    // and the parent would wait in vain for output.
    out << "moving" << Qt::endl;
    for (;;) {
        // Emptying the table after each merge makes the next one append every record again, so a
        // kill can fall in a long insertion or in the emptying.
        move(floppy, catalogue, BatchMode::AppendUpdate);
        catalogue.emptyTable();
    }
}

} // namespace

// Each test builds its own TempCatalogue, so none depends on records left by another.
class TstBatchMove : public QObject {
    Q_OBJECT
private slots:
    void copyToFloppy();
    void failedCopyKeepsThePreviousCopy();
    void appendUpdateFromFloppy();
    void deleteMatchingKeys();
    void emptyTitleMatchedLikeAnyKey_data();
    void emptyTitleMatchedLikeAnyKey();
    void conversionProblemAborts();
    void killedInTheMiddle();
};

void TstBatchMove::copyToFloppy() {
    TempCatalogue cat;
    cat.addFilm({.title = "ZORRO", .kind = "WESTERN", .filesize = 700.0, .saw = true, .trama = "A plot"});
    cat.addFilm({.title = "ALIEN", .kind = "SCI-FI"});
    Table catalogue, floppy;
    // With the title index ALIEN comes before ZORRO, the reverse of the order they were added in,
    // so the copy's order shows which view was followed.
    point(catalogue, store::kAlias, store::kCatalogueFile, store::indexes::ByTitle);
    point(floppy, store::kFloppyFolder, store::kFloppyFile);
    catalogue.open();
    // Puts the cursor on ZORRO, away from the first record, so that a move which disturbed it
    // would be noticed.
    catalogue.last();
    move(catalogue, floppy, BatchMode::Copy);
    QVERIFY(catalogue.active());
    QCOMPARE(catalogue.value(Title).toString(), QStringLiteral("ZORRO")); // the current record is kept
    // The move opened the destination itself, so it closes it again, while the source, open
    // before, stays open.
    QVERIFY(!floppy.active());
    // The source's fields, no key, no index; records in the source view's order.
    QCOMPARE(Table::check(cat.floppyFile()), store::floppyDef());
    QCOMPARE(column(store::kFloppyFolder, store::kFloppyFile, Title), (QStringList{"ALIEN", "ZORRO"}));
    QCOMPARE(column(store::kFloppyFolder, store::kFloppyFile, Trama), (QStringList{"", "A plot"}));

    // A second copy replaces the first whole.
    catalogue.first();
    // Removes ALIEN, the first record by title, so the second copy must be the smaller one. Had it
    // been added to the old copy, ALIEN would still be there.
    catalogue.deleteRecord();
    move(catalogue, floppy, BatchMode::Copy);
    QCOMPARE(column(store::kFloppyFolder, store::kFloppyFile, Title), QStringList{"ZORRO"});
    QCOMPARE(QDir(cat.driveA()).entryList(QDir::Files | QDir::Hidden), QStringList{"Kovalt.DB"});

    // An empty catalogue gives an empty copy.
    catalogue.deleteRecord();
    move(catalogue, floppy, BatchMode::Copy);
    QCOMPARE(column(store::kFloppyFolder, store::kFloppyFile, Title), QStringList());
}

void TstBatchMove::failedCopyKeepsThePreviousCopy() {
    TempCatalogue cat;
    cat.insertRecords(10);
    Table catalogue, floppy;
    point(catalogue, store::kAlias, store::kCatalogueFile);
    point(floppy, store::kFloppyFolder, store::kFloppyFile);
    move(catalogue, floppy, BatchMode::Copy);
    QVERIFY(!catalogue.active()); // closed before, closed after
    // The catalogue now holds 15 records against 10 in the copy, so the count of 10 further down
    // can only come from the earlier copy.
    cat.insertRecords(5, 100);
    // Something in the way of the new table's temporary file makes the copy fail.
    const QString blocker =
        cat.driveA() + QStringLiteral("/.Kovalt.DB.%1.partial").arg(QCoreApplication::applicationPid());
    // A directory with something in it can be neither unlinked like a file nor removed as an empty
    // folder, so the blocker stays in the way.
    QVERIFY(QDir().mkpath(blocker + QStringLiteral("/inside")));
    QVERIFY_THROWS_EXCEPTION(EngineError, move(catalogue, floppy, BatchMode::Copy));
    // The source is closed again on the failure path too, as it was before the move.
    QVERIFY(!catalogue.active());
    QCOMPARE(column(store::kFloppyFolder, store::kFloppyFile, Title).size(), 10);
    Table::check(cat.floppyFile());
}

void TstBatchMove::appendUpdateFromFloppy() {
    TempCatalogue cat;
    cat.addFilm({.title = "MATRIX", .kind = "OLD"});
    cat.addFilm({.title = "ALIEN", .kind = "SCI-FI"});
    Table::create(cat.floppyFile(), store::floppyDef());
    {
        // The inner block destroys the writer before the move opens the same file.
        Table writer; // the floppy's folder by its path: writable
        point(writer, cat.driveA(), store::kFloppyFile);
        writer.open();
        // "matrix" meets the existing MATRIX, since keys match whatever their case, and updates
        // it. BRAZIL has no match and is appended, so 2 records become 3.
        for (const char* title : {"matrix", "BRAZIL"}) {
            writer.append();
            writer.setFieldText(Title, QString::fromLatin1(title));
            writer.setFieldText(Kind, QStringLiteral("NEW"));
            writer.post();
        }
    }
    Table catalogue, floppy;
    point(catalogue, store::kAlias, store::kCatalogueFile);
    point(floppy, store::kFloppyFolder, store::kFloppyFile);
    catalogue.open();
    // Leaves the cursor on the last record, so that recNo 0 after the move shows it was really
    // moved.
    catalogue.last();
    move(floppy, catalogue, BatchMode::AppendUpdate);
    QVERIFY(!floppy.active());
    QCOMPARE(catalogue.recordCount(), 3);
    QCOMPARE(catalogue.recNo(), 0); // the open destination moves to its first record
    // The update replaces the key's own text as well: MATRIX now reads "matrix".
    QCOMPARE(column(store::kAlias, store::kCatalogueFile, Title), (QStringList{"ALIEN", "BRAZIL", "matrix"}));
    QCOMPARE(column(store::kAlias, store::kCatalogueFile, Kind), (QStringList{"SCI-FI", "NEW", "NEW"}));
    // Moving again doubles nothing.
    move(floppy, catalogue, BatchMode::AppendUpdate);
    QCOMPARE(catalogue.recordCount(), 3);
}

// In this mode the source only supplies keys and the records vanish from the destination: the
// catalogue's "b" and "C" remove "B" and "C" from the exchange, and "A" stays.
void TstBatchMove::deleteMatchingKeys() {
    TempCatalogue cat;
    cat.addFilm({.title = "b"});
    cat.addFilm({.title = "C"});
    Table exchange, catalogue;
    point(exchange, store::kAlias, store::kExchangeFile);
    point(catalogue, store::kAlias, store::kCatalogueFile);
    exchange.open();
    for (const char* title : {"A", "B", "C"}) {
        exchange.append();
        exchange.setFieldText(Title, QString::fromLatin1(title));
        exchange.post();
    }
    BatchMove batch;
    batch.setSource(&catalogue);
    batch.setDestination(&exchange);
    batch.setMode(BatchMode::Delete);
    batch.execute();
    // Counts the records deleted, not the three the destination held.
    QCOMPARE(batch.movedCount(), 2);
    QCOMPARE(exchange.recordCount(), 1);
    QCOMPARE(exchange.value(Title).toString(), QStringLiteral("A"));
    QVERIFY(!catalogue.active());
}

void TstBatchMove::emptyTitleMatchedLikeAnyKey_data() {
    QTest::addColumn<bool>("titleWritten"); // false: a copy made before, whose empty title is null
    QTest::newRow("empty text") << true;
    QTest::newRow("never written") << false;
}

// Takes one record with an empty title through merge and delete. In SQL a null equals nothing, so
// a plain key comparison would miss it, append it anew in each round and never delete it.
void TstBatchMove::emptyTitleMatchedLikeAnyKey() {
    QFETCH(bool, titleWritten);
    TempCatalogue cat;
    Table::create(cat.floppyFile(), store::floppyDef());
    {
        Table writer;
        point(writer, cat.driveA(), store::kFloppyFile);
        writer.open();
        writer.append();
        if (titleWritten)
            writer.setFieldText(Title, QString());
        // Writing the kind gives the record some content even when its title is left alone.
        writer.setFieldText(Kind, QStringLiteral("NEW"));
        writer.post();
    }
    Table catalogue, floppy;
    point(catalogue, store::kAlias, store::kCatalogueFile);
    point(floppy, store::kFloppyFolder, store::kFloppyFile);
    // Restored three times: still one record with the empty title.
    for (int round = 0; round < 3; ++round)
        move(floppy, catalogue, BatchMode::AppendUpdate);
    QCOMPARE(cat.count(), 1);
    QCOMPARE(column(store::kAlias, store::kCatalogueFile, Kind), QStringList{"NEW"});

    // The exchange removes an owned empty title like any other.
    Table exchange;
    point(exchange, store::kAlias, store::kExchangeFile);
    move(floppy, exchange, BatchMode::AppendUpdate);
    // A list holding one empty string means one record with an empty title. The bare list at the
    // end means no records at all.
    QCOMPARE(column(store::kAlias, store::kExchangeFile, Title), QStringList{""});
    move(catalogue, exchange, BatchMode::Delete);
    QCOMPARE(column(store::kAlias, store::kExchangeFile, Title), QStringList{});
}

void TstBatchMove::conversionProblemAborts() {
    TempCatalogue cat;
    db::TableDef textual;
    // Size is declared as text here, while the catalogue takes it into a float field, so each
    // record needs a conversion on the way.
    textual.fields = {{Title, db::FieldType::String, 100},
                      {Kind, db::FieldType::String, 100},
                      {Lenght, db::FieldType::String, 8},
                      {QStringLiteral("Size"), db::FieldType::String, 20}};
    Table::create(cat.driveA() + QStringLiteral("/Text.DB"), textual);
    Table source;
    point(source, cat.driveA(), QStringLiteral("Text.DB"));
    source.open();
    // "1" converts and "x" does not, so a good record comes before the bad one. The count of 0 at
    // the end shows that it was taken back too.
    for (const char* size : {"1", "x", "3"}) {
        source.append();
        source.setFieldText(Title, QStringLiteral("FILM %1").arg(QLatin1String(size)));
        source.setFieldText(QStringLiteral("Size"), QString::fromLatin1(size));
        source.post();
    }
    Table catalogue;
    point(catalogue, store::kAlias, store::kCatalogueFile);
    // Caught by hand, because both the kind of the error and its message are checked.
    try {
        move(source, catalogue, BatchMode::AppendUpdate);
        QFAIL("a text moved into a float field");
    } catch (const EngineError& e) {
        QCOMPARE(e.kind(), EngineError::Kind::Conversion);
        QCOMPARE(e.message(), QStringLiteral("'x' is not a valid floating point value"));
    }
    QCOMPARE(cat.count(), 0); // the move is one transaction: nothing half done
    // The destination was closed before the move and is closed again after the error.
    QVERIFY(!catalogue.active());
}

// Starts this same program as a child, kills it at three different moments and checks the
// catalogue file after each. The file is kept between rounds, so a later child may start on a full
// catalogue and update records before it first empties them.
void TstBatchMove::killedInTheMiddle() {
    TempCatalogue cat;
    Table::create(cat.floppyFile(), store::floppyDef());
    TempCatalogue::insertRecordsInto(cat.floppyFile(), kChildRecords);
    for (int round = 0; round < 3; ++round) {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // main looks for this variable and runs the endless moves instead of the tests. Without it
        // the child would run the whole test again and start children of its own.
        env.insert(QStringLiteral("KOVALT_BATCH_CHILD"), QStringLiteral("1"));
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(child.waitForStarted());
        // The child's first output comes just before its first move, so the delay below does not
        // include the program's start.
        QVERIFY(child.waitForReadyRead(20000));
        // Waits of 300, 550 and 800 milliseconds make the kill fall at different points of the
        // loop.
        QTest::qWait(300 + 250 * round);
        child.kill();
        // The child must be gone before the file is checked, or it could still be writing to it.
        QVERIFY(child.waitForFinished(20000));
        // The table opens, passes the integrity check and holds all of a move or none of it.
        QCOMPARE(Table::check(cat.catalogueFile()), store::catalogueDef());
        const int count = cat.count();
        QVERIFY2(count == 0 || count == kChildRecords, qPrintable(QString::number(count)));
        Table catalogue;
        point(catalogue, store::kAlias, store::kCatalogueFile);
        catalogue.open();
        if (count > 0) {
            // The last record must be the last one inserted: 20000 padded to seven digits gives
            // "FILM 0020000".
            catalogue.last();
            QCOMPARE(catalogue.value(Title).toString(),
                     QStringLiteral("FILM %1").arg(kChildRecords, 7, 10, QLatin1Char('0')));
            QVERIFY(!catalogue.value(Id).isNull());
        }
    }
}

// A main of its own is needed because the program plays two parts. The variable is tested first,
// so the child never reaches the test runner.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsSet("KOVALT_BATCH_CHILD")) {
        QCoreApplication app(argc, argv);
        return runChild();
    }
    // The application object must exist before the tests run, since killedInTheMiddle asks it for
    // the path of this program.
    QCoreApplication app(argc, argv);
    TstBatchMove test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_batchmove.moc"
