// Pages drawn on a PDF: the texts where the screen shows them, and no fill that shows left out.
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include "platform/report/Renderer.h"
#include "support/RequiredTool.h"

using namespace report;

// Checks that a PDF made by writePdf looks like the page renderPage draws on the screen, has the
// page's own size, and is refused when its pictures come to too many pixels. The data slots build
// pages from fill, text and picture operations, which lie over one another in the order they are
// pushed. For the two drawing tests the PDF is turned back into an image by pdftoppm at the same
// scale as the screen image, so pixel positions compare directly. The metatype declaration lets a
// Page travel as a column of test data.
Q_DECLARE_METATYPE(report::Page)

namespace {

// An inch is 25.4 mm, so 254 / 25.4 = 10 pixels. The resolution given to pdftoppm must change
// together with this, or the two images no longer line up.
constexpr double pxPerMm = 10; // 254 dots per inch
const QSizeF paper(100, 120);

Font font(const QString& family, double points, bool bold) {
    // Black matters here: ink() finds a text only by its dark pixels.
    return Font{family, points, bold, Qt::black};
}

// The page as the PDF shows it, at pxPerMm.
QImage pdfImage(const Page& page, const QString& pdftoppm) {
    // The directory and both files in it go when the function returns, so the picture has to be
    // loaded before then.
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("page.pdf"));
    writePdf(StoredDocument(paper, {page}), pdf);
    QProcess run;
    // With -singlefile the output gets no page number in its name, so it is exactly page.png, the
    // name read back below.
    run.start(pdftoppm, {QStringLiteral("-r"), QStringLiteral("254"), QStringLiteral("-png"),
                         QStringLiteral("-singlefile"), pdf, dir.filePath(QStringLiteral("page"))});
    // A tool that does not start, runs past 30 seconds or reports an error gives a null image,
    // which the callers test for before they compare anything.
    if (!run.waitForFinished(30000) || run.exitCode() != 0)
        return QImage();
    return QImage(dir.filePath(QStringLiteral("page.png"))).convertToFormat(QImage::Format_RGB32);
}

// The page as the preview draws it, at pxPerMm.
QImage screenImage(const Page& page) {
    // 100 x 120 mm becomes 1000 x 1200 pixels.
    QImage image((paper * pxPerMm).toSize(), QImage::Format_RGB32);
    // A new QImage holds undefined pixels; white stands for the bare paper.
    image.fill(Qt::white);
    QPainter painter(&image);
    renderPage(painter, page, pxPerMm, pxPerMm);
    return image;
}

// The box of the dark pixels.
QRect ink(const QImage& image) {
    // Starts as a null rectangle, which a union ignores, so the first dark pixel sets the box and
    // an image without dark pixels returns an empty one.
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        // Reading a line as QRgb needs 32-bit pixels, which is why both images are made in
        // Format_RGB32.
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // Grey runs from 0 for black to 255 for white, so the paler half of a smoothed glyph
            // edge does not count as ink.
            if (qGray(line[x]) < 128)
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

QColor colourAtMm(const QImage& image, double x, double y) {
    // Fractions are cut off, not rounded: 15 mm, 4 mm reads pixel 150, 40.
    return image.pixelColor(int(x * pxPerMm), int(y * pxPerMm));
}

} // namespace

// Qt Test pairs the slots by name: the one ending in _data runs first and the test then runs once
// for each row it added.
class TestReportPdf : public QObject {
    Q_OBJECT

private slots:
    void textsWhereTheScreenShowsThem_data();
    void textsWhereTheScreenShowsThem();
    void fillsThatShowAreDrawn_data();
    void fillsThatShowAreDrawn();
    void pageKeepsItsSizeAndOrientation_data();
    void pageKeepsItsSizeAndOrientation();
    void picturesWrittenPerDocumentBounded_data();
    void picturesWrittenPerDocumentBounded();
};

void TestReportPdf::textsWhereTheScreenShowsThem_data() {
    QTest::addColumn<Page>("page");
    const auto one = [](const TextOp& text) {
        Page page;
        // A white band lies under each text, so a text lost beneath a fill would show as missing
        // ink.
        page.ops.push_back(FillOp{QRectF(0, 0, 100, 20), Qt::white});
        page.ops.push_back(text);
        return page;
    };
    const Font bold = font(QStringLiteral("Verdana"), 10, true);
    QTest::newRow("left") << one(TextOp{QRectF(10, 5, 60, 4.5), QStringLiteral("THE LAST NIGHT 000042"), bold,
                                        Align::Left, Qt::white});
    QTest::newRow("centred") << one(TextOp{QRectF(10, 5, 80, 4.5), QStringLiteral("2501"), bold, Align::Centre,
                                           Qt::white});
    QTest::newRow("right") << one(TextOp{QRectF(10, 5, 80, 4.5), QStringLiteral("kovalt"), bold, Align::Right,
                                         QColor()});
    QTest::newRow("large") << one(TextOp{QRectF(5, 2, 90, 16), QStringLiteral("KOVALT"),
                                         font(QStringLiteral("Verdana"), 36, false), Align::Left, QColor()});
    QTest::newRow("with a tab") << one(TextOp{QRectF(10, 5, 80, 4.5), QStringLiteral("A\tB"), bold, Align::Left,
                                              Qt::white});
}

void TestReportPdf::textsWhereTheScreenShowsThem() {
    QFETCH(Page, page);
    KOVALT_REQUIRE_TOOL(pdftoppm, "pdftoppm", "poppler-utils");
    const QImage pdf = pdfImage(page, pdftoppm);
    QVERIFY(!pdf.isNull());
    const QRect onPdf = ink(pdf);
    const QRect onScreen = ink(screenImage(page));
    // Two blank images would give equal boxes and pass, so the screen has to show some ink first.
    QVERIFY(!onScreen.isEmpty());
    // Within a pixel (0.1 mm) on every side: the same glyphs at the same place and size.
    const auto near = [](int a, int b) { return std::abs(a - b) <= 1; };
    // The four edges are compared, not just width and height, so a text of the right size in the
    // wrong place fails too. With the screen's left edge at 100, the PDF's may be 99 to 101.
    QVERIFY2(near(onPdf.left(), onScreen.left()) && near(onPdf.right(), onScreen.right()) &&
                 near(onPdf.top(), onScreen.top()) && near(onPdf.bottom(), onScreen.bottom()),
             qPrintable(QStringLiteral("ink on the PDF %1,%2 %3x%4, on the screen %5,%6 %7x%8")
                            .arg(onPdf.x()).arg(onPdf.y()).arg(onPdf.width()).arg(onPdf.height())
                            .arg(onScreen.x()).arg(onScreen.y()).arg(onScreen.width()).arg(onScreen.height())));
}

void TestReportPdf::fillsThatShowAreDrawn_data() {
    QTest::addColumn<Page>("page");
    QTest::addColumn<QPointF>("atMm");
    QTest::addColumn<QColor>("expected");
    const Font bold = font(QStringLiteral("Verdana"), 10, true);
    const QColor grey(180, 180, 180);
    {
        // A text running past its box, then a white box over the run: the run stays covered.
        Page page;
        page.ops.push_back(FillOp{QRectF(0, 0, 100, 10), Qt::white});
        // The box ends at 12 mm, but thirty wide letters run on far beyond it. The point tested,
        // at 60 mm, lies in the white box of the next operation, which spans 40 to 80 mm.
        page.ops.push_back(TextOp{QRectF(2, 2, 10, 5), QString(30, QLatin1Char('W')), bold, Align::Left, QColor()});
        page.ops.push_back(TextOp{QRectF(40, 1, 40, 7), QString(), bold, Align::Left, Qt::white});
        QTest::newRow("white over a text's run") << page << QPointF(60, 4) << QColor(Qt::white);
    }
    {
        Page page;
        page.ops.push_back(FillOp{QRectF(0, 0, 100, 10), Qt::white});
        // With no text to draw, the operation amounts to its background: grey from 2 to 32 mm
        // across and 2 to 7 mm down, around the tested point 15, 4.
        page.ops.push_back(TextOp{QRectF(2, 2, 30, 5), QString(), bold, Align::Left, grey});
        QTest::newRow("grey inside white") << page << QPointF(15, 4) << grey;
    }
    {
        Page page;
        page.ops.push_back(FillOp{QRectF(0, 0, 100, 10), grey});
        page.ops.push_back(TextOp{QRectF(2, 2, 30, 5), QString(), bold, Align::Left, Qt::white});
        QTest::newRow("white inside grey") << page << QPointF(15, 4) << QColor(Qt::white);
    }
    {
        // White, then grey over part of it, then white again inside the grey.
        Page page;
        page.ops.push_back(FillOp{QRectF(0, 0, 100, 10), Qt::white});
        page.ops.push_back(FillOp{QRectF(0, 0, 50, 10), grey});
        // The bottom band is white as well, but grey lies between. Leaving this fill out because
        // it matches the first band would show grey at 20, 4.
        page.ops.push_back(FillOp{QRectF(10, 2, 20, 5), Qt::white});
        QTest::newRow("white again over grey") << page << QPointF(20, 4) << QColor(Qt::white);
    }
    {
        // A picture drawn over the band, then a white box over the picture.
        QImage black(20, 20, QImage::Format_RGB32);
        // Black makes a missing white box plain: the point 20, 4 lies inside both the picture and
        // the box over it.
        black.fill(Qt::black);
        Page page;
        page.ops.push_back(FillOp{QRectF(0, 0, 100, 10), Qt::white});
        page.ops.push_back(ImageOp{QRectF(10, 1, 30, 8), QRectF(10, 1, 30, 8), black, QByteArray()});
        page.ops.push_back(FillOp{QRectF(15, 2, 10, 5), Qt::white});
        QTest::newRow("white over a picture") << page << QPointF(20, 4) << QColor(Qt::white);
    }
}

void TestReportPdf::fillsThatShowAreDrawn() {
    QFETCH(Page, page);
    QFETCH(QPointF, atMm);
    QFETCH(QColor, expected);
    KOVALT_REQUIRE_TOOL(pdftoppm, "pdftoppm", "poppler-utils");
    const QImage pdf = pdfImage(page, pdftoppm);
    QVERIFY(!pdf.isNull());
    // The match is exact, so the points lie well inside flat fills, away from smoothed edges.
    QCOMPARE(colourAtMm(pdf, atMm.x(), atMm.y()), expected);
    // The same colour is asked of the screen, so a wrong expectation in a row cannot pass on the
    // PDF's word alone.
    QCOMPARE(colourAtMm(screenImage(page), atMm.x(), atMm.y()), expected);
}

void TestReportPdf::pageKeepsItsSizeAndOrientation_data() {
    QTest::addColumn<QSizeF>("mm");
    QTest::newRow("A4 upright") << QSizeF(210, 297);
    QTest::newRow("A4 across") << QSizeF(297, 210);
    QTest::newRow("a strip across") << QSizeF(100, 20);
    QTest::newRow("a strip upright") << QSizeF(20, 100);
    QTest::newRow("square") << QSizeF(150, 150);
}

void TestReportPdf::pageKeepsItsSizeAndOrientation() {
    QFETCH(QSizeF, mm);
    KOVALT_REQUIRE_TOOL(pdfinfo, "pdfinfo", "poppler-utils");
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("page.pdf"));
    Page page;
    page.ops.push_back(FillOp{QRectF(QPointF(0, 0), mm), Qt::gray});
    writePdf(StoredDocument(mm, {page}), pdf);
    QProcess info;
    info.start(pdfinfo, {pdf});
    QVERIFY(info.waitForFinished(30000));
    const QString out = QString::fromUtf8(info.readAllStandardOutput());
    // Captures width and height in points, in that order, so a page written with its sides swapped
    // fails below.
    const QRegularExpressionMatch size =
        QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts")).match(out);
    QVERIFY2(size.hasMatch(), qPrintable(out));
    // The page must lie across by its own width and height, not by a rotation entry that turns an
    // upright one.
    QVERIFY(QRegularExpression(QStringLiteral("Page rot:\\s+0\\b")).match(out).hasMatch());
    const double pointsPerMm = 72 / 25.4;
    // A4 upright should be about 595.3 x 841.9 points. The 1.5 points allowed are roughly half a
    // millimetre.
    QVERIFY2(std::abs(size.captured(1).toDouble() - mm.width() * pointsPerMm) < 1.5 &&
                 std::abs(size.captured(2).toDouble() - mm.height() * pointsPerMm) < 1.5,
             qPrintable(out));
}

QTEST_MAIN(TestReportPdf)
// What a PDF writes is counted before it is written: a picture drawn on page after page is written
// once while it can be held, and again on every page when several too large to hold take turns.
void TestReportPdf::picturesWrittenPerDocumentBounded_data() {
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<int>("distinct");
    QTest::addColumn<int>("pages");
    QTest::addColumn<QString>("error");
    // One picture is about 0.63 million pixels. Counted on every page it would come to some 16,488
    // million, so this row depends on it being counted once.
    QTest::newRow("the wanted list's logo on 26,000 pages") << QSize(1562, 406) << 1 << 26000 << "";
    QTest::newRow("four covers of 25 million pixels") << QSize(5000, 5000) << 4 << 1 << "";
    // 4 pictures x 25 million x 4 pages is 400 million, which equals the limit named in the next
    // row without passing it.
    QTest::newRow("four covers on each of 4 pages") << QSize(5000, 5000) << 4 << 4 << "";
    QTest::newRow("four covers on each of 5 pages") << QSize(5000, 5000) << 4 << 5
        << "The report's pictures would be written as 500 million pixels, more than the 400 million a PDF may take";
    QTest::newRow("four covers on each of 26,000 pages") << QSize(5000, 5000) << 4 << 26000 << "as 2600000 million pixels";
}

void TestReportPdf::picturesWrittenPerDocumentBounded() {
    QFETCH(QSize, picture);
    QFETCH(int, distinct);
    QFETCH(int, pages);
    QFETCH(QString, error);
    // Counting needs only each picture's size: its bytes are never decoded.
    Page page;
    for (int i = 0; i < distinct; ++i) {
        // The size is handed over beside the bytes, so the count can work from it. Each turn makes
        // a picture of its own, though the bytes are alike.
        const report::PagePicture held =
            report::PagePicture::compressed(QByteArray("not decoded"), report::PagePicture::Encoding::Jpeg, picture, true);
        // Places the pictures two to a row: the fourth, i = 3, starts at 105, 145 and ends at 200,
        // 275, still inside A4.
        const QRectF place(5 + (i % 2) * 100, 5 + (i / 2) * 140, 95, 130);
        page.ops.push_back(report::ImageOp{place, place, held, QByteArray()});
    }
    // Repeating one page makes its pictures come round in the same order each time, the case of
    // pictures taking turns.
    const StoredDocument document(QSizeF(210, 297), std::vector<Page>(size_t(pages), page));
    const auto why = report::whyTooMuchForPdf(*document.knownWork());
    // A reason must be given exactly when the row names one; an unexpected refusal fails as much
    // as a missed one.
    QCOMPARE(why.value_or(QString()).isEmpty(), error.isEmpty());
    if (error.isEmpty())
        return;
    // A row may give just a part of the message, as the last one does.
    QVERIFY2(why->contains(error), qPrintable(*why));
    // Refused before anything is written: a file already there stays as it was.
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("r.pdf"));
    QFile before(pdf);
    QVERIFY(before.open(QIODevice::WriteOnly));
    before.write("before");
    before.close();
    try {
        report::writePdf(document, pdf);
        // Reached only if writePdf did not throw.
        QFAIL("written");
    } catch (const KovaltError& e) {
        // The exception carries the same words as the count made beforehand, so both come to the
        // same verdict.
        QCOMPARE(e.message(), *why);
    }
    QFile after(pdf);
    QVERIFY(after.open(QIODevice::ReadOnly));
    // Opening the file for writing before the check would already have emptied it.
    QCOMPARE(after.readAll(), QByteArray("before"));
}

#include "tst_reportpdf.moc"
