// kovalt-admin exchange run as a script runs it: friends' copies from several folders or the A folder,
// the number of wanted titles, and a folder without a readable copy leaving the list as it was.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QtTest>

#include "platform/db/Table.h"
#include "store/CatalogueTables.h"
#include "support/AdminRun.h"
#include "support/FriendCopy.h"
#include "support/SmallDisk.h"
#include "support/TableFileTamper.h"
#include "support/TempCatalogue.h"

namespace {

using Result = support::AdminResult;
using support::admin;

// Runs the exchange command against a temporary catalogue and checks its exit code, both output
// streams, the exchange list and the files left in the catalogue folder. Each test builds its
// TempCatalogue, puts friends' copies in place and, where the list must be seen to survive or be
// replaced, fills it before the command starts. The list is read back from the table itself, so a
// right count on standard output cannot hide a wrong list. The last test also runs backup and
// check.
QStringList exchangeList() {
    return TempCatalogue::titles(store::kExchangeFile);
}

// Appends to whatever the table holds and clears nothing, so a test calls it once on a fresh
// catalogue. The table is local and is destroyed on return, before the caller starts the command.
void setExchangeList(const QStringList& titles) {
    db::Table list;
    list.setDatabaseName(store::kAlias);
    list.setTableName(store::kExchangeFile);
    list.open();
    for (const QString& title : titles) {
        list.append();
        list.setFieldText(store::field::Title, title);
        list.post();
    }
}

} // namespace

// Qt Test runs the private slots in declared order, and one ending in _data supplies the rows for
// the slot of the same name.
class TestAdminExchange : public QObject {
    Q_OBJECT
private slots:
    void wantedTitlesFromSeveralFolders();
    void defaultsToTheAFolder();
    void unreadableFolderLeavesTheListAsItWas_data();
    void unreadableFolderLeavesTheListAsItWas();
    void fullDiskLeavesTheListAsItWas();
    void scratchOfKilledExchangesIsRemoved_data();
    void scratchOfKilledExchangesIsRemoved();
};

void TestAdminExchange::wantedTitlesFromSeveralFolders() {
    TempCatalogue cat;
    for (const char* title : {"A", "B", "C"})
        cat.addFilm({.title = title});
    // OLD is in neither friend's copy, so its absence afterwards shows that a successful run
    // replaces the list instead of adding to it.
    setExchangeList({"OLD"});
    const QString one = cat.root() + QStringLiteral("/one"), two = cat.root() + QStringLiteral("/two");
    QDir().mkpath(one);
    QDir().mkpath(two);
    writeFriendCopy({"B", "C", "D"}, one);
    // D is in both copies and must be listed once; "a" differs from the catalogue's A only in case
    // and must not count as wanted. B, C, D and D, E, a less A, B, C leaves D and E, hence the 2
    // printed.
    writeFriendCopy({"D", "E", "a"}, two);
    const Result r = admin({"exchange", one, two});
    QCOMPARE(r.err, QString());
    QCOMPARE(r.code, 0);
    QCOMPARE(r.out, QStringLiteral("2\n"));
    QCOMPARE(exchangeList(), (QStringList{"D", "E"}));
    // The friends' films must not get into the catalogue itself.
    QCOMPARE(cat.count(), 3);
    // No scratch table is left behind.
    QCOMPARE(QDir(cat.catalogueFolder()).entryList(QDir::Files | QDir::Hidden),
             (QStringList{"Exchange.DB", "Kovalt.DB"}));
}

void TestAdminExchange::defaultsToTheAFolder() {
    TempCatalogue cat;
    cat.addFilm({.title = "B"});
    // No folder is passed here or to the command, so both must settle on the same default. B is
    // already held, which leaves A alone.
    writeFriendCopy({"A", "B"});
    const Result r = admin({"exchange"});
    QCOMPARE(r.code, 0);
    QCOMPARE(r.out, QStringLiteral("1\n"));
    QCOMPARE(exchangeList(), QStringList{"A"});
}

void TestAdminExchange::unreadableFolderLeavesTheListAsItWas_data() {
    // The test branches on these words: one that begins with "s" gets a well-formed copy with one
    // value altered, so a new kind of damage must not begin with that letter by chance.
    QTest::addColumn<QString>("damage");
    QTest::newRow("no copy in the folder") << "none";
    QTest::newRow("folder does not exist") << "nofolder";
    QTest::newRow("not a table") << "garbage";
    // The window refuses it as not a catalogue copy; so does the command.
    QTest::newRow("the exchange table copied as a catalogue") << "exchange table";
    QTest::newRow("size that is not a number") << "size abc";
    QTest::newRow("saw that is not true or false") << "saw yes";
}

void TestAdminExchange::unreadableFolderLeavesTheListAsItWas() {
    QFETCH(QString, damage);
    TempCatalogue cat;
    cat.addFilm({.title = "A"});
    setExchangeList({"KEEP ME", "ME TOO"});
    // The good folder is named first on the command line: its X and Y must not reach the list when
    // the second folder fails.
    const QString good = cat.root() + QStringLiteral("/good"), bad = cat.root() + QStringLiteral("/bad");
    QDir().mkpath(good);
    writeFriendCopy({"X", "Y"}, good);
    if (damage != "nofolder")
        QDir().mkpath(bad);
    if (damage.startsWith("s")) {
        writeFriendCopy({"X", "Y"}, bad);
        // Only Y is altered and X stays valid, so one bad value is enough to have the whole copy
        // refused.
        support::tamper(bad + QStringLiteral("/Kovalt.DB"), damage == "size abc"
                                                                 ? QStringLiteral("UPDATE records SET Filesize = 'abc' WHERE Title = 'Y';")
                                                                 : QStringLiteral("UPDATE records SET Saw = 'yes' WHERE Title = 'Y';"));
    }
    if (damage == "exchange table")
        QVERIFY(QFile::copy(cat.exchangeFile(), bad + QStringLiteral("/Kovalt.DB")));
    if (damage == "garbage") {
        QFile f(bad + QStringLiteral("/Kovalt.DB"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(2048, 'z'));
    }
    const Result r = admin({"exchange", good, bad});
    QCOMPARE(r.code, 1);
    QCOMPARE(r.out, QString());
    // The message must name the bad folder, not the good one given beside it.
    QVERIFY2(r.err.startsWith(QStringLiteral("No readable catalogue copy in ") + bad), qPrintable(r.err));
    if (damage.startsWith("s")) // the title and the field are named
        QVERIFY2(r.err.contains(QStringLiteral(": Title \"Y\": ") + (damage == "size abc" ? "Filesize 'abc'" : "Saw 'yes'")),
                 qPrintable(r.err));
    QCOMPARE(exchangeList(), (QStringList{"KEEP ME", "ME TOO"}));
    // Scratch names begin with a dot, so without the Hidden filter a leftover would go unnoticed.
    QCOMPARE(QDir(cat.catalogueFolder()).entryList(QDir::Files | QDir::Hidden),
             (QStringList{"Exchange.DB", "Kovalt.DB"}));
}

// A disk that fills while the list is gathered: the list stays as it was, the message says the disk
// is full (not that the copy is unreadable), and no scratch file is left.
void TestAdminExchange::fullDiskLeavesTheListAsItWas() {
    TempCatalogue cat;
    cat.addFilm({.title = "A"});
    setExchangeList({"KEEP ME", "ME TOO"});
    const QString friendFolder = cat.root() + QStringLiteral("/friend");
    QDir().mkpath(friendFolder);
    db::Table::create(friendFolder + QStringLiteral("/Kovalt.DB"), store::floppyDef());
    // The wanted titles must outgrow the space left below: 48 KiB is 49152 bytes, under 10 bytes
    // for each of 5000 records.
    TempCatalogue::insertRecordsInto(friendFolder + QStringLiteral("/Kovalt.DB"), 5000);

    // Mounting a disk over the catalogue folder hides the files in it, so both tables are read
    // into memory first and written back once the mount is up.
    QByteArray catalogue, list;
    for (auto [file, bytes] : {std::pair{cat.catalogueFile(), &catalogue}, std::pair{cat.exchangeFile(), &list}}) {
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        *bytes = f.readAll();
    }
    support::SmallDisk disk(cat.catalogueFolder(), 1024 * 1024);
    if (!disk.isMounted())
        QSKIP("a small tmpfs cannot be mounted here (needs root)");
    for (auto [file, bytes] : {std::pair{cat.catalogueFile(), &catalogue}, std::pair{cat.exchangeFile(), &list}}) {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(*bytes);
    }
    // Filling comes after the tables are back, so the 48 KiB is what remains for the command's own
    // writing.
    disk.fillLeaving(48 * 1024);

    const Result r = admin({"exchange", friendFolder});
    QCOMPARE(r.code, 1);
    QCOMPARE(r.out, QString());
    QVERIFY2(r.err.startsWith(QStringLiteral("The disk is full; the exchange list is as it was: ")), qPrintable(r.err));
    QVERIFY2(r.err.contains(QStringLiteral("No space left on device")), qPrintable(r.err));
    QCOMPARE(exchangeList(), (QStringList{"KEEP ME", "ME TOO"}));
    QStringList present = QDir(cat.catalogueFolder()).entryList(QDir::Files | QDir::Hidden);
    // This sort is case-sensitive, which puts the capitals before "filler", the file that takes up
    // the disk.
    present.sort();
    QCOMPARE(present, (QStringList{"Exchange.DB", "Kovalt.DB", "filler"}));
}

void TestAdminExchange::scratchOfKilledExchangesIsRemoved_data() {
    QTest::addColumn<QStringList>("command");
    QTest::newRow("exchange") << QStringList{"exchange"};
    QTest::newRow("backup") << QStringList{"backup"};
    QTest::newRow("check") << QStringList{"check"};
}

void TestAdminExchange::scratchOfKilledExchangesIsRemoved() {
    QFETCH(QStringList, command);
    TempCatalogue cat;
    cat.addFilm({.title = "B"});
    // The exchange row names no folder and so needs a copy in the default one.
    writeFriendCopy({"A", "B"});
    const QDir folder(cat.catalogueFolder());
    // 999999999 is past any process number; process 1 always runs.
    const QStringList abandoned{".exchange.999999999.partial", ".exchange.999999999.partial-journal",
                                ".exchange.999999998.partial"};
    // A scratch file whose process still runs may be in use and must stay, as must a file that is
    // not scratch at all.
    const QStringList kept{".exchange.1.partial", "notes.txt"};
    for (const QString& name : abandoned + kept) {
        QFile file(folder.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(4096, 'x'));
    }
    const Result r = admin(command);
    QCOMPARE(r.err, QString());
    QCOMPARE(r.code, 0);
    QStringList expected = kept + QStringList{"Exchange.DB", "Kovalt.DB"};
    expected.sort();
    QStringList present = folder.entryList(QDir::Files | QDir::Hidden | QDir::System);
    present.sort();
    QCOMPARE(present, expected);
}

QTEST_MAIN(TestAdminExchange)
#include "tst_adminexchange.moc"
