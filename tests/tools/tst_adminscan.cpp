// kovalt-admin scan as a script runs it: JSON Lines with every key a script reads, a dry run that
// writes nothing, the insert, a second run finding the films in the catalogue, a film that cannot be
// read, and the errors that insert nothing.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "platform/db/Table.h"
#include "store/CatalogueTables.h"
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

// The catalogue's record of `title`, field name -> value; empty when there is none.
QVariantMap recordOf(const QString& title) {
    db::Table t;
    t.setDatabaseName(store::kAlias);
    t.setTableName(store::kCatalogueFile);
    t.open();
    QVariantMap out;
    if (!t.findKey(title))
        return out;
    for (const db::FieldDef& field : t.fields())
        out.insert(field.name, t.value(field.name));
    return out;
}

// A field of the record titled `title`, read through a cursor.
QVariant stored(const QString& title, const QString& field) {
    db::Table table;
    table.setDatabaseName(store::kAlias);
    table.setTableName(store::kCatalogueFile);
    table.open();
    return table.findKey(title) ? table.value(field) : QVariant(QStringLiteral("<missing>"));
}

} // namespace

class TestAdminScan : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void jsonDryRunThenInsert();
    void textLinesAndSummary();
    void unreadableFilmSaysSo();
    void italian();
    void completeFillsOnlyEmptyFields();
    void errors_data();
    void errors();
    void controlCharactersInNames_data();
    void controlCharactersInNames();
    void coversOnlyForFilmsThatGoIn();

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
    const support::AdminResult dry = support::admin({"scan", "--disc", "dvd042a", "--dry-run", "--json", films});
    QCOMPARE(dry.code, 0);
    QCOMPARE(cat.count(), 0);
    const QList<QJsonObject> lines = jsonLines(dry.out);
    QCOMPARE(lines.size(), 4);
    const QJsonObject ran = lines[0], heat = lines[1], sample = lines[2];
    // One summary object ends the lines.
    const QJsonObject summary = lines[3]["summary"].toObject();
    QCOMPARE(summary["films"].toInt(), 2);
    QCOMPARE(summary["new"].toInt(), 2);
    QCOMPARE(summary["inCatalogue"].toInt(), 0);
    QCOMPARE(summary["leftOut"].toInt(), 1);
    QCOMPARE(summary["leftOutBy"].toObject(), QJsonObject({{"a sample", 1}}));
    QVERIFY(summary["dryRun"].toBool());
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
    const support::AdminResult again = support::admin({"scan", "--disc", "DVD042", "--json", films});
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
    const support::AdminResult r = support::admin({"scan", "--disc", "DVD1", films});
    QCOMPARE(r.code, 0);
    const QStringList lines = r.out.split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines[0], "in catalogue\tRAN\t2 parts\tname\t" + films + "/Ran.1985.cd1.mkv + " + films +
                           "/Ran.1985.cd2.mkv\t(already in the catalogue)");
    QCOMPARE(lines[1], "new\tHEAT\t1 part\tnfo\t" + films + "/Heat/Heat.1995.mp4");
    QCOMPARE(lines[2], "left out\t" + films + "/Heat/sample.mp4\t(a sample)");
    QCOMPARE(lines[3], QStringLiteral("2 films found: 1 inserted, 1 already in the catalogue, 0 repeated, 0 not "
                                      "readable; 1 file left out (1 a sample)"));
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
    QCOMPARE(lines[1], QStringLiteral("1 film found: 0 inserted, 0 already in the catalogue, 0 repeated, 1 not "
                                      "readable; 0 files left out"));
    QCOMPARE(cat.count(), 0);

    const support::AdminResult json = support::admin({"scan", "--json", "--dry-run", tree.path()});
    const QList<QJsonObject> films = jsonLines(json.out);
    QCOMPARE(films.size(), 2); // the film and the summary
    QCOMPARE(films[1]["summary"].toObject()["unreadable"].toInt(), 1);
    QCOMPARE(films[0]["status"].toString(), "not readable");
    QVERIFY(!films[0]["readable"].toBool());
    QVERIFY(!films[0]["inserted"].toBool());
    QCOMPARE(films[0]["why"].toString(), films[0]["notes"].toArray().first().toString());
}

// --lang it: the reasons, notes and summary in Italian; the status words and JSON keys stay for scripts.
void TestAdminScan::italian() {
    TempCatalogue cat;
    const QString films = m_tree.filePath("Films");
    const support::AdminResult r = support::admin({"scan", "--dry-run", "--lang", "it", films});
    QCOMPARE(r.code, 0);
    const QStringList lines = r.out.split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines[2], "left out\t" + films + "/Heat/sample.mp4\t(un campione)");
    QCOMPARE(lines[3], QStringLiteral("2 film trovati: 2 sarebbero nuovi, 0 già nel catalogo, 0 ripetuti, 0 illeggibili; "
                                      "1 file tralasciati (1 un campione)"));
    QCOMPARE(cat.count(), 0);
}

// --complete: a film the catalogue holds fills the empty Kind, Actors, Trama and Cover of its record;
// without it the record is left alone.
void TestAdminScan::completeFillsOnlyEmptyFields() {
    TempCatalogue cat;
    cat.addFilm({.title = "Heat", .actors = "Robert De Niro", .id = "OLD1"});
    const QString films = m_tree.filePath("Films");
    const support::AdminResult plain = support::admin({"scan", "--disc", "D1", "--json", films});
    QCOMPARE(plain.code, 0);
    QCOMPARE(jsonLines(plain.out)[1]["status"].toString(), "in catalogue");
    QCOMPARE(recordOf("HEAT").value("Kind").toString(), QString());

    const support::AdminResult dry = support::admin({"scan", "--dry-run", "--complete", films});
    QCOMPARE(dry.code, 0);
    const QStringList lines = dry.out.split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines[1], "can be completed\tHEAT\t1 part\tnfo\t" + films +
                           "/Heat/Heat.1995.mp4\t(in the catalogue, can be completed: kind, plot, cover)");
    QVERIFY2(lines.last().endsWith("; 1 could be completed"), qPrintable(lines.last()));
    QCOMPARE(recordOf("HEAT").value("Kind").toString(), QString());

    const support::AdminResult done = support::admin({"scan", "--disc", "D1", "--complete", "--json", films});
    QCOMPARE(done.code, 0);
    const QList<QJsonObject> objects = jsonLines(done.out);
    QCOMPARE(objects[1]["status"].toString(), "completed");
    QVERIFY(objects[1]["inserted"].toBool());
    QCOMPARE(objects.last()["summary"].toObject()["completed"].toInt(), 1);
    const QVariantMap heat = recordOf("HEAT");
    QCOMPARE(heat.value("Kind").toString(), "Crime");
    QCOMPARE(heat.value("Actors").toString(), "Robert De Niro"); // filled before: left as it was
    QCOMPARE(heat.value("Trama").toString(), "A thief and a cop.");
    QCOMPARE(heat.value("Cover").toString(), films + "/Heat/poster.jpg");
    QCOMPARE(heat.value("Id").toString(), "OLD1");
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
    QTest::newRow("a disc Id longer than the field")
        << QStringList{"scan", "--disc", "DISC-00012", films} << true << 1
        << "the disc Id DISC-00012 is longer than the 7 characters the Id field holds";
    QTest::newRow("no disc Id") << QStringList{"scan", films} << true << 1 << "scan needs --disc ID";
    QTest::newRow("an unknown language") << QStringList{"scan", "--lang", "fr", "--dry-run", films} << true << 2 << "usage:";
    QTest::newRow("a folder that is not there") << QStringList{"scan", "--dry-run", films, m_tree.filePath("Missing")} << true << 1
                                                << "not a folder: " + m_tree.filePath("Missing");
    QTest::newRow("no catalogue") << QStringList{"scan", "--disc", "D1", films} << false << 1 << "Kovalt.DB";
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

void TestAdminScan::controlCharactersInNames_data() {
    QTest::addColumn<QString>("name");     // the film's file name, without .mkv
    QTest::addColumn<QString>("nfoTitle"); // empty: no NFO
    QTest::addColumn<QString>("title");    // as stored
    QTest::addColumn<QString>("shown");    // the file name as the plain lines print it
    QTest::newRow("terminal title and clear screen")
        << "\x1b]0;owned\x07\x1b[2JHeat.1995" << "" << "]0;OWNED[2JHEAT" << "\\033]0;owned\\a\\033[2JHeat.1995";
    QTest::newRow("a line break") << "Ran\nFake line.1985" << "" << "RAN FAKE LINE" << "Ran\\nFake line.1985";
    QTest::newRow("C1 control") << QString::fromUtf8("Brazil\xc2\x9b" "2J.1985") << "" << "BRAZIL2J"
                                << "Brazil\\302\\2332J.1985";
    // XML takes no C0 control but a tab or a line end; the C1 ones are characters to it.
    QTest::newRow("from the NFO") << "Alien.1979" << QString::fromUtf8("Ali\xc2\x9b[31men\tDirector's Cut\r\n")
                                  << "ALI[31MEN DIRECTOR'S CUT" << "Alien.1979";
}

// Names and NFO titles with control characters: the record holds none (tabs and line ends become
// blanks), the plain lines show them escaped and stay one line per film, and JSON escapes them too.
void TestAdminScan::controlCharactersInNames() {
    QFETCH(QString, name);
    QFETCH(QString, nfoTitle);
    QFETCH(QString, title);
    QFETCH(QString, shown);
    TempCatalogue cat;
    QTemporaryDir tree;
    QVERIFY(QFile::copy(m_tree.filePath("Films/Ran.1985.cd1.mkv"), tree.filePath(name + ".mkv")));
    if (!nfoTitle.isEmpty()) {
        QFile nfo(tree.filePath(name + ".nfo"));
        QVERIFY(nfo.open(QIODevice::WriteOnly));
        nfo.write("<movie><title>" + nfoTitle.toUtf8() + "</title><plot>One\xc2\x9b[2J\nTwo</plot></movie>");
    }
    const support::AdminResult r = support::admin({"scan", "--disc", "D1", tree.path()});
    QCOMPARE(r.code, 0);
    const QStringList lines = r.out.split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines[0], "new\t" + title + "\t1 part\t" + (nfoTitle.isEmpty() ? "name" : "nfo") + "\t" + tree.path() +
                           "/" + shown + ".mkv");
    QVERIFY(!r.out.contains(QChar(0x1b)) && !r.out.contains(QChar(0x9b)) && !r.out.contains(QChar(0x07)));
    QCOMPARE(cat.count(), 1);
    QCOMPARE(stored(title, "Title").toString(), title);
    if (!nfoTitle.isEmpty())
        QCOMPARE(stored(title, "Trama").toString(), "One[2J\nTwo"); // its line ends kept

    const support::AdminResult json = support::admin({"scan", "--json", "--dry-run", tree.path()});
    QVERIFY(!json.out.contains(QChar(0x1b)) && !json.out.contains(QChar(0x9b)) && !json.out.contains(QChar(0x07)));
    const QList<QJsonObject> films = jsonLines(json.out);
    QCOMPARE(films.size(), 2); // the film and the summary
    QCOMPARE(films[0]["files"].toArray(), QJsonArray({tree.filePath(name + ".mkv")}));
}

// Covers are staged during the scan and take their names only for films that went in: a dry run or a
// scan whose films are all in the catalogue leaves the covers folder as it was; what a killed scan
// staged is put in place (its record is in) or removed (it is not) by the next scan and by check.
void TestAdminScan::coversOnlyForFilmsThatGoIn() {
    TempCatalogue cat;
    QTemporaryDir tree, data;
    qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
    const QString covers = data.filePath("kovalt/covers");
    const QString picture = tree.filePath("cover.jpg");
    fixtures::writeJpeg(picture);
    QVERIFY(QDir().mkpath(tree.filePath("Films")));
    QProcess ffmpeg;
    ffmpeg.start(m_ffmpeg, {"-loglevel", "error", "-y", "-i", m_tree.filePath("Films/Ran.1985.cd1.mkv"), "-attach", picture,
                            "-metadata:s:t:0", "mimetype=image/jpeg", "-c", "copy", tree.filePath("Films/Heat.1995.mkv")});
    QVERIFY(ffmpeg.waitForFinished() && ffmpeg.exitCode() == 0);
    const auto coverFiles = [&] { return QDir(covers).entryList(QDir::Files | QDir::Hidden | QDir::System); };

    QCOMPARE(support::admin({"scan", "--dry-run", tree.filePath("Films")}).code, 0);
    QCOMPARE(coverFiles(), QStringList());
    cat.addFilm({.title = "HEAT"});
    QCOMPARE(support::admin({"scan", "--disc", "D1", tree.filePath("Films")}).code, 0);
    QCOMPARE(coverFiles(), QStringList()); // nothing went in: no cover, nothing staged left
    QCOMPARE(support::admin({"erase", "--yes"}).code, 0);
    const support::AdminResult in = support::admin({"scan", "--disc", "D1", "--json", tree.filePath("Films")});
    QCOMPARE(in.code, 0);
    const QString cover = jsonLines(in.out).value(0)["record"].toObject()["Cover"].toString();
    QVERIFY2(cover.startsWith(covers + "/HEAT-"), qPrintable(cover));
    QCOMPARE(coverFiles(), QStringList{QFileInfo(cover).fileName()});

    // What killed scans left: a staged cover whose record is in (the kill came after the commit),
    // one whose record never went in, a half-written picture; and a cover no record names, which
    // stays (a backup being restored may name it).
    const QString name = QFileInfo(cover).fileName();
    QVERIFY(QFile::rename(cover, covers + "/." + name + ".999999999.1.staged"));
    QVERIFY(QFile::copy(covers + "/." + name + ".999999999.1.staged", covers + "/.RAN-0123456789.jpg.999999999.2.staged"));
    QVERIFY(QFile::copy(covers + "/." + name + ".999999999.1.staged", covers + "/.cover.999999999.3.partial"));
    QVERIFY(QFile::copy(covers + "/." + name + ".999999999.1.staged", covers + "/OLD-0123456789.jpg"));
    const support::AdminResult check = support::admin({"check"});
    QCOMPARE(check.code, 0);
    QVERIFY2(check.out.contains("covers left by interrupted scans: 1 put in place, 2 removed"), qPrintable(check.out));
    QCOMPARE(coverFiles(), (QStringList{"HEAT-" + name.mid(5), "OLD-0123456789.jpg"}));
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_data.path()));
}

QTEST_MAIN(TestAdminScan)
#include "tst_adminscan.moc"
