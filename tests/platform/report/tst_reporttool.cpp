// kovalt-report run as a script runs it: PDFs of both reports checked with pdfinfo for their page
// count and A4 paper, a saved report converted, and the refusals with their exit codes.
#include <QProcess>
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

struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

Run run(const QString& program, const QStringList& args) {
    QProcess process;
    process.start(program, args);
    process.waitForFinished(120000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromLocal8Bit(process.readAllStandardOutput()),
            QString::fromLocal8Bit(process.readAllStandardError())};
}

} // namespace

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

private:
    // "Pages" and "Page size" as pdfinfo prints them.
    QPair<int, QString> pdfInfo(const QString& pdf);
    QString m_tool;
    QString m_pdfinfo;
};

void TestReportTool::initTestCase() {
    m_tool = QCoreApplication::applicationDirPath() + QStringLiteral("/kovalt-report");
    QVERIFY2(QFileInfo(m_tool).isExecutable(), "build the kovalt-report target first");
    m_pdfinfo = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
    QVERIFY2(!m_pdfinfo.isEmpty(), "pdfinfo (poppler-utils) is needed: scripts/install-deps.sh");
}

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
    if (!pdftotext.isEmpty()) {
        const Run text = run(pdftotext, {QStringLiteral("-f"), QString::number(pages), pdf, QStringLiteral("-")});
        QVERIFY(text.out.contains(lang == QLatin1String("it") ? QStringLiteral("TITOLI MANCANTI")
                                                              : QStringLiteral("TITLES I NEED")));
    }
}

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
    QVERIFY(run(m_pdfinfo, {pdf}).out.contains(QRegularExpression(QStringLiteral("Title: +Cover sheet\n"))));
}

void TestReportTool::convertSavedReport() {
    QTemporaryDir dir;
    TPRINTLIST form;
    form.QuickRep1->setRecords(std::make_shared<report::ListRecords>(QStringLiteral("Title"), titles(1000)));
    const QString saved = dir.filePath(QStringLiteral("list.qrp"));
    report::saveReport(*form.QuickRep1->layout(), saved);
    const QString pdf = dir.filePath(QStringLiteral("list.pdf"));
    QCOMPARE(run(m_tool, {QStringLiteral("convert"), saved, pdf}).exitCode, 0);
    QCOMPARE(pdfInfo(pdf).first, 26);
}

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
    QFile bad(dir.filePath(QStringLiteral("bad.jpg")));
    QVERIFY(bad.open(QIODevice::WriteOnly));
    bad.write("\xff\xd8\xff\xe0 not really a jpeg");
    bad.close();
    // Without an engine configuration the alias names nothing.
    qputenv("KOVALT_ENGINE_CONFIG", dir.filePath(QStringLiteral("none.ini")).toLocal8Bit());
    for (QString& arg : args)
        arg.replace(QLatin1Char('@'), dir.path());
    const Run result = run(m_tool, args);
    qunsetenv("KOVALT_ENGINE_CONFIG");
    QCOMPARE(result.exitCode, exitCode);
    QVERIFY2(result.err.contains(QStringLiteral("kovalt-report: ")), qPrintable(result.err));
    QVERIFY2(result.err.contains(message), qPrintable(result.err));
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("x.pdf"))));
}

QTEST_MAIN(TestReportTool)
#include "tst_reporttool.moc"
