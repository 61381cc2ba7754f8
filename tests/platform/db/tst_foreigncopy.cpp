// A copy on A: as a friend's program or a killed one may leave it: only the forms the engine
// writes are read, reading changes nothing on A:, values are cut to their fields, a check stops
// when its time is spent, and a backup clears what killed backups left.

#include <QDir>
#include <QFile>
#include <QtTest>

#include "platform/db/BatchMove.h"
#include "platform/db/Sqlite.h"
#include "platform/db/Table.h"
#include "store/CatalogueTables.h"
#include "store/FloppyCopy.h"
#include "support/ErrorOf.h"
#include "support/FileDigest.h"
#include "support/ReadEverything.h"
#include "support/TableFileTamper.h"
#include "support/TempCatalogue.h"

using db::EngineError;
using db::Table;

using support::errorOf;
using support::folderDigest;
using support::tamper;

namespace {

void openFloppy(Table& floppy) {
    floppy.setDatabaseName(store::kFloppyFolder);
    floppy.setTableName(store::kFloppyFile);
    floppy.open();
}

db::TableDef withVideoformat(int size) {
    db::TableDef def = store::floppyDef();
    def.fields[def.fieldIndex(store::field::Videoformat)].size = size;
    return def;
}

// The catalogue table of the fixture, named and left closed.
void nameCatalogue(Table& catalogue) {
    catalogue.setDatabaseName(store::kAlias);
    catalogue.setTableName(store::kCatalogueFile);
}

} // namespace

class TstForeignCopy : public QObject {
    Q_OBJECT
private slots:
    void bothVideoformatWidthsAccepted_data();
    void bothVideoformatWidthsAccepted();
    void checkStopsWhenItsTimeIsSpent();
    void readingChangesNothingOnA_data();
    void readingChangesNothingOnA();
    void interruptedCopyIsRefused();
    void backupClearsWhatKilledBackupsLeft();
    void longValuesAreCutOnRead();
    void memoOver16MbIsDamage();
    void damagedMemoStopsOnlyItsRecord();
    void copyShrinkingWhileReadIsAnError();
    void valuesOfAnotherTypeRefuseTheCopy_data();
    void valuesOfAnotherTypeRefuseTheCopy();
    void nulInATextIsRefused_data();
    void nulInATextIsRefused();
    void longMemoIsCutOnWrite();
    void backupRefusesACopyRestoreWouldRefuse_data();
    void backupRefusesACopyRestoreWouldRefuse();
};

void TstForeignCopy::bothVideoformatWidthsAccepted_data() {
    QTest::addColumn<int>("videoformat");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("7 characters, written before the widening") << 7 << true;
    QTest::newRow("11 characters") << 11 << true;
    QTest::newRow("any other width") << 12 << false;
}

void TstForeignCopy::bothVideoformatWidthsAccepted() {
    QFETCH(int, videoformat);
    QFETCH(bool, accepted);
    TempCatalogue cat;
    Table::create(cat.floppyFile(), withVideoformat(videoformat));
    TempCatalogue::insertRecordsInto(cat.floppyFile(), 3);
    const QString error =
        errorOf([&] { QCOMPARE(Table::checkForeign(cat.floppyFile(), store::floppyDefs()).fields.size(), 14); });
    QCOMPARE(error.isEmpty(), accepted);
    if (!accepted)
        QVERIFY2(error.startsWith("Not a table of this engine: " + cat.floppyFile()), qPrintable(error));

    Table floppy;
    floppy.setAcceptedDefinitions(store::floppyDefs());
    QCOMPARE(errorOf([&] { openFloppy(floppy); }).isEmpty(), accepted);
}

void TstForeignCopy::checkStopsWhenItsTimeIsSpent() {
    TempCatalogue cat;
    Table::create(cat.floppyFile(), store::floppyDef());
    TempCatalogue::insertRecordsInto(cat.floppyFile(), 2000);
    const QString error = errorOf([&] { Table::checkForeign(cat.floppyFile(), {}, 0); });
    QCOMPARE(error, "Reading " + cat.floppyFile() + " was stopped: it took longer than the time allowed");
    QCOMPARE(Table::checkForeign(cat.floppyFile()), store::floppyDef()); // within the usual budget
}

// A write-ahead-log copy would get a -shm file and, read-write, a checkpoint; a cleanly closed one
// with a left-over empty journal would get it deleted.
void TstForeignCopy::readingChangesNothingOnA_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("write-ahead log mode") << "wal";
    QTest::newRow("finished journal left empty") << "emptyjournal";
    QTest::newRow("plain copy") << "plain";
}

void TstForeignCopy::readingChangesNothingOnA() {
    QFETCH(QString, kind);
    TempCatalogue cat;
    Table::create(cat.floppyFile(), store::floppyDef());
    TempCatalogue::insertRecordsInto(cat.floppyFile(), 20);
    if (kind == "wal")
        tamper(cat.floppyFile(), "PRAGMA journal_mode=WAL;");
    if (kind == "emptyjournal") {
        QFile journal(cat.floppyFile() + "-journal");
        QVERIFY(journal.open(QIODevice::WriteOnly));
    }
    const auto before = folderDigest(cat.driveA());
    QCOMPARE(Table::checkForeign(cat.floppyFile(), store::floppyDefs()), store::floppyDef());
    {
        Table floppy;
        openFloppy(floppy);
        QCOMPARE(floppy.recordCount(), 20);
        floppy.last();
        QCOMPARE(floppy.value(store::field::Title).toString(), QStringLiteral("FILM 0000020"));
    }
    QCOMPARE(folderDigest(cat.driveA()), before);
}

void TstForeignCopy::interruptedCopyIsRefused() {
    TempCatalogue cat;
    cat.insertRecords(500);
    // Copy the catalogue and its journal in the middle of a write, as a killed copy leaves them.
    {
        support::RawTableFile raw(cat.catalogueFile());
        raw.run("PRAGMA cache_size=2; BEGIN; UPDATE records SET Kind = 'CHANGED';");
        QVERIFY(QFile::copy(cat.catalogueFile(), cat.floppyFile()));
        QVERIFY(QFile::copy(cat.catalogueFile() + "-journal", cat.floppyFile() + "-journal"));
        raw.run("ROLLBACK;");
    }

    const auto before = folderDigest(cat.driveA());
    const QString expected = "The copy " + cat.floppyFile() + " was interrupted while it was written";
    QVERIFY2(errorOf([&] { Table::checkForeign(cat.floppyFile()); }).startsWith(expected),
             qPrintable(errorOf([&] { Table::checkForeign(cat.floppyFile()); })));
    Table floppy;
    QVERIFY(errorOf([&] { openFloppy(floppy); }).startsWith(expected));
    QCOMPARE(folderDigest(cat.driveA()), before); // the journal is not rolled back onto A:
}

void TstForeignCopy::backupClearsWhatKilledBackupsLeft() {
    TempCatalogue cat;
    cat.insertRecords(10);
    const QDir a(cat.driveA());
    // 999999999 is past any process number; process 1 always runs.
    const QStringList abandoned{".Kovalt.DB.999999999.partial", ".Kovalt.DB.999999999.partial-journal",
                                ".Kovalt.DB.999999998.partial"};
    const QStringList kept{".Kovalt.DB.1.partial", ".Exchange.DB.999999999.partial", "notes.txt"};
    for (const QString& name : abandoned + kept) {
        QFile file(a.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(4096, 'x'));
    }
    Table catalogue;
    nameCatalogue(catalogue);
    QCOMPARE(store::backupCatalogue(catalogue, store::kFloppyFolder), 10);
    QStringList expected = kept + QStringList{store::kFloppyFile};
    expected.sort();
    QStringList present = a.entryList(QDir::Files | QDir::Hidden | QDir::System);
    present.sort();
    QCOMPARE(present, expected);
    QCOMPARE(Table::checkForeign(cat.floppyFile()), store::floppyDef());
}

void TstForeignCopy::longValuesAreCutOnRead() {
    TempCatalogue cat;
    Table::create(cat.floppyFile(), store::floppyDef());
    TempCatalogue::insertRecordsInto(cat.floppyFile(), 2);
    tamper(cat.floppyFile(), "UPDATE records SET Title = 'LONG' || printf('%.*c', 1000000, 'X'), "
                             "Id = '12345678901', Trama = printf('%.*c', 100000, 'p') WHERE Id = '0000001';");
    Table floppy;
    openFloppy(floppy);
    QCOMPARE(floppy.value(store::field::Title).toString(), "LONG" + QString(96, u'X'));
    QCOMPARE(floppy.value(store::field::Id).toString(), QStringLiteral("1234567"));
    QCOMPARE(floppy.value(store::field::Trama).toString().size(), 100000); // a memo takes any length
    floppy.next();
    QCOMPARE(floppy.value(store::field::Id).toString(), QStringLiteral("0000002"));
}

void TstForeignCopy::memoOver16MbIsDamage() {
    TempCatalogue cat;
    Table::create(cat.floppyFile(), store::floppyDef());
    TempCatalogue::insertRecordsInto(cat.floppyFile(), 1);
    tamper(cat.floppyFile(),
           QStringLiteral("UPDATE records SET Trama = printf('%.*c', %1, 'p');").arg(db::sql::kMaxForeignMemo + 1));
    Table floppy;
    const QString error = errorOf([&] { openFloppy(floppy); });
    QVERIFY2(error.startsWith("Table is damaged: " + cat.floppyFile()), qPrintable(error));
    QVERIFY(!floppy.active());
}

// A damaged record is reported when the cursor reaches it, not when a record before it is read.
void TstForeignCopy::damagedMemoStopsOnlyItsRecord() {
    TempCatalogue cat;
    Table::create(cat.floppyFile(), store::floppyDef());
    TempCatalogue::insertRecordsInto(cat.floppyFile(), 3);
    tamper(cat.floppyFile(), QStringLiteral("UPDATE records SET Trama = printf('%.*c', %1, 'p') WHERE rowid = 3;")
                                 .arg(db::sql::kMaxForeignMemo + 1));
    Table floppy;
    openFloppy(floppy);
    QCOMPARE(floppy.value(store::field::Trama).toString(), QStringLiteral("Plot of film 1"));
    floppy.next();
    QCOMPARE(floppy.value(store::field::Trama).toString(), QStringLiteral("Plot of film 2"));
    const QString error = errorOf([&] { floppy.next(); });
    QVERIFY2(error.startsWith("Table is damaged: " + cat.floppyFile()), qPrintable(error));
}

// A copy on a medium can shrink under the reader (the medium pulled, a friend's program writing):
// a memory-mapped read would end the program with SIGBUS; an unmapped one reads short and fails.
void TstForeignCopy::copyShrinkingWhileReadIsAnError() {
    TempCatalogue cat;
    Table::create(cat.floppyFile(), store::floppyDef());
    TempCatalogue::insertRecordsInto(cat.floppyFile(), 3000);
    Table floppy;
    openFloppy(floppy);
    QCOMPARE(floppy.recordCount(), 3000);
    floppy.last();
    QVERIFY(QFile::resize(cat.floppyFile(), QFileInfo(cat.floppyFile()).size() / 4));
    const QString error = errorOf([&] { support::readEverything(floppy); });
    // Pages read before may still answer from the reader's cache; what cannot be read is an error.
    QVERIFY2(error.isEmpty() || error.contains(cat.floppyFile()), qPrintable(error));
    const QString checked = errorOf([&] { Table::checkForeign(cat.floppyFile(), store::floppyDefs()); });
    QVERIFY2(checked.contains(cat.floppyFile()), qPrintable(checked));
}

void TstForeignCopy::valuesOfAnotherTypeRefuseTheCopy_data() {
    QTest::addColumn<QString>("change"); // SQL run on the copy's second record
    QTest::addColumn<QString>("reason"); // after "Cannot read FILE: "
    QTest::newRow("size as text") << "Filesize = 'abc'" << "Title \"FILM 0000002\": Filesize 'abc' is not a number";
    QTest::newRow("size as binary data") << "Filesize = x'01'" << "Title \"FILM 0000002\": Filesize is binary data, not a value";
    QTest::newRow("saw maybe") << "Saw = 'maybe'" << "Title \"FILM 0000002\": Saw 'maybe' is not true or false";
    QTest::newRow("saw yes") << "Saw = 'yes'" << "Title \"FILM 0000002\": Saw 'yes' is not true or false";
    QTest::newRow("saw 2") << "Saw = 2" << "Title \"FILM 0000002\": Saw '2' is not true or false";
    QTest::newRow("title as binary data") << "Title = CAST('FILM' AS BLOB)" << "record 2: Title is binary data, not text";
    QTest::newRow("kind as binary data") << "Kind = x'4b'" << "Title \"FILM 0000002\": Kind is binary data, not text";
}

// SQLite keeps any value in any column: a value of another type is refused, never read as 0 or false,
// by a cursor and by the batch move, whichever fields it moves.
void TstForeignCopy::valuesOfAnotherTypeRefuseTheCopy() {
    QFETCH(QString, change);
    QFETCH(QString, reason);
    TempCatalogue cat;
    Table::create(cat.floppyFile(), store::floppyDef());
    TempCatalogue::insertRecordsInto(cat.floppyFile(), 3);
    tamper(cat.floppyFile(), QStringLiteral("UPDATE records SET %1 WHERE rowid = 2;").arg(change));
    const QString expected = QStringLiteral("Cannot read %1: %2").arg(cat.floppyFile(), reason);

    Table floppy;
    floppy.setAcceptedDefinitions(store::floppyDefs());
    openFloppy(floppy);
    QCOMPARE(errorOf([&] { floppy.next(); }), expected);

    Table catalogue;
    nameCatalogue(catalogue);
    QCOMPARE(errorOf([&] { store::restoreCatalogue(catalogue, store::kFloppyFolder); }), expected);
    QCOMPARE(cat.count(), 0);

    // The exchange moves the title only, and still refuses the copy.
    Table copy, list;
    copy.setDatabaseName(store::kFloppyFolder);
    copy.setTableName(store::kFloppyFile);
    copy.setReadOnly(true);
    list.setDatabaseName(store::kAlias);
    list.setTableName(store::kExchangeFile);
    db::BatchMove load;
    load.setSource(&copy);
    load.setDestination(&list);
    load.setMode(db::BatchMode::AppendUpdate);
    QCOMPARE(errorOf([&] { load.execute(); }), expected);
    list.open();
    QCOMPARE(list.recordCount(), 0);
}

void TstForeignCopy::nulInATextIsRefused_data() {
    QTest::addColumn<QString>("field");
    QTest::newRow("title") << store::field::Title;
    QTest::newRow("plot") << store::field::Trama;
}

// A NUL is refused where a text is written, and a copy holding one is refused whole: read by length,
// "Nul\0Title" is not taken for "Nul".
void TstForeignCopy::nulInATextIsRefused() {
    QFETCH(QString, field);
    TempCatalogue cat;
    Table catalogue;
    nameCatalogue(catalogue);
    catalogue.open();
    catalogue.append();
    QCOMPARE(errorOf([&] { catalogue.setFieldText(field, QStringLiteral("Nul") + QChar(0) + QStringLiteral("Title")); }),
             field + QStringLiteral(" holds a NUL character"));
    catalogue.cancel();
    catalogue.close();

    Table::create(cat.floppyFile(), store::floppyDef());
    TempCatalogue::insertRecordsInto(cat.floppyFile(), 3);
    tamper(cat.floppyFile(), QStringLiteral("UPDATE records SET %1 = 'Nul' || char(0) || 'Title' WHERE rowid = 2;")
                                 .arg(field));
    const QString name = field == store::field::Title ? QStringLiteral("record 2") : QStringLiteral("Title \"FILM 0000002\"");
    QCOMPARE(errorOf([&] { store::restoreCatalogue(catalogue, store::kFloppyFolder); }),
             QStringLiteral("Cannot read %1: %2: %3 holds a NUL character").arg(cat.floppyFile(), name, field));
    QCOMPARE(cat.count(), 0);
}

// The editor's memo takes what a restore takes: a longer plot is cut, never half of a character.
void TstForeignCopy::longMemoIsCutOnWrite() {
    TempCatalogue cat;
    Table catalogue;
    nameCatalogue(catalogue);
    catalogue.open();
    catalogue.append();
    catalogue.setFieldText(store::field::Title, QStringLiteral("LONG"));
    catalogue.setFieldText(store::field::Trama, QString(db::sql::kMaxForeignMemo - 1, u'p') + QStringLiteral("\U0001F600tail"));
    catalogue.post();
    QCOMPARE(catalogue.value(store::field::Trama).toString().size(), db::sql::kMaxForeignMemo - 1);
    QCOMPARE(store::backupCatalogue(catalogue, store::kFloppyFolder), 1);
    QCOMPARE(store::restoreCatalogue(catalogue, store::kFloppyFolder), 1);
}

void TstForeignCopy::backupRefusesACopyRestoreWouldRefuse_data() {
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("reason");
    QTest::newRow("NUL in a kind") << "Kind = 'A' || char(0) || 'B'" << "Title \"FILM 0000002\": Kind holds a NUL character";
    QTest::newRow("plot longer than a restore takes")
        << QStringLiteral("Trama = printf('%.*c', %1, 'p')").arg(db::sql::kMaxForeignMemo + 1)
        << QStringLiteral("Title \"FILM 0000002\": memo Trama is longer than %1 characters").arg(db::sql::kMaxForeignMemo);
}

// A catalogue written before these checks may hold what no restore reads: the backup says so and
// keeps the former copy.
void TstForeignCopy::backupRefusesACopyRestoreWouldRefuse() {
    QFETCH(QString, change);
    QFETCH(QString, reason);
    TempCatalogue cat;
    cat.insertRecords(3);
    Table catalogue;
    nameCatalogue(catalogue);
    QCOMPARE(store::backupCatalogue(catalogue, store::kFloppyFolder), 3);
    const auto before = folderDigest(cat.driveA());
    tamper(cat.catalogueFile(), QStringLiteral("UPDATE records SET %1 WHERE Title = 'FILM 0000002';").arg(change));
    QCOMPARE(errorOf([&] { store::backupCatalogue(catalogue, store::kFloppyFolder); }),
             QStringLiteral("Cannot copy %1: %2").arg(cat.catalogueFile(), reason));
    QCOMPARE(folderDigest(cat.driveA()), before);
}

QTEST_GUILESS_MAIN(TstForeignCopy)
#include "tst_foreigncopy.moc"
