// Table files that are missing, damaged, not ours or crafted: a clear error naming the file, nothing
// created or changed in its place; a file from a drive letter is only read.

#include <QFile>
#include <QtTest>

#include "platform/db/Table.h"
#include "store/CatalogueTables.h"
#include "support/FileDigest.h"
#include "support/ReadEverything.h"
#include "support/TableFileTamper.h"
#include "support/TempCatalogue.h"

using db::EngineError;
using db::Table;

using support::fileDigest;
using support::tamper;

// Each test makes its own TempCatalogue, prepares or breaks a file beneath the engine (raw bytes,
// or SQL run through tamper and RawTableFile), then points a Table at it and checks both the
// engine's answer and the file left on disk. Where a file must stay untouched, its digest is taken
// after the last preparation step and compared once the engine is done. Refusals are expected as
// EngineError, and the tests that catch one also check that its message names the file.
class TstTableFiles : public QObject {
    Q_OBJECT
private slots:
    // Qt Test pairs this with refusedFloppyFiles by the _data suffix and runs the test once per
    // row, so the two names must change together.
    void refusedFloppyFiles_data();
    void refusedFloppyFiles();
    void damagedCatalogue();
    void checkRemovesOnlyStaleJournals();
    void floppyIsOnlyRead();
};

// Each kind selects a branch in refusedFloppyFiles. A row whose kind has no branch there gets an
// unaltered table, which opens and so ends in QFAIL. The message is only the expected beginning;
// the file's path is checked separately.
void TstTableFiles::refusedFloppyFiles_data() {
    QTest::addColumn<QString>("kind"); // how the file on the floppy is made
    QTest::addColumn<QString>("message");
    QTest::newRow("missing") << "missing"
                             << "Table does not exist: ";
    QTest::newRow("text file") << "text"
                               << "Not a table of this engine: ";
    QTest::newRow("foreign SQLite database") << "plain"
                                             << "Not a table of this engine: ";
    QTest::newRow("trigger added") << "trigger"
                                   << "Not a table of this engine: ";
    QTest::newRow("view added") << "view"
                                << "Not a table of this engine: ";
    QTest::newRow("column added behind the field list") << "column"
                                                        << "Not a table of this engine: ";
    QTest::newRow("field list claims another type") << "type"
                                                    << "Not a table of this engine: ";
    QTest::newRow("other format version") << "version"
                                          << "Not a table of this engine: ";
    // Anything SQLite would evaluate per row while the copy is read or checked.
    QTest::newRow("CHECK clause on the records") << "check"
                                                 << "Not a table of this engine: ";
    QTest::newRow("generated column") << "generated"
                                      << "Not a table of this engine: ";
    QTest::newRow("expression index") << "expression"
                                      << "Not a table of this engine: ";
    QTest::newRow("index the engine does not make") << "index"
                                                    << "Not a table of this engine: ";
    QTest::newRow("expression index on the metadata") << "metaindex"
                                                      << "Not a table of this engine: ";
    QTest::newRow("generated column in the metadata") << "metagenerated"
                                                      << "Not a table of this engine: ";
}

void TstTableFiles::refusedFloppyFiles() {
    QFETCH(QString, kind);
    QFETCH(QString, message);
    TempCatalogue cat;
    const QString file = cat.floppyFile();
    if (kind == QLatin1String("text")) {
        QFile text(file);
        QVERIFY(text.open(QIODevice::WriteOnly));
        // 25 bytes repeated 200 times give 5000, far more than SQLite's 100-byte header, so the
        // file cannot be refused merely for being too short.
        text.write(QByteArray("TITLE;KIND\nMATRIX;SCI-FI\n").repeated(200));
    } else if (kind == QLatin1String("plain")) {
        // A well-formed SQLite file that even has a table called records: neither the format nor
        // that name is enough to be accepted.
        tamper(file, "CREATE TABLE records(Title TEXT); INSERT INTO records VALUES('MATRIX');");
    } else if (kind != QLatin1String("missing")) {
        // The remaining kinds start from a genuine table with three records, so the one alteration
        // below is the only reason to refuse it.
        Table::create(file, store::floppyDef());
        TempCatalogue::insertRecordsInto(file, 3);
        // The writable_schema cases edit the stored CREATE text: "Id" TEXT) becomes "Id" TEXT, G
        // TEXT GENERATED ...). They rely on that exact ending; if the table's definition changes,
        // replace() finds nothing, the file stays genuine and the test fails because it opens. The
        // printf('%.*c', 1000, ...) expressions build a 1000-character string each time they are
        // evaluated.
        if (kind == QLatin1String("trigger"))
            tamper(file,
                   "CREATE TABLE log(x); CREATE TRIGGER t AFTER UPDATE ON records BEGIN INSERT INTO log "
                   "VALUES(1); END;");
        else if (kind == QLatin1String("view"))
            tamper(file, "CREATE VIEW v AS SELECT * FROM records;");
        else if (kind == QLatin1String("column"))
            tamper(file, "ALTER TABLE records ADD COLUMN Extra TEXT;");
        else if (kind == QLatin1String("type"))
            tamper(file, "UPDATE kovalt_fields SET type = 'float' WHERE name = 'Title';");
        else if (kind == QLatin1String("version"))
            tamper(file, "UPDATE kovalt_meta SET value = '99' WHERE key = 'version';");
        else if (kind == QLatin1String("check"))
            tamper(file, "PRAGMA writable_schema=ON; UPDATE sqlite_schema SET sql = replace(sql, '\"Id\" "
                         "TEXT)', '\"Id\" TEXT, CHECK(length(printf(''%.*c'', 1000, Title)) > 0))') "
                         "WHERE name = 'records';");
        else if (kind == QLatin1String("generated"))
            tamper(file, "PRAGMA writable_schema=ON; UPDATE sqlite_schema SET sql = replace(sql, '\"Id\" "
                         "TEXT)', '\"Id\" TEXT, G TEXT GENERATED ALWAYS AS (printf(''%.*c'', 1000, Title)) "
                         "VIRTUAL)') WHERE name = 'records';");
        else if (kind == QLatin1String("expression"))
            tamper(file, "CREATE INDEX slow ON records(length(printf('%.*c', 1000, Title)));");
        else if (kind == QLatin1String("index"))
            tamper(file, "CREATE INDEX ix_extra ON records(Kind);");
        else if (kind == QLatin1String("metaindex"))
            tamper(file, "CREATE INDEX slow ON kovalt_fields(length(printf('%.*c', 1000, name)));");
        else if (kind == QLatin1String("metagenerated"))
            tamper(file, "PRAGMA writable_schema=ON; UPDATE sqlite_schema SET sql = replace(sql, 'size "
                         "INTEGER NOT NULL)', 'size INTEGER NOT NULL, g GENERATED ALWAYS AS (1) VIRTUAL)') "
                         "WHERE name = 'kovalt_fields';");
    }
    // Taken after the tampering, so that a difference later can only come from the attempt to
    // open.
    const QByteArray before = fileDigest(file);
    Table floppy;
    floppy.setDatabaseName(store::kFloppyFolder);
    floppy.setTableName(store::kFloppyFile);
    try {
        floppy.open();
        QFAIL("the file was opened");
    } catch (const EngineError& e) {
        QVERIFY2(e.message().startsWith(message) && e.message().contains(file), qPrintable(e.message()));
    }
    QVERIFY(!floppy.active());
    QCOMPARE(fileDigest(file), before);
    // Both sides are false for "missing" and true for every other kind, so a refused open may
    // neither create the file nor delete it.
    QCOMPARE(QFileInfo::exists(file), kind != QLatin1String("missing"));
}

void TstTableFiles::damagedCatalogue() {
    TempCatalogue cat;
    cat.insertRecords(2000);
    // Overwrite pages in the middle of the file: records and index pages are damaged.
    QFile file(cat.catalogueFile());
    QVERIFY(file.open(QIODevice::ReadWrite));
    const qint64 size = file.size();
    // Above 64 KiB the middle lies past 32 KiB, so the 16 KiB written there end before the end of
    // the file: its length and its header stay as they were.
    QVERIFY(size > 64 * 1024);
    file.seek(size / 2);
    file.write(QByteArray(16 * 1024, '\xA5'));
    // Closing flushes the buffered bytes; without it the check could still read the undamaged
    // pages.
    file.close();
    try {
        Table::check(cat.catalogueFile());
        QFAIL("the integrity check passed");
    } catch (const EngineError& e) {
        QVERIFY2(e.message().startsWith(QLatin1String("Table is damaged: ") + cat.catalogueFile()),
                 qPrintable(e.message()));
    }
    // Opening and reading may fail, but only with an engine error.
    Table t;
    t.setDatabaseName(store::kAlias);
    t.setTableName(store::kCatalogueFile);
    try {
        // No QFAIL follows, because success is allowed too: whether the damage is noticed depends
        // on the pages read. Another type of exception is not caught here and fails the test.
        t.open();
        support::readEverything(t);
    } catch (const EngineError& e) {
        QVERIFY(e.message().contains(cat.catalogueFile()));
    }
}

// A writer killed right after making its journal leaves one with an empty header; the check of the
// catalogue removes it. A journal that a live writer holds stays, and its transaction commits.
void TstTableFiles::checkRemovesOnlyStaleJournals() {
    TempCatalogue cat;
    cat.insertRecords(50);
    // SQLite names its rollback journal after the database file with this suffix.
    const QString journal = cat.catalogueFile() + QStringLiteral("-journal");
    {
        // The inner block closes the file before the check looks at it.
        QFile stale(journal);
        QVERIFY(stale.open(QIODevice::WriteOnly));
        stale.write(QByteArray(4096, '\0'));
    }
    Table::check(cat.catalogueFile());
    QVERIFY(!QFileInfo::exists(journal));

    {
        support::RawTableFile writer(cat.catalogueFile());
        // BEGIN IMMEDIATE takes the write lock at once, and the update, left uncommitted, keeps
        // the journal in use. Readers are still admitted at this stage, so the check can run
        // beside it.
        writer.run("BEGIN IMMEDIATE; UPDATE records SET Kind = 'LIVE'");
        // Without a journal here, finding one after the check would prove nothing.
        QVERIFY(QFileInfo::exists(journal));
        Table::check(cat.catalogueFile());
        QVERIFY(QFileInfo::exists(journal));
        // Had the check disturbed the journal or the lock, the commit or the values read below
        // would show it.
        writer.run("COMMIT");
    }
    Table t;
    t.setDatabaseName(store::kAlias);
    t.setTableName(store::kCatalogueFile);
    t.open();
    QCOMPARE(t.recordCount(), 50);
    QCOMPARE(t.value(QStringLiteral("Kind")).toString(), QStringLiteral("LIVE"));
}

void TstTableFiles::floppyIsOnlyRead() {
    TempCatalogue cat;
    Table::create(cat.floppyFile(), store::floppyDef());
    TempCatalogue::insertRecordsInto(cat.floppyFile(), 5);
    const QByteArray before = fileDigest(cat.floppyFile());
    Table floppy;
    floppy.setDatabaseName(store::kFloppyFolder);
    floppy.setTableName(store::kFloppyFile);
    floppy.open();
    QCOMPARE(floppy.recordCount(), 5);
    QVERIFY(floppy.readOnly());
    QVERIFY_THROWS_EXCEPTION(EngineError, floppy.edit());
    QVERIFY_THROWS_EXCEPTION(EngineError, floppy.insert());
    floppy.close();
    // Tried on the closed table, since emptying must be refused even when no open, read-only table
    // is there to refuse it.
    QVERIFY_THROWS_EXCEPTION(EngineError, floppy.emptyTable());
    // Compared last, so it covers the open, the refused calls and the close together.
    QCOMPARE(fileDigest(cat.floppyFile()), before);
}

QTEST_GUILESS_MAIN(TstTableFiles)
#include "tst_tablefiles.moc"
