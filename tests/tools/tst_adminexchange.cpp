// kovalt-admin exchange run as a script runs it: friends' copies from several folders or the A folder,
// the number of wanted titles, and a folder without a readable copy leaving the list as it was.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QtTest>

#include "platform/db/Table.h"
#include "store/CatalogueTables.h"
#include "support/FriendCopy.h"
#include "support/TableFileTamper.h"
#include "support/TempCatalogue.h"

namespace {

struct Result {
    int code;
    QString out;
    QString err;
};

Result admin(const QStringList& arguments) {
    QProcess process;
    process.setProcessEnvironment(QProcessEnvironment::systemEnvironment()); // the test's configuration
    process.start(QCoreApplication::applicationDirPath() + QStringLiteral("/kovalt-admin"), arguments);
    process.waitForFinished(60000);
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

QStringList exchangeList() {
    db::Table list;
    list.setDatabaseName(store::kAlias);
    list.setTableName(store::kExchangeFile);
    list.open();
    QStringList titles;
    for (int i = 0; i < list.recordCount(); ++i)
        titles << list.valueAt(i, store::field::Title).toString();
    return titles;
}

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

class TestAdminExchange : public QObject {
    Q_OBJECT
private slots:
    void wantedTitlesFromSeveralFolders();
    void defaultsToTheAFolder();
    void unreadableFolderLeavesTheListAsItWas_data();
    void unreadableFolderLeavesTheListAsItWas();
};

void TestAdminExchange::wantedTitlesFromSeveralFolders() {
    TempCatalogue cat;
    for (const char* title : {"A", "B", "C"})
        cat.addFilm({.title = title});
    setExchangeList({"OLD"});
    const QString one = cat.root() + QStringLiteral("/one"), two = cat.root() + QStringLiteral("/two");
    QDir().mkpath(one);
    QDir().mkpath(two);
    writeFriendCopy({"B", "C", "D"}, one);
    writeFriendCopy({"D", "E", "a"}, two);
    const Result r = admin({"exchange", one, two});
    QCOMPARE(r.err, QString());
    QCOMPARE(r.code, 0);
    QCOMPARE(r.out, QStringLiteral("2\n"));
    QCOMPARE(exchangeList(), (QStringList{"D", "E"}));
    QCOMPARE(cat.count(), 3);
    // No scratch table is left behind.
    QCOMPARE(QDir(cat.catalogueFolder()).entryList(QDir::Files | QDir::Hidden),
             (QStringList{"Exchange.DB", "Kovalt.DB"}));
}

void TestAdminExchange::defaultsToTheAFolder() {
    TempCatalogue cat;
    cat.addFilm({.title = "B"});
    writeFriendCopy({"A", "B"});
    const Result r = admin({"exchange"});
    QCOMPARE(r.code, 0);
    QCOMPARE(r.out, QStringLiteral("1\n"));
    QCOMPARE(exchangeList(), QStringList{"A"});
}

void TestAdminExchange::unreadableFolderLeavesTheListAsItWas_data() {
    QTest::addColumn<QString>("damage");
    QTest::newRow("no copy in the folder") << "none";
    QTest::newRow("folder does not exist") << "nofolder";
    QTest::newRow("not a table") << "garbage";
    QTest::newRow("size that is not a number") << "size abc";
    QTest::newRow("saw that is not true or false") << "saw yes";
}

void TestAdminExchange::unreadableFolderLeavesTheListAsItWas() {
    QFETCH(QString, damage);
    TempCatalogue cat;
    cat.addFilm({.title = "A"});
    setExchangeList({"KEEP ME", "ME TOO"});
    const QString good = cat.root() + QStringLiteral("/good"), bad = cat.root() + QStringLiteral("/bad");
    QDir().mkpath(good);
    writeFriendCopy({"X", "Y"}, good);
    if (damage != "nofolder")
        QDir().mkpath(bad);
    if (damage.startsWith("s")) {
        writeFriendCopy({"X", "Y"}, bad);
        support::tamper(bad + QStringLiteral("/Kovalt.DB"), damage == "size abc"
                                                                 ? QStringLiteral("UPDATE records SET Filesize = 'abc' WHERE Title = 'Y';")
                                                                 : QStringLiteral("UPDATE records SET Saw = 'yes' WHERE Title = 'Y';"));
    }
    if (damage == "garbage") {
        QFile f(bad + QStringLiteral("/Kovalt.DB"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(2048, 'z'));
    }
    const Result r = admin({"exchange", good, bad});
    QCOMPARE(r.code, 1);
    QCOMPARE(r.out, QString());
    QVERIFY2(r.err.startsWith(QStringLiteral("No readable catalogue copy in ") + bad), qPrintable(r.err));
    if (damage.startsWith("s")) // the title and the field are named
        QVERIFY2(r.err.contains(QStringLiteral(": Title \"Y\": ") + (damage == "size abc" ? "Filesize 'abc'" : "Saw 'yes'")),
                 qPrintable(r.err));
    QCOMPARE(exchangeList(), (QStringList{"KEEP ME", "ME TOO"}));
    QCOMPARE(QDir(cat.catalogueFolder()).entryList(QDir::Files | QDir::Hidden),
             (QStringList{"Exchange.DB", "Kovalt.DB"}));
}

QTEST_MAIN(TestAdminExchange)
#include "tst_adminexchange.moc"
