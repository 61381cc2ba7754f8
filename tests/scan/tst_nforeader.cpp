// The NFO reader: Kodi's <movie> fields, the encodings NFO files come in, and the files that try to
// cost more than a look (huge, entity declarations, malformed, a pipe in a file's place).
#include "scan/NfoReader.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

class TestNfoReader : public QObject {
    Q_OBJECT
private slots:
    void fields_data();
    void fields();
    void faults_data();
    void faults();
    void notXml_data();
    void notXml();
    void faultSaysWhereAndWhat();
    void hugeFileReadOnlyToTheLimit();
    void pipeIsRefusedWithoutWaiting();
};

namespace {

QByteArray movie(const QByteArray& inside) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<movie>\n" + inside + "\n</movie>\n";
}

} // namespace

void TestNfoReader::fields_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("actor");
    QTest::addColumn<QString>("plot");
    QTest::addColumn<bool>("saw");
    QTest::newRow("every field") << movie("<title>Heat</title><genre>Crime</genre><genre>Drama</genre>"
                                          "<actor><name>Al Pacino</name><role>Hanna</role></actor>"
                                          "<actor><name>Robert De Niro</name></actor>"
                                          "<plot>A thief and a cop.</plot><outline>Short.</outline>"
                                          "<playcount>2</playcount>")
                                 << "Heat" << "Crime" << "Al Pacino" << "A thief and a cop." << true;
    QTest::newRow("outline when no plot") << movie("<title>Ran</title><outline>A king divides.</outline>")
                                          << "Ran" << "" << "" << "A king divides." << false;
    QTest::newRow("outline when the plot is empty") << movie("<plot/><outline>O</outline>") << "" << "" << "" << "O"
                                                    << false;
    QTest::newRow("watched true") << movie("<watched>true</watched><playcount>0</playcount>") << "" << "" << ""
                                  << "" << true;
    QTest::newRow("playcount 0, not watched") << movie("<watched>false</watched><playcount>0</playcount>") << ""
                                              << "" << "" << "" << false;
    QTest::newRow("fields of a set are not the film's")
        << movie("<set><title>Collection</title></set><fileinfo><genre>x</genre></fileinfo><title>Alien</title>")
        << "Alien" << "" << "" << "" << false;
    QTest::newRow("predefined entities and character references")
        << movie("<title>Tom &amp; Jerry &lt;3 &#233;&#x41;</title>") << "Tom & Jerry <3 éA" << "" << ""
        << "" << false;
    QTest::newRow("Latin-1 declared") << QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><movie><title>Am\xe9lie</title>"
                                                    "<plot>\x93Quoted\x94</plot></movie>")
                                      << "Amélie" << "" << "" << "\u201cQuoted\u201d" << false;
    QTest::newRow("Latin-1 undeclared") << QByteArray("<movie><title>Pi\xf1""a</title></movie>") << "Piña" << ""
                                        << "" << "" << false;
    QTest::newRow("UTF-8 with a byte order mark") << QByteArray("\xEF\xBB\xBF<movie><title>Caf\xc3\xa9</title></movie>")
                                                  << "Café" << "" << "" << "" << false;
    QTest::newRow("what came before a fault is kept")
        << QByteArray("<movie><title>Heat</title><genre>Crime</genre><plot>AT&T</plot></movie>") << "Heat"
        << "Crime" << "" << "" << false;
}

void TestNfoReader::fields() {
    QFETCH(QByteArray, bytes);
    const scan::NfoFacts facts = scan::parseNfo(bytes);
    QTEST(facts.title, "title");
    QTEST(facts.kind, "kind");
    QTEST(facts.actor, "actor");
    QTEST(facts.plot, "plot");
    QTEST(facts.saw, "saw");
}

void TestNfoReader::faults_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("fault");
    QTest::addColumn<bool>("entities");
    // A "billion laughs": each entity ten of the one before. Expanded it would be gigabytes.
    QByteArray laughs = "<?xml version=\"1.0\"?>\n<!DOCTYPE movie [\n<!ENTITY l0 \"ha\">\n";
    for (int i = 1; i < 10; ++i) {
        laughs += "<!ENTITY l" + QByteArray::number(i) + " \"";
        for (int j = 0; j < 10; ++j)
            laughs += "&l" + QByteArray::number(i - 1) + ";";
        laughs += "\">\n";
    }
    laughs += "]>\n<movie><title>Laugh &l9;</title></movie>";
    QTest::newRow("entity declarations never expanded") << laughs << "Laugh" << false << true;
    QTest::newRow("an external entity never read")
        << QByteArray("<!DOCTYPE movie [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><movie><title>A&x;B</title></movie>")
        << "AB" << false << true;
    QTest::newRow("an undeclared entity dropped") << QByteArray("<movie><title>A&nbsp;B</title></movie>") << "AB"
                                                  << false << true;
    QTest::newRow("not closed") << QByteArray("<movie><title>Heat</title><plot>unfinished") << "Heat" << true << false;
    QTest::newRow("mismatched tags") << QByteArray("<movie><title>Heat</genre></movie>") << "" << true << false;
    QTest::newRow("a scene NFO of plain text") << QByteArray("  ___  Heat.1995.DVDRip  ___\n Released by GRP\n") << ""
                                               << true << false;
    QTest::newRow("another root element") << QByteArray("<tvshow><title>Lost</title></tvshow>") << "" << true << false;
    QTest::newRow("empty") << QByteArray() << "" << true << false;
    QTest::newRow("binary") << QByteArray("\x00\x01\x02\xff\xfe<movie>", 9) << "" << true << false;
}

// A document that is no XML says what it holds instead, not what the XML reader expected.
void TestNfoReader::notXml_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("form");
    const int link = int(scan::NfoFacts::Form::OnlyLink), other = int(scan::NfoFacts::Form::NotFilm),
              xml = int(scan::NfoFacts::Form::Xml);
    QTest::newRow("a link alone") << QByteArray("https://www.imdb.com/title/tt0113277/\n") << link;
    QTest::newRow("two links") << QByteArray("\r\nhttp://www.imdb.com/title/tt0113277/\r\nwww.example.org/heat\r\n") << link;
    QTest::newRow("an IMDb id alone") << QByteArray("tt0113277") << link;
    QTest::newRow("scene art and a link")
        << QByteArray("\xdb\xdb\xb2\xb1 GRP \xb1\xb2\xdb\xdb\r\n  Heat (1995)\r\n  https://www.imdb.com/title/tt0113277/\r\n")
        << other;
    QTest::newRow("empty") << QByteArray() << other;
    QTest::newRow("a movie document") << QByteArray("\n <movie><title>Heat</title></movie>") << xml;
}

void TestNfoReader::notXml() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, form);
    const scan::NfoFacts facts = scan::parseNfo(bytes);
    QCOMPARE(int(facts.form), form);
    QCOMPARE(facts.fault.isEmpty(), form == int(scan::NfoFacts::Form::Xml));
    QVERIFY(facts.title.isEmpty() || form == int(scan::NfoFacts::Form::Xml));
}

void TestNfoReader::faults() {
    QFETCH(QByteArray, bytes);
    const scan::NfoFacts facts = scan::parseNfo(bytes);
    QTEST(facts.title, "title");
    QTEST(!facts.fault.isEmpty(), "fault");
    QTEST(facts.entitiesDropped, "entities");
}

// A control character XML does not allow is named, with where it stands.
void TestNfoReader::faultSaysWhereAndWhat() {
    const scan::NfoFacts facts = scan::parseNfo("<movie>\n<title>Heat</title>\n<plot>A \x1b[2J thief</plot></movie>");
    QCOMPARE(facts.title, QStringLiteral("Heat"));
    QVERIFY2(facts.fault.contains(QLatin1String(" at line 3, column ")), qPrintable(facts.fault));
    QVERIFY2(facts.fault.endsWith(QLatin1String(" (the character U+001B)")), qPrintable(facts.fault));
}

void TestNfoReader::hugeFileReadOnlyToTheLimit() {
    // 2 GB on disk without 2 GB of writes: a sparse file after a real head.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("huge.nfo"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("<movie><title>Long</title><plot>");
    QVERIFY(file.resize(qint64(2) << 30));
    file.close();
    const scan::NfoFacts facts = scan::readNfo(QFile::encodeName(path));
    QCOMPARE(facts.title, QStringLiteral("Long"));
    QVERIFY(facts.cut);
    QCOMPARE(facts.fault, QString()); // its title was used: it is cut, not unreadable
    // The plot holds what was read of it (NUL bytes are no XML characters: the read stops there).
    QVERIFY(facts.plot.size() < scan::kNfoReadLimit);
}

void TestNfoReader::pipeIsRefusedWithoutWaiting() {
    QTemporaryDir dir;
    const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("movie.nfo")));
    QCOMPARE(::mkfifo(path.constData(), 0600), 0);
    const scan::NfoFacts facts = scan::readNfo(path); // would block for ever if opened for reading plainly
    QVERIFY(!facts.fault.isEmpty());
    QVERIFY(facts.title.isEmpty());
}

QTEST_APPLESS_MAIN(TestNfoReader)
#include "tst_nforeader.moc"
