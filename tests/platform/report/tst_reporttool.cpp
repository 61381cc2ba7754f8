// kovalt-report run as a script runs it: PDFs of both reports checked with pdfinfo for their page
// count and A4 paper, a saved report converted, and the refusals with their exit codes.
#include <QDir>
#include <QProcess>
#include <QtEndian>
#include <csignal>
#include <cstring>
#include <unistd.h>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include "ReportTestSupport.h"
#include "exchange/Unit11.h"
#include "platform/report/ReportFile.h"
#include "support/TempCatalogue.h"

using namespace reporttest;

namespace {

// What a finished program left behind. The exit code is -1 when the program crashed, since
// QProcess gives a meaningful code only after a normal exit; a crash therefore can't pass for a
// code the tool chose itself.
struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

Run run(const QString& program, const QStringList& args) {
    QProcess process;
    process.start(program, args);
    // QProcess waits 30 seconds by default, which a conversion of many pages could outlast.
    process.waitForFinished(120000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromLocal8Bit(process.readAllStandardOutput()),
            QString::fromLocal8Bit(process.readAllStandardError())};
}

// A report file of `pages` A4 pages of 10,000 fills each in the present version: within every bound
// of a PDF, and some seconds to convert.
QByteArray manyFills(int pages) {
    // The report format is little-endian on every machine, so the bits of the double are copied
    // into an integer that qToLittleEndian can store. The copy goes through memcpy because reading
    // a double through an integer pointer is undefined.
    const auto f64 = [](double value) {
        QByteArray bytes(8, '\0');
        quint64 bits;
        std::memcpy(&bits, &value, 8);
        qToLittleEndian(bits, bytes.data());
        return bytes;
    };
    const auto u32 = [](quint32 value) {
        QByteArray bytes(4, '\0');
        qToLittleEndian(value, bytes.data());
        return bytes;
    };
    // A page is its number of fills, then one record of 37 bytes for each: a tag byte, four
    // doubles and a 32-bit colour. That makes 4 + 10000 * 37 = 370004 bytes a page, and the count
    // written here must agree with the loop below.
    QByteArray page = u32(10000);
    // The fills form a grid of 100 by 100 that stays on the 210 by 297 page: the last one, i =
    // 9999, starts at 198 and 287.1 and ends at 199.9 and 289.9. The product in the colour wraps
    // at 32 bits, and its remainder is below 0xffffff, so the top byte stays 0xff.
    for (int i = 0; i < 10000; ++i)
        page += QByteArray(1, '\1') + f64((i % 100) * 2) + f64((i / 100) * 2.9) + f64(1.9) + f64(2.8) +
                u32(0xff000000u | quint32(i) * 2654435761u % 0xffffffu);
    // For 100 pages this is 20 + 100 * 370004 = 37000420 bytes, which fits the 32-bit size field
    // of the header.
    const QByteArray plain = f64(210) + f64(297) + u32(quint32(pages)) + page.repeated(pages);
    // qCompress puts its own four-byte length before the zlib stream. The report header carries
    // both sizes itself, so that prefix is cut off.
    const QByteArray packed = qCompress(plain).mid(4);
    // The length of 12 is given because the literal holds zero bytes; without it the array would
    // end at the first of them and lose the rest of the version number.
    return QByteArray("KVLTQRP\n\2\0\0\0", 12) + u32(0) + u32(quint32(plain.size())) + u32(quint32(packed.size())) +
           packed;
}

} // namespace

// Each test starts the built tool as a separate process through run() and judges it by its exit
// code, its error output and the files it leaves in a fresh temporary folder. Input is written to
// disk and closed before the tool starts, as nothing else passes between the two processes except
// arguments and environment.
class TestReportTool : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void wantedListPdf_data();
    void wantedListPdf();
    void coverSheetPdf();
    void convertSavedReport();
    void refusals_data();
    void refusals();
    void stopsCleanlyOnASignal_data();
    void stopsCleanlyOnASignal();
    void tooMuchForAPdfRefusedBeforeWriting();

private:
    // "Pages" and "Page size" as pdfinfo prints them.
    QPair<int, QString> pdfInfo(const QString& pdf);
    QString m_tool;
    QString m_pdfinfo;
};

// Qt Test runs this before the other slots and skips them all when it fails, so the tests may take
// both paths as valid.
void TestReportTool::initTestCase() {
    m_tool = QCoreApplication::applicationDirPath() + QStringLiteral("/kovalt-report");
    QVERIFY2(QFileInfo(m_tool).isExecutable(), "build the kovalt-report target first");
    m_pdfinfo = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
    QVERIFY2(!m_pdfinfo.isEmpty(), "pdfinfo (poppler-utils) is needed: scripts/install-deps.sh");
}

// Picks two lines out of the report of pdfinfo, for example "Page size: 595.276 x 841.89 pts
// (A4)", of which the part after the colon is kept. A line that doesn't appear leaves -1 or an
// empty string, so an unreadable PDF fails the caller's comparison.
QPair<int, QString> TestReportTool::pdfInfo(const QString& pdf) {
    const Run info = run(m_pdfinfo, {pdf});
    int pages = -1;
    QString size;
    for (const QString& line : info.out.split(QLatin1Char('\n'))) {
        if (line.startsWith(QStringLiteral("Pages:")))
            pages = line.mid(6).trimmed().toInt();
        else if (line.startsWith(QStringLiteral("Page size:")))
            size = line.mid(10).trimmed();
    }
    return {pages, size};
}

// The page counts pin the layout: 37 titles must still fit on one page, while 78 must run on to a
// third, so two pages hold fewer than 78.
void TestReportTool::wantedListPdf_data() {
    QTest::addColumn<int>("titles");
    QTest::addColumn<QString>("lang");
    QTest::addColumn<int>("pages");
    QTest::newRow("37, English") << 37 << "en" << 1;
    QTest::newRow("78, Italian") << 78 << "it" << 3;
}

void TestReportTool::wantedListPdf() {
    QFETCH(int, titles);
    QFETCH(QString, lang);
    QFETCH(int, pages);
    TempCatalogue catalogue;
    // The function is named in full because the local variable from QFETCH hides it.
    fillExchange(catalogue.exchangeFile(), reporttest::titles(titles));
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("list.pdf"));
    const Run result = run(m_tool, {QStringLiteral("wanted-list"), QStringLiteral("--lang"), lang, pdf});
    QCOMPARE(result.exitCode, 0);
    const auto [count, size] = pdfInfo(pdf);
    QCOMPARE(count, pages);
    QVERIFY2(size.endsWith(QStringLiteral("(A4)")), qPrintable(size));
    // Named by its title in the same language.
    const QString title = run(m_pdfinfo, {pdf}).out.section(QStringLiteral("Title:"), 1).section(QLatin1Char('\n'), 0, 0).trimmed();
    QCOMPARE(title, lang == QLatin1String("it") ? QStringLiteral("Lista dei titoli mancanti") : QStringLiteral("Wanted list"));
    // The heading in the language asked for, on the last page too.
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    // Unlike pdfinfo, pdftotext is optional: without it the heading goes unchecked and the test
    // can still pass.
    if (!pdftotext.isEmpty()) {
        // Extraction starts at the last expected page, so with 78 titles a heading printed on page
        // 1 alone would not be found. The "-" sends the text to standard output, where run()
        // collects it.
        const Run text = run(pdftotext, {QStringLiteral("-f"), QString::number(pages), pdf, QStringLiteral("-")});
        QVERIFY(text.out.contains(lang == QLatin1String("it") ? QStringLiteral("TITOLI MANCANTI")
                                                              : QStringLiteral("TITLES I NEED")));
    }
}

// Uses --front1 with --back2, a pair that may share a sheet, in contrast to the pairs listed in
// refusals_data().
void TestReportTool::coverSheetPdf() {
    QTemporaryDir dir;
    const QString picture = dir.filePath(QStringLiteral("front.png"));
    QImage(640, 480, QImage::Format_RGB32).save(picture);
    const QString pdf = dir.filePath(QStringLiteral("cover.pdf"));
    const Run result = run(m_tool, {QStringLiteral("cover-sheet"), QStringLiteral("--front1"), picture,
                                    QStringLiteral("--back2"), picture, pdf});
    QCOMPARE(result.exitCode, 0);
    const auto [count, size] = pdfInfo(pdf);
    QCOMPARE(count, 1);
    QVERIFY2(size.endsWith(QStringLiteral("(A4)")), qPrintable(size));
    // pdfinfo pads its labels with spaces, hence the " +"; the line break at the end rejects a
    // longer title that merely starts this way.
    QVERIFY(run(m_pdfinfo, {pdf}).out.contains(QRegularExpression(QStringLiteral("Title: +Cover sheet\n"))));
}

// Saves a report from this process and lets the tool read it back, so the writer and the reader of
// the format are tested against each other.
void TestReportTool::convertSavedReport() {
    QTemporaryDir dir;
    TPRINTLIST form;
    // The records go in before layout() is called below, since the saved pages are made from them.
    form.QuickRep1->setRecords(std::make_shared<report::ListRecords>(QStringLiteral("Title"), titles(1000)));
    const QString saved = dir.filePath(QStringLiteral("list.qrp"));
    report::saveReport(*form.QuickRep1->layout(), saved);
    const QString pdf = dir.filePath(QStringLiteral("list.pdf"));
    QCOMPARE(run(m_tool, {QStringLiteral("convert"), saved, pdf}).exitCode, 0);
    QCOMPARE(pdfInfo(pdf).first, 26);
}

// Exit code 2 stands for a command line the tool can't accept, 1 for a well-formed command that
// fails on its files or data. The "@" in an argument is replaced by the temporary folder in
// refusals(), because that folder doesn't exist yet when these rows are built.
void TestReportTool::refusals_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    QTest::newRow("no command") << QStringList{} << 2 << "no command given";
    QTest::newRow("unknown command") << QStringList{"nonsense", "x.pdf"} << 2 << "unknown command";
    QTest::newRow("bad language") << QStringList{"wanted-list", "--lang", "fr", "x.pdf"} << 2 << "en or it";
    QTest::newRow("no output") << QStringList{"cover-sheet"} << 2 << "one output file";
    QTest::newRow("unknown option") << QStringList{"cover-sheet", "--front3", "a", "x.pdf"} << 2
                                    << "unknown option --front3";
    // Frames that share a half of the sheet, or that no cover layout fills together, are refused
    // before any picture is read.
    QTest::newRow("front1 with back1") << QStringList{"cover-sheet", "--front1", "@/a.jpg", "--back1", "@/b.jpg", "@/x.pdf"}
                                       << 2 << "--front1 and --back1 cannot go on one sheet";
    QTest::newRow("front2 with back2") << QStringList{"cover-sheet", "--back2", "@/a.jpg", "--front2", "@/b.jpg", "@/x.pdf"}
                                       << 2 << "--front2 and --back2 cannot go on one sheet";
    QTest::newRow("back1 with front2") << QStringList{"cover-sheet", "--back1", "@/a.jpg", "--front2", "@/b.jpg", "@/x.pdf"}
                                       << 2 << "--front2 and --back1 cannot go on one sheet";
    QTest::newRow("missing report file") << QStringList{"convert", "@/gone.qrp", "@/x.pdf"} << 1
                                         << "File does not exist";
    QTest::newRow("report file is a folder") << QStringList{"convert", "@", "@/x.pdf"} << 1 << "is a folder, not a report file";
    // /dev/zero never reaches an end, so the tool has to refuse it by its kind; trying to read it
    // whole would not finish.
    QTest::newRow("report file is a device") << QStringList{"convert", "/dev/zero", "@/x.pdf"} << 1
                                             << "/dev/zero is a device, not a report file";
    QTest::newRow("missing picture") << QStringList{"cover-sheet", "--front1", "@/gone.jpg", "@/x.pdf"} << 1
                                     << "gone.jpg";
    QTest::newRow("damaged picture") << QStringList{"cover-sheet", "--back1", "@/bad.jpg", "@/x.pdf"} << 1
                                     << "";
    QTest::newRow("no exchange table") << QStringList{"wanted-list", "@/x.pdf"} << 1 << "";
}

void TestReportTool::refusals() {
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    QTemporaryDir dir;
    // The file opens with the markers of a JPEG and goes on with plain text, so it passes for a
    // picture by its first bytes and fails when decoded.
    QFile bad(dir.filePath(QStringLiteral("bad.jpg")));
    QVERIFY(bad.open(QIODevice::WriteOnly));
    bad.write("\xff\xd8\xff\xe0 not really a jpeg");
    bad.close();
    // Without an engine configuration the alias names nothing.
    qputenv("KOVALT_ENGINE_CONFIG", dir.filePath(QStringLiteral("none.ini")).toLocal8Bit());
    for (QString& arg : args)
        arg.replace(QLatin1Char('@'), dir.path());
    // The child inherits this process's environment, so the variable must be set before the start.
    // It is cleared again ahead of the checks, because a failed check returns at once and would
    // leave it set for later tests.
    const Run result = run(m_tool, args);
    qunsetenv("KOVALT_ENGINE_CONFIG");
    QCOMPARE(result.exitCode, exitCode);
    QVERIFY2(result.err.contains(QStringLiteral("kovalt-report: ")), qPrintable(result.err));
    QVERIFY2(result.err.contains(message), qPrintable(result.err));
    // A refusal must not leave an output file behind, not even an empty one.
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("x.pdf"))));
}

void TestReportTool::stopsCleanlyOnASignal_data() {
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
}

// Stopped while it writes, convert removes its temporary file and leaves the output as it was.
void TestReportTool::stopsCleanlyOnASignal() {
    QFETCH(int, signal);
    QTemporaryDir dir;
    const QString input = dir.filePath(QStringLiteral("big.qrp"));
    const QString pdf = dir.filePath(QStringLiteral("big.pdf"));
    // A hundred pages make 1000000 fills, below the limit of 3000000, so the tool accepts the
    // report and is busy long enough to be caught. The old text in the output shows later whether
    // it was touched.
    for (const auto& [path, bytes] : {std::pair{input, manyFills(100)}, std::pair{pdf, QByteArray("the PDF before")}}) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // Hidden files are listed as well, so a temporary file with a leading dot would not escape;
    // the pattern drops the two files the test made itself.
    const auto others = [&] {
        return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).filter(QRegularExpression(QStringLiteral("^(?!big\\.qrp$|big\\.pdf$)")));
    };
    QProcess process;
    process.start(m_tool, {QStringLiteral("convert"), input, pdf});
    QVERIFY(process.waitForStarted());
    // A file it holds open in the output's folder, other than the report file: the file it writes
    // beside the output (on Linux one without a name until it is renamed into place).
    const auto writing = [&] {
        // Descriptors 0 to 2 are the standard streams, so the search begins at 3.
        for (int fd = 3; fd < 64; ++fd) {
            char target[4096];
            const QByteArray link = QStringLiteral("/proc/%1/fd/%2").arg(process.processId()).arg(fd).toLocal8Bit();
            // readlink writes no terminating zero, so the name is cut by the returned length. A
            // descriptor that isn't open gives -1 and thus an empty name, which matches nothing.
            const ssize_t length = ::readlink(link.constData(), target, sizeof target);
            const QString named = length > 0 ? QFile::decodeName(QByteArray(target, int(length))) : QString();
            if (named.startsWith(dir.path() + QLatin1Char('/')) && named != input)
                return true;
        }
        return false;
    };
    // Once it has begun to write beside the output, the signal.
    QTRY_VERIFY_WITH_TIMEOUT(writing() || process.state() == QProcess::NotRunning, 60000);
    // The wait above also ends when the tool has exited, which avoids sitting out the full minute;
    // this line tells the two cases apart.
    QVERIFY2(process.state() == QProcess::Running, "the conversion ended before it could be stopped");
    ::kill(pid_t(process.processId()), signal);
    QVERIFY(process.waitForFinished(60000));
    // A process killed by the signal itself would count as a crash. A normal exit proves that the
    // tool caught it and left on its own, with 128 plus the signal number: 143 for SIGTERM, 130
    // for SIGINT.
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 128 + signal);
    const QString err = QString::fromLocal8Bit(process.readAllStandardError());
    QVERIFY2(err.contains(QStringLiteral("Stopped before the end; nothing was written")), qPrintable(err));
    QCOMPARE(others(), QStringList());
    QFile kept(pdf);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("the PDF before"));
}

// A document past what a PDF may take is refused before a byte is written, naming the figure;
// the preview still opens it.
void TestReportTool::tooMuchForAPdfRefusedBeforeWriting() {
    QTemporaryDir dir;
    const QString input = dir.filePath(QStringLiteral("huge.qrp"));
    QFile file(input);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // 301 pages of 10000 fills give 3010000 operations, the first whole page past the limit, as
    // 300 pages would reach exactly 3000000.
    file.write(manyFills(301));
    file.close();
    const QString pdf = dir.filePath(QStringLiteral("huge.pdf"));
    const Run result = run(m_tool, {QStringLiteral("convert"), input, pdf});
    QCOMPARE(result.exitCode, 1);
    QVERIFY2(result.err.contains(QStringLiteral("The report draws 3010000 operations, more than the 3000000 a PDF may take")),
             qPrintable(result.err));
    // The input must be the sole file in the folder, which rules out a partial PDF and a forgotten
    // temporary file alike.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("huge.qrp")});
    QCOMPARE(report::loadReport(input)->pageCount(), 301);
}

QTEST_MAIN(TestReportTool)
#include "tst_reporttool.moc"
