// kovalt-admin run as the user runs it: configuration, create, check, show, reindex, refusals, usage
// errors.

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "platform/db/Table.h"
#include "store/CatalogueTables.h"
#include "support/FileDigest.h"
#include "support/TempCatalogue.h"

// Qt Test runs the slots in the order declared here, and that order matters: those going through
// admin() share one engine.ini in m_dir, so an alias or drive mapped by one is still mapped in the
// next. Slots that use adminOn() bring a TempCatalogue of their own and leave that file alone.
class TstAdmin : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void createThenCheck();
    void usageErrors_data();
    void usageErrors();
    void driveRefusesWhatIsNotAFolder_data();
    void driveRefusesWhatIsNotAFolder();
    void reindexBringsOlderIndexesUpToDate();
    void floppyCopyFoundInAnyCase();
    void interruptedFloppyCopyRefusedUntouched();
    void eraseEmptiesKeepingLayout();
    void eraseRefusals_data();
    void eraseRefusals();

private:
    // The two streams are kept apart so a test can require one of them to be empty.
    struct Result {
        int code;
        QString out;
        QString err;
    };
    Result admin(const QStringList& arguments, const QString& workingFolder = {});
    Result adminOn(const TempCatalogue& catalogue, const QStringList& arguments);
    QByteArray configurationBytes() const;
    QString m_program;
    // Lives as long as the test object, so the configuration and the tables made in it carry over
    // between slots.
    QTemporaryDir m_dir;
};

// Runs once before the other slots; if it fails, Qt Test runs none of them. The program is
// expected beside the test's own executable.
void TstAdmin::initTestCase() {
    m_program = QCoreApplication::applicationDirPath() + QStringLiteral("/kovalt-admin");
    QVERIFY2(QFileInfo(m_program).isExecutable(), "build the kovalt-admin target first");
    QVERIFY(m_dir.isValid());
}

// With no working folder given, the program inherits the test's current one. The configuration
// path is set in the child's environment only, so the test process keeps its own value.
TstAdmin::Result TstAdmin::admin(const QStringList& arguments, const QString& workingFolder) {
    QProcess process;
    if (!workingFolder.isEmpty())
        process.setWorkingDirectory(workingFolder);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KOVALT_ENGINE_CONFIG"), m_dir.filePath(QStringLiteral("engine.ini")));
    process.setProcessEnvironment(env);
    process.start(m_program, arguments);
    // QProcess buffers both streams, so they can be read in full once the program has ended.
    process.waitForFinished(30000);
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

// The engine configuration admin() runs on, empty while there is none.
QByteArray TstAdmin::configurationBytes() const {
    QFile file(m_dir.filePath(QStringLiteral("engine.ini")));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Run on a TempCatalogue's configuration; standard input is a pipe, as in a script.
TstAdmin::Result TstAdmin::adminOn(const TempCatalogue& catalogue, const QStringList& arguments) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KOVALT_ENGINE_CONFIG"), catalogue.configPath());
    process.setProcessEnvironment(env);
    process.start(m_program, arguments);
    // Gives the program end of input at once, so a question asked on standard input could not keep
    // it waiting for an answer.
    process.closeWriteChannel();
    process.waitForFinished(30000);
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

// Has to come before every other slot that maps the alias through admin(), because the first
// create must find none configured.
void TstAdmin::createThenCheck() {
    const QString folder = m_dir.filePath(QStringLiteral("catalogue"));
    Result r = admin({"create"});
    QCOMPARE(r.code, 1);
    QCOMPARE(r.err.trimmed(), QStringLiteral("Alias not configured: KOVALT"));
    // The test makes the drive's folder below but never this one, so the commands themselves must
    // create it before the tables can exist.
    QCOMPARE(admin({"alias", "KOVALT", folder}).code, 0);
    QVERIFY(QDir().mkpath(m_dir.filePath(QStringLiteral("A"))));
    QCOMPARE(admin({"drive", "A:", m_dir.filePath(QStringLiteral("A"))}).code, 0);
    r = admin({"create"});
    QCOMPARE(r.code, 0);
    QVERIFY(QFileInfo::exists(folder + QStringLiteral("/Kovalt.DB")));
    QVERIFY(QFileInfo::exists(folder + QStringLiteral("/Exchange.DB")));

    // Each expected line is looked for as a substring, so their order in the output is free, and a
    // missing one is named in the failure message. The number before a field is its position in
    // the table.
    r = admin({"check"});
    QCOMPARE(r.code, 0);
    for (const char* line :
         {"Kovalt.DB: integrity ok", "1 Title string(100)", "3 Lenght string(8)", "4 Filesize float",
          "11 Saw boolean", "12 Trama memo(240)", "14 Id string(7)", "primary key: Title", "tit (Title)",
          "gen (Kind,Title)", "att (Actors,Title)", "giu (Rate,Title)", "tim (Lenght,Title)", "Exchange.DB: integrity ok"})
        QVERIFY2(r.out.contains(QLatin1String(line)), line);

    r = admin({"show"});
    QVERIFY(r.out.contains(QStringLiteral("KOVALT -> ") + folder));
    QVERIFY(r.out.contains(QStringLiteral("A: -> ") + m_dir.filePath(QStringLiteral("A"))));

    // Existing tables are never overwritten.
    QFile table(folder + QStringLiteral("/Exchange.DB"));
    // A new QFileInfo is built for each reading, so the second time comes from the disk and not
    // from a cached value.
    const QDateTime before = QFileInfo(table).lastModified();
    r = admin({"create"});
    QCOMPARE(r.code, 1);
    QVERIFY(r.err.startsWith(QStringLiteral("Table already exists: ")));
    QCOMPARE(QFileInfo(table).lastModified(), before);

    // A damaged table fails the check.
    QVERIFY(table.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Exchange.DB stays damaged in m_dir after this slot, so a later check of the same folder
    // still complains about it.
    table.write("not a table");
    table.close();
    r = admin({"check"});
    QCOMPARE(r.code, 1);
    QVERIFY(r.err.contains(QStringLiteral("Exchange.DB")));
}

// Rows with help false expect exit code 2 and the usage on standard error.
void TstAdmin::usageErrors_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("help"); // asked for: the usage on standard output with exit 0
    QTest::newRow("nothing") << QStringList{} << false;
    QTest::newRow("unknown") << QStringList{"frobnicate"} << false;
    QTest::newRow("alias without folder") << QStringList{"alias", "KOVALT"} << false;
    // Two letters, so the argument is refused for its form before the folder could matter.
    QTest::newRow("drive not a letter") << QStringList{"drive", "AB", "/tmp"} << false;
    QTest::newRow("create with extra") << QStringList{"create", "now"} << false;
    // An option where a name or folder stands is not taken for a file to write.
    QTest::newRow("export to an option") << QStringList{"export", "--fast"} << false;
    QTest::newRow("alias to an option") << QStringList{"alias", "KOVALT", "--fast"} << false;
    QTest::newRow("backup to an option") << QStringList{"backup", "-x"} << false;
    QTest::newRow("restore from an option") << QStringList{"restore", "--all"} << false;
    QTest::newRow("exchange from an option") << QStringList{"exchange", "--all"} << false;
    // Help after a verb is the same usage as before one.
    QTest::newRow("export --help") << QStringList{"export", "--help"} << true;
    // Here --help stands where the folder belongs, as --fast does above, but it is answered as a
    // request for help and not as a wrong argument.
    QTest::newRow("alias --help") << QStringList{"alias", "KOVALT", "--help"} << true;
    QTest::newRow("drive -h") << QStringList{"drive", "A", "-h"} << true;
    QTest::newRow("backup --help") << QStringList{"backup", "--help"} << true;
    QTest::newRow("import --help") << QStringList{"import", "--help"} << true;
    // Help is honoured after another option too, not just directly after the verb.
    QTest::newRow("scan --help") << QStringList{"scan", "--dry-run", "--help"} << true;
    QTest::newRow("erase --help") << QStringList{"erase", "--help"} << true;
}

// The usage, and nothing written: no file in the working folder, the configuration as it was.
void TstAdmin::usageErrors() {
    QFETCH(QStringList, arguments);
    QFETCH(bool, help);
    // A fresh folder for each row: a program that took "--fast" for a file name would write it
    // here, where the listing below finds it.
    QTemporaryDir working;
    // May be empty when this slot runs alone; the comparison at the end then shows that no
    // configuration was created.
    const QByteArray configuration = configurationBytes();
    const Result r = admin(arguments, working.path());
    QCOMPARE(r.code, help ? 0 : 2);
    const QString& usage = help ? r.out : r.err;
    QVERIFY2(usage.startsWith(QStringLiteral("usage: kovalt-admin")), qPrintable(r.out + r.err));
    QCOMPARE(help ? r.err : r.out, QString());
    // Hidden entries are listed as well, so a file whose name begins with a dot would also be
    // noticed.
    QCOMPARE(QDir(working.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    QCOMPARE(configurationBytes(), configuration);
}

// The reasons are the system's own error texts. Only red.jpg is created by the test, so the second
// row names nothing that exists.
void TstAdmin::driveRefusesWhatIsNotAFolder_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason");
    QTest::newRow("a file") << "red.jpg" << "Not a directory";
    QTest::newRow("a missing folder") << "no such folder" << "No such file or directory";
    // The path leads through a regular file, which the system reports as not a directory rather
    // than as missing.
    QTest::newRow("a folder inside a file") << "red.jpg/A" << "Not a directory";
}

// Refused naming the path, as the window's folder chooser offers only folders; the configuration
// (drive A on its folder) stays byte for byte.
void TstAdmin::driveRefusesWhatIsNotAFolder() {
    QFETCH(QString, name);
    QFETCH(QString, reason);
    TempCatalogue cat;
    QFile file(cat.root() + QStringLiteral("/red.jpg"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("not a folder");
    file.close();
    QFile config(cat.configPath());
    QVERIFY(config.open(QIODevice::ReadOnly));
    const QByteArray before = config.readAll();
    config.close();
    const QString path = cat.root() + u'/' + name;
    const Result r = adminOn(cat, {"drive", "A", path});
    QCOMPARE(r.code, 1);
    QCOMPARE(r.out, QString());
    // The whole text is compared, final newline included, so any further message on standard error
    // fails the test.
    QCOMPARE(r.err, QStringLiteral("Cannot map drive A: to %1: %2\n").arg(path, reason));
    // Opened again by name, so the comparison also sees a file that was replaced rather than
    // rewritten in place.
    QVERIFY(config.open(QIODevice::ReadOnly));
    QCOMPARE(config.readAll(), before);
}

void TstAdmin::reindexBringsOlderIndexesUpToDate() {
    // A catalogue made when "gen", "att", "giu" and "tim" had one key field, with a film in it.
    const QString folder = m_dir.filePath(QStringLiteral("older"));
    QVERIFY(QDir().mkpath(folder));
    // Points the shared configuration at this folder; later slots that need the first catalogue
    // map the alias back themselves.
    QCOMPARE(admin({"alias", "KOVALT", folder}).code, 0);
    const QString file = folder + QStringLiteral("/Kovalt.DB");
    db::TableDef before = store::catalogueDef();
    // Keeps the first field of each index: gen (Kind,Title) becomes gen (Kind), while tit (Title)
    // is unchanged.
    for (db::IndexDef& index : before.indexes)
        index.fields = index.fields.mid(0, 1);
    db::Table::create(file, before);
    {
        // The table below is opened in this process, which must resolve the alias through the same
        // file as admin(). The block ends the cursor's life before the program works on the table.
        qputenv("KOVALT_ENGINE_CONFIG", m_dir.filePath(QStringLiteral("engine.ini")).toLocal8Bit());
        db::Table t;
        t.setDatabaseName(store::kAlias);
        t.setTableName(store::kCatalogueFile);
        t.open();
        t.append();
        t.setFieldText(store::field::Title, QStringLiteral("KEPT"));
        t.post();
    }

    Result r = admin({"reindex"});
    QCOMPARE(r.code, 0);
    QVERIFY2(r.out.contains(QStringLiteral("indexes rebuilt")), qPrintable(r.out));
    QVERIFY(r.out.contains(QStringLiteral("gen (Kind,Title)")));
    // The layout read back from the file must equal the current definition in full, not just
    // contain the index shown in the output.
    QCOMPARE(db::Table::check(file), store::catalogueDef());
    // A second run must find nothing left to rebuild and still succeed.
    r = admin({"reindex"});
    QCOMPARE(r.code, 0);
    QVERIFY(r.out.contains(QStringLiteral("indexes up to date")));
    QCOMPARE(db::Table::check(file), store::catalogueDef());
}

// The engine finds A:\Kovalt.DB whatever the case of its name on disk; so does the check.
void TstAdmin::floppyCopyFoundInAnyCase() {
    const QString a = m_dir.filePath(QStringLiteral("A"));
    QVERIFY(QDir().mkpath(a));
    // Differs from the name the store uses, Kovalt.DB, only in case, which matters on a
    // case-sensitive file system.
    const QString copy = a + QStringLiteral("/KOVALT.DB");
    db::Table::create(copy, store::floppyDef());
    TempCatalogue::insertRecordsInto(copy, 3);
    QCOMPARE(admin({"alias", "KOVALT", m_dir.filePath(QStringLiteral("catalogue"))}).code, 0);
    QCOMPARE(admin({"drive", "A:", a}).code, 0);
    // The result is ignored: the tables already exist after createThenCheck and are made here when
    // the slot runs alone.
    admin({"create"});
    const Result r = admin({"check"});
    // Only the copy's line is tested, with the spelling found on disk. The exit code also depends
    // on the catalogue folder, where Exchange.DB may still be the damaged one.
    QVERIFY2(r.out.contains(copy + QStringLiteral(": integrity ok")), qPrintable(r.out + r.err));
    // The next slot writes Kovalt.DB into the same folder, and two names differing only in case
    // would leave it open which one is found.
    QVERIFY(QFile::remove(copy));
}

// A copy killed while it was written keeps its journal. The check reads it without rolling the
// journal back (nothing on A: is written) and says the copy was interrupted.
void TstAdmin::interruptedFloppyCopyRefusedUntouched() {
    const QString a = m_dir.filePath(QStringLiteral("A"));
    QVERIFY(QDir().mkpath(a));
    const QString copy = a + QStringLiteral("/Kovalt.DB");
    db::Table::create(copy, store::floppyDef());
    TempCatalogue::insertRecordsInto(copy, 3);
    // SQLite looks for a rollback journal under the database's name with this suffix, so the name
    // has to match exactly.
    QFile journal(copy + QStringLiteral("-journal"));
    QVERIFY(journal.open(QIODevice::WriteOnly));
    // A rollback journal's header as SQLite writes it: its magic number first.
    journal.write(QByteArray("\xd9\xd5\x05\xf9\x20\xa1\x63\xd7", 8) + QByteArray(504, '\0'));
    // Closing flushes the 512 bytes to disk before the program looks at them.
    journal.close();
    // Taken after the records are in and before the program runs, so any difference later is the
    // program's doing.
    const QByteArray before = support::fileDigest(copy);
    QCOMPARE(admin({"alias", "KOVALT", m_dir.filePath(QStringLiteral("catalogue"))}).code, 0);
    QCOMPARE(admin({"drive", "A:", a}).code, 0);
    admin({"create"});
    const Result r = admin({"check"});
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.contains(QStringLiteral("The copy %1 was interrupted while it was written").arg(copy)),
             qPrintable(r.err));
    QCOMPARE(support::fileDigest(copy), before);
    // A rollback would normally end by deleting the journal, so its presence is further evidence
    // that none took place.
    QVERIFY(journal.exists());
    QVERIFY(QFile::remove(copy) && journal.remove());
}

// "Erase DB" for scripts: every record goes, the fields, key and indexes stay, other tables stay.
void TstAdmin::eraseEmptiesKeepingLayout() {
    TempCatalogue catalogue;
    catalogue.addFilm({.title = "ALIEN"});
    catalogue.addFilm({.title = "MATRIX"});
    catalogue.addFilm({.title = "ZORRO"});
    // The baseline for the comparison after the erase, which covers the whole output: fields, key,
    // indexes and the exchange table.
    const Result before = adminOn(catalogue, {"check"});
    QCOMPARE(before.code, 0);

    const Result r = adminOn(catalogue, {"erase", "--yes"});
    // Compared before the exit code, so a failure shows the program's own message.
    QCOMPARE(r.err, QString());
    QCOMPARE(r.code, 0);
    QCOMPARE(r.out.trimmed(), QStringLiteral("erased 3 records from ") + catalogue.catalogueFile());
    QCOMPARE(catalogue.count(), 0);
    const Result after = adminOn(catalogue, {"check"});
    QCOMPARE(after.code, 0);
    // Equal although three records are gone, so this also requires that the check prints nothing
    // that depends on the number of records.
    QCOMPARE(after.out, before.out);
    catalogue.addFilm({.title = "ALIEN"}); // still a catalogue the program writes to
    QCOMPARE(catalogue.count(), 1);
}

// Code 2 stands for a command that was not given properly, code 1 for a proper one that could not
// be carried out. The message is matched as a prefix, so the row for the open table can leave out
// the path.
void TstAdmin::eraseRefusals_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("holdCursor");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    // adminOn() connects standard input to a pipe, which is what makes this row apply even when
    // the tests are started from a terminal.
    QTest::newRow("no --yes without a terminal")
        << QStringList{"erase"} << false << 2 << "erase: standard input is not a terminal; give --yes";
    QTest::newRow("another process has the catalogue open")
        << QStringList{"erase", "--yes"} << true << 1 << "Table is in use by another program: ";
    QTest::newRow("unknown option") << QStringList{"erase", "--force"} << false << 2 << "usage: kovalt-admin";
}

void TstAdmin::eraseRefusals() {
    QFETCH(QStringList, arguments);
    QFETCH(bool, holdCursor);
    QFETCH(int, code);
    QFETCH(QString, message);
    TempCatalogue catalogue;
    catalogue.addFilm({.title = "ALIEN"});
    catalogue.addFilm({.title = "MATRIX"});
    // Taken once both films are posted and before any cursor is opened, so it describes the file
    // at rest.
    const QByteArray digest = support::fileDigest(catalogue.catalogueFile());
    // Declared outside the condition so that the cursor stays open while the program runs.
    db::Table open; // this test is the other process, as a running Kovalt would be
    if (holdCursor) {
        open.setDatabaseName(store::kAlias);
        open.setTableName(store::kCatalogueFile);
        open.open();
    }
    const Result r = adminOn(catalogue, arguments);
    QCOMPARE(r.code, code);
    QVERIFY2(r.err.startsWith(message), qPrintable(r.err));
    // Closed before the file is examined, so the count, the digest and the last command meet no
    // cursor of this process.
    open.close();
    QCOMPARE(catalogue.count(), 2);
    QCOMPARE(support::fileDigest(catalogue.catalogueFile()), digest);
    // Once the other process lets go, the same command goes through.
    if (holdCursor)
        QCOMPARE(adminOn(catalogue, arguments).code, 0);
}

// Creates a QCoreApplication without a GUI, so no display is needed; initTestCase relies on it to
// find the program's folder.
QTEST_GUILESS_MAIN(TstAdmin)
#include "tst_admin.moc"
