// kovalt-admin scan as a script runs it: JSON Lines with every key a script reads, a dry run that
// writes nothing, the insert, a second run finding the films in the catalogue, a film that cannot be
// read, and the errors that insert nothing.
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include "support/AdminRun.h"
#include "support/FilmWriter.h"
#include "support/JpegFixtures.h"
#include "support/RequiredTool.h"
#include "support/TempCatalogue.h"

namespace {

QList<QJsonObject> jsonLines(const QString& out) {
    QList<QJsonObject> objects;
    for (const QString& line : out.split(u'\n', Qt::SkipEmptyParts)) {
        QJsonParseError error{};
        const QJsonDocument doc = QJsonDocument::fromJson(line.toUtf8(), &error);
        if (error.error != QJsonParseError::NoError || !doc.isObject())
            return {};
        objects << doc.object();
    }
    return objects;
}

} // namespace

class TestAdminScan : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void jsonDryRunThenInsert();
    void textLinesAndSummary();
    void unreadableFilmSaysSo();
    void errors_data();
    void errors();

private:
    QString m_ffmpeg;
    QTemporaryDir m_tree;  // Films/: two parts, a film with its NFO and poster, a sample
    QTemporaryDir m_data;  // XDG_DATA_HOME of the runs
};

void TestAdminScan::initTestCase() {
    KOVALT_REQUIRE_TOOL(tool, "ffmpeg", "ffmpeg");
    m_ffmpeg = tool;
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_data.path()));
    const QString films = m_tree.filePath("Films");
    QDir().mkpath(films + "/Heat");
    FilmWriter writer;
    writer.seconds = 1;
    QString error;
    QVERIFY2(writer.write(m_ffmpeg, films + "/Ran.1985.cd1.mkv", &error), qPrintable(error));
    QVERIFY(QFile::copy(films + "/Ran.1985.cd1.mkv", films + "/Ran.1985.cd2.mkv"));
    QVERIFY2(writer.write(m_ffmpeg, films + "/Heat/Heat.1995.mp4", &error), qPrintable(error));
    QVERIFY(QFile::copy(films + "/Heat/Heat.1995.mp4", films + "/Heat/sample.mp4"));
    QFile nfo(films + "/Heat/Heat.1995.nfo");
    QVERIFY(nfo.open(QIODevice::WriteOnly));
    nfo.write("<movie><title>Heat</title><genre>Crime</genre><actor><name>Al Pacino</name></actor>"
              "<plot>A thief and a cop.</plot><playcount>3</playcount></movie>");
    nfo.close();
    fixtures::writeJpeg(films + "/Heat/poster.jpg");
}

void TestAdminScan::jsonDryRunThenInsert() {
    TempCatalogue cat;
    const QString films = m_tree.filePath("Films");
    const support::AdminResult dry = support::admin({"scan", "--disc", "dvd042abc", "--dry-run", "--json", films});
    QCOMPARE(dry.code, 0);
    QCOMPARE(cat.count(), 0);
    const QList<QJsonObject> lines = jsonLines(dry.out);
    QCOMPARE(lines.size(), 3);
    const QJsonObject ran = lines[0], heat = lines[1], sample = lines[2];
    QCOMPARE(ran["title"].toString(), "RAN");
    QCOMPARE(ran["files"].toArray(), QJsonArray({films + "/Ran.1985.cd1.mkv", films + "/Ran.1985.cd2.mkv"}));
    QCOMPARE(ran["parts"].toInt(), 2);
    QCOMPARE(ran["titleFrom"].toString(), "name");
    QCOMPARE(ran["status"].toString(), "new");
    QCOMPARE(ran["why"].toString(), "");
    const QJsonObject record = heat["record"].toObject();
    QCOMPARE(heat["titleFrom"].toString(), "nfo");
    QCOMPARE(record["Title"].toString(), "HEAT");
    QCOMPARE(record["Id"].toString(), "DVD042A");
    QCOMPARE(record["Ncd"].toString(), "1");
    QCOMPARE(record["Vcodec"].toString(), "H264");
    QCOMPARE(record["Videoformat"].toString(), "320x240");
    QCOMPARE(record["Kind"].toString(), "Crime");
    QCOMPARE(record["Actors"].toString(), "Al Pacino");
    QCOMPARE(record["Trama"].toString(), "A thief and a cop.");
    QCOMPARE(record["Saw"].toString(), "true");
    QCOMPARE(record["Cover"].toString(), films + "/Heat/poster.jpg");
    QVERIFY(!record.contains("Rate"));
    QCOMPARE(sample["status"].toString(), "left out");
    QCOMPARE(sample["why"].toString(), "a sample");
    QCOMPARE(sample["files"].toArray(), QJsonArray({films + "/Heat/sample.mp4"}));

    const support::AdminResult insert = support::admin({"scan", "--disc", "DVD042", "--json", films});
    QCOMPARE(insert.code, 0);
    QCOMPARE(cat.count(), 2);
    for (const QJsonObject& film : jsonLines(insert.out).mid(0, 2))
        QVERIFY(film["inserted"].toBool());
    // Again: both are in the catalogue now, nothing more goes in.
    const support::AdminResult again = support::admin({"scan", "--json", films});
    QCOMPARE(again.code, 0);
    const QList<QJsonObject> second = jsonLines(again.out);
    QCOMPARE(second[0]["status"].toString(), "in catalogue");
    QCOMPARE(second[1]["status"].toString(), "in catalogue");
    QCOMPARE(second[1]["why"].toString(), "already in the catalogue");
    QCOMPARE(cat.count(), 2);
}

void TestAdminScan::textLinesAndSummary() {
    TempCatalogue cat;
    cat.addFilm({.title = "Ran"});
    const QString films = m_tree.filePath("Films");
    const support::AdminResult r = support::admin({"scan", films});
    QCOMPARE(r.code, 0);
    const QStringList lines = r.out.split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines[0], "in catalogue\tRAN\t2 parts\tname\t" + films + "/Ran.1985.cd1.mkv + " + films +
                           "/Ran.1985.cd2.mkv\t(already in the catalogue)");
    QCOMPARE(lines[1], "new\tHEAT\t1 part\tnfo\t" + films + "/Heat/Heat.1995.mp4");
    QCOMPARE(lines[2], "left out\t" + films + "/Heat/sample.mp4\t(a sample)");
    QCOMPARE(lines[3], QStringLiteral("2 films found: 1 inserted, 1 already in the catalogue, 0 repeated, 0 not "
                                      "readable; 1 files left out (1 a sample)"));
    QCOMPARE(cat.count(), 2);
}

// A film whose file cannot be read is "not readable", never "new": its reason said once, nothing
// inserted, in the lines and in JSON.
void TestAdminScan::unreadableFilmSaysSo() {
    TempCatalogue cat;
    QTemporaryDir tree;
    QFile broken(tree.filePath("Broken.Download.2020.mkv"));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write(QByteArray(3000, 'x'));
    broken.close();

    const support::AdminResult text = support::admin({"scan", "--disc", "dvd1", tree.path()});
    QCOMPARE(text.code, 0);
    const QStringList lines = text.out.split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 2);
    QVERIFY2(lines[0].startsWith("not readable\tBROKEN DOWNLOAD\t1 part\tname\t" + broken.fileName() + "\t("),
             qPrintable(lines[0]));
    QVERIFY2(lines[0].contains("This file is no film"), qPrintable(lines[0]));
    QCOMPARE(lines[1], QStringLiteral("1 films found: 0 inserted, 0 already in the catalogue, 0 repeated, 1 not "
                                      "readable; 0 files left out"));
    QCOMPARE(cat.count(), 0);

    const support::AdminResult json = support::admin({"scan", "--json", "--dry-run", tree.path()});
    const QList<QJsonObject> films = jsonLines(json.out);
    QCOMPARE(films.size(), 1);
    QCOMPARE(films[0]["status"].toString(), "not readable");
    QVERIFY(!films[0]["readable"].toBool());
    QVERIFY(!films[0]["inserted"].toBool());
    QCOMPARE(films[0]["why"].toString(), films[0]["notes"].toArray().first().toString());
}

void TestAdminScan::errors_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("withCatalogue");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("error");
    const QString films = m_tree.filePath("Films");
    QTest::newRow("no folder") << QStringList{"scan"} << true << 2 << "usage:";
    QTest::newRow("an unknown option") << QStringList{"scan", "--fast", films} << true << 2 << "usage:";
    QTest::newRow("--disc without its value") << QStringList{"scan", films, "--disc"} << true << 2 << "usage:";
    QTest::newRow("a folder that is not there") << QStringList{"scan", films, m_tree.filePath("Missing")} << true << 1
                                                << "not a folder: " + m_tree.filePath("Missing");
    QTest::newRow("no catalogue") << QStringList{"scan", films} << false << 1 << "Kovalt.DB";
}

void TestAdminScan::errors() {
    QFETCH(QStringList, arguments);
    QFETCH(bool, withCatalogue);
    QFETCH(int, code);
    QFETCH(QString, error);
    TempCatalogue cat;
    if (!withCatalogue)
        QVERIFY(QFile::remove(cat.catalogueFile()));
    const support::AdminResult r = support::admin(arguments);
    QCOMPARE(r.code, code);
    QVERIFY2(r.err.contains(error), qPrintable(r.err));
    QVERIFY(r.out.isEmpty());
    if (withCatalogue)
        QCOMPARE(cat.count(), 0);
}

QTEST_MAIN(TestAdminScan)
#include "tst_adminscan.moc"
