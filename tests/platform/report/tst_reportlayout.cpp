// Laid-out pages of the wanted list and the cover sheet: page filling, band and control places in mm,
// headings, cut titles, picture frames.
#include <QPainter>
#include <QtTest>

#include "ReportTestSupport.h"
#include "covers/Unit13.h"
#include "exchange/Unit11.h"
#include "platform/db/Table.h"
#include "platform/report/Fonts.h"
#include "platform/report/Layout.h"
#include "platform/report/Renderer.h"
#include "store/CatalogueTables.h"
#include "support/TempCatalogue.h"

using namespace report;
using namespace reporttest;

namespace {

// Expected places are written to two decimals of a millimetre, so half of the last digit lets a
// rounded number match the exact one.
constexpr double mmTolerance = 0.005;

bool near(double a, double b) {
    return std::abs(a - b) < mmTolerance;
}

// A macro, so that a failure is reported at the caller's line with the expression's own text.
// QVERIFY2 returns from the enclosing function, which must therefore return void. The actual
// expression appears more than once in the expansion, so keep side effects out of it.
#define QCOMPARE_MM(actual, expected)                                                              \
    QVERIFY2(near((actual), (expected)),                                                           \
             qPrintable(QStringLiteral("%1 is %2 mm, expected %3 mm").arg(#actual).arg(actual).arg(expected)))

// The detail rows of a wanted-list page: the texts at the data text's left edge below the heading.
std::vector<TextOp> rows(const Page& page) {
    // Each condition excludes something: the height drops the heading, which shares the left edge
    // but is 5.03 mm high, and the lower limit on top drops the notice at 12.12 mm. The first row
    // of a later page starts at 21.37 mm, just past the limit of 20, so moving bands or controls
    // may mean changing these numbers.
    std::vector<TextOp> result;
    for (const TextOp& text : texts(page)) {
        // Below the title band's texts (top 12.12 mm), above the footer.
        if (near(text.rect.left(), 12.12) && near(text.rect.height(), 4.50) && text.rect.top() > 20 &&
            text.rect.top() < 280)
            result.push_back(text);
    }
    return result;
}

std::vector<TextOp> footers(const Page& page) {
    std::vector<TextOp> result;
    for (const TextOp& text : texts(page)) {
        // Paper height less bottom margin less footer band height, plus the control's offset in
        // the band: 281.44 mm. Texts are found by top edge alone, whatever they say.
        if (near(text.rect.top(), 297 - 10 - 6.35 + 0.79))
            result.push_back(text);
    }
    return result;
}

QImage solid(QColor colour, int width = 640, int height = 480) {
    // A new QImage holds undefined pixels until it is filled. The default 640 x 480 is 4:3, unlike
    // the frames it is put into, so stretching shows.
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

} // namespace

// Qt Test runs the private slots in the order declared. A slot ending in _data fills the table for
// the slot of the same name, which then runs once per row.
class TestReportLayout : public QObject {
    Q_OBJECT

private slots:
    void pageFilling_data();
    void pageFilling();
    void pageFillingReadsOnlyThePageDrawn();
    void exchangeTableInKeyOrder();
    void wantedListPlaces();
    void headingInBothLanguages_data();
    void headingInBothLanguages();
    void longTitleCutAtBandEdge();
    void coverSheetFrames_data();
    void coverSheetFrames();
    void coverSheetTextsAndEmptyFrames();
    void framesKeepTheirOwnCopy();
    void stretchedPictureFillsItsFrameWhenDrawn();
};

// The counts sit on both sides of each page break. Page 1 loses room to the title band and holds
// 37 rows, later pages hold 40, so the breaks come after 37 and 77 titles.
void TestReportLayout::pageFilling_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("pages");
    QTest::addColumn<QList<int>>("rowsPerPage");
    QTest::newRow("0 titles: the detail band once, empty") << 0 << 1 << QList<int>{1};
    QTest::newRow("1") << 1 << 1 << QList<int>{1};
    QTest::newRow("37 fill page 1") << 37 << 1 << QList<int>{37};
    QTest::newRow("38: the 38th alone on page 2") << 38 << 2 << QList<int>{37, 1};
    QTest::newRow("77 fill two pages") << 77 << 2 << QList<int>{37, 40};
    QTest::newRow("78 starts page 3") << 78 << 3 << QList<int>{37, 40, 1};
    // Page 1 is the 37 already in the list, the loop adds the 24 full pages 2 to 25, and the last
    // 3 titles make page 26.
    QList<int> thousand{37};
    for (int page = 2; page <= 25; ++page)
        thousand << 40;
    thousand << 3; // 37 + 24 * 40 = 997
    QTest::newRow("1000") << 1000 << 26 << thousand;
}

void TestReportLayout::pageFilling() {
    QFETCH(int, count);
    QFETCH(int, pages);
    QFETCH(QList<int>, rowsPerPage);
    TPRINTLIST form;
    const QStringList list = titles(count);
    form.QuickRep1->setRecords(std::make_shared<ListRecords>(QStringLiteral("Title"), list));
    const auto document = form.QuickRep1->layout();
    QCOMPARE(document->pageCount(), pages);
    QCOMPARE(document->pageSize(), QSizeF(210, 297));
    // Runs on across the pages and is never reset, so a title skipped or repeated at a page break
    // shows up as a mismatch in the row texts.
    int next = 0;
    for (int index = 0; index < pages; ++index) {
        const Page page = document->page(index);
        const auto pageRows = rows(page);
        // Must come before the texts are compared: it returns on a surplus row, which could
        // otherwise take list.at() past the end. With no titles the single row is blank and the
        // list isn't touched.
        QCOMPARE(int(pageRows.size()), rowsPerPage.at(index));
        for (const TextOp& row : pageRows)
            QCOMPARE(row.text, count == 0 ? QString() : list.at(next++));
        const auto footer = footers(page);
        QCOMPARE(int(footer.size()), 1);
        QCOMPARE(footer.front().text, QString::number(index + 1));
        // The heading on every page, the title band on the first only.
        QCOMPARE(int(textsStartingWith(page, QStringLiteral("TITLES I NEED")).size()), 1);
        QCOMPARE(int(pictures(page).size()), index == 0 ? 1 : 0);
    }
    // Every title was met exactly once. With 0 titles the blank row doesn't advance the counter,
    // so this holds there too.
    QCOMPARE(next, count);
}

void TestReportLayout::pageFillingReadsOnlyThePageDrawn() {
    // Records that count every read: drawing the last page of a long list reads its rows only.
    struct Counting : Records {
        // Mutable because text() is const and still has to count its calls.
        mutable int reads = 0;
        int count() const override { return 100000; }
        QString text(int row, const QString&) const override {
            ++reads;
            return QString::number(row);
        }
    };
    // The test keeps its own pointer to the records so that it can look at the counter after
    // handing them to the report.
    auto records = std::make_shared<Counting>();
    TPRINTLIST form;
    form.QuickRep1->setRecords(records);
    const auto document = form.QuickRep1->layout();
    // 37 rows on page 1 leave 99963, which is 2499 full pages of 40 and 3 rows over: 1 + 2499 + 1
    // pages.
    QCOMPARE(document->pageCount(), 2501);
    // Has to be checked before any page is asked for. It shows that laying out gets the page count
    // without reading a single title.
    QCOMPARE(records->reads, 0);
    const Page last = document->page(2500);
    QCOMPARE(records->reads, 3); // 100000 - 37 - 2499 * 40
    // Records are numbered from 0, so the last of 100000 is 99999.
    QCOMPARE(rows(last).back().text, QStringLiteral("99999"));
}

void TestReportLayout::exchangeTableInKeyOrder() {
    // Declared before the table so that it is destroyed after it; the table reads the file made
    // here.
    TempCatalogue catalogue;
    QStringList list = titles(38);
    std::reverse(list.begin(), list.end()); // stored out of order; the table's key orders them
    fillExchange(catalogue.exchangeFile(), list);
    db::Table exchange;
    exchange.setDatabaseName(store::kAlias);
    exchange.setTableName(store::kExchangeFile);
    exchange.open();
    exchange.last(); // the report walks the table from its first record whatever the cursor
    TPRINTLIST form;
    form.QuickRep1->setDataSet(&exchange);
    const auto document = form.QuickRep1->layout();
    QCOMPARE(document->pageCount(), 2);
    // This title was stored last, so finding it first shows the key order at work.
    QCOMPARE(rows(document->page(0)).front().text, QStringLiteral("Film 00001"));
    const auto second = rows(document->page(1));
    QCOMPARE(int(second.size()), 1);
    QCOMPARE(second.front().text, QStringLiteral("Film 00038"));
    QCOMPARE(footers(document->page(1)).front().text, QStringLiteral("2"));
    // Record numbers count from 0, so last() on 38 records stands at 37, and building both pages
    // has not moved it.
    QCOMPARE(exchange.recNo(), 37); // its cursor untouched
}

void TestReportLayout::wantedListPlaces() {
    TPRINTLIST form;
    // 80 titles make pages of 37, 40 and 3 rows, so both pages examined below are full.
    form.QuickRep1->setRecords(std::make_shared<ListRecords>(QStringLiteral("Title"), titles(80)));
    const auto document = form.QuickRep1->layout();

    // Page 1: title band at the top margin, column header under it, details under that.
    const Page first = document->page(0);
    // Fills are collected in drawing order, which the indexes below rely on: 0 title, 1 column
    // header, 2 to 38 details, 39 footer. The count check guards those indexes.
    std::vector<FillOp> bands;
    for (const Op& op : first.ops) {
        if (const auto* fill = std::get_if<FillOp>(&op))
            bands.push_back(*fill);
    }
    QCOMPARE(int(bands.size()), 1 + 1 + 37 + 1);
    // A failed comparison returns from this lambda only, so the bands after it are still checked.
    // The width is the 210 mm paper less two margins of 10.
    const auto band = [&](int i, double top, double height) {
        QCOMPARE_MM(bands[size_t(i)].rect.left(), 10);
        QCOMPARE_MM(bands[size_t(i)].rect.width(), 190);
        QCOMPARE_MM(bands[size_t(i)].rect.top(), top);
        QCOMPARE_MM(bands[size_t(i)].rect.height(), height);
        QCOMPARE(bands[size_t(i)].colour, QColor(Qt::white));
    };
    // Each top is the previous top plus height: 10 + 19.84 = 29.84, then + 10.58 = 40.42. The 37
    // rows end at 275.37, and the 5.28 mm left above the footer at 280.65 is less than a 6.35 mm
    // row, hence the break.
    band(0, 10, 19.84);
    band(1, 29.84, 10.58);
    band(2, 40.42, 6.35);
    band(38, 40.42 + 36 * 6.35, 6.35);
    band(39, 280.65, 6.35);

    const auto logo = pictures(first);
    QCOMPARE(int(logo.size()), 1);
    QCOMPARE_MM(logo.front().rect.left(), 71.38);
    QCOMPARE_MM(logo.front().rect.top(), 12.12);
    QCOMPARE_MM(logo.front().rect.width(), 66.15);
    QCOMPARE_MM(logo.front().rect.height(), 17.20);
    // The page carries the logo with all its pixels; the millimetre rectangle alone sets its
    // printed size.
    QCOMPARE(logo.front().image.size(), QSize(1562, 406));

    const auto notice = textsStartingWith(first, QStringLiteral("by the Kovalt Project"));
    QCOMPARE(int(notice.size()), 1);
    QCOMPARE_MM(notice.front().rect.left(), 12.12);
    QCOMPARE_MM(notice.front().rect.top(), 12.12);
    const auto web = textsStartingWith(first, QStringLiteral("kovalt.example.org"));
    QCOMPARE(int(web.size()), 1);
    QCOMPARE_MM(web.front().rect.left(), 156.05);
    QCOMPARE_MM(web.front().rect.top(), 12.12);
    QCOMPARE(web.front().font.family, QStringLiteral("Verdana"));
    QVERIFY(web.front().font.bold);

    const auto heading = textsStartingWith(first, QStringLiteral("TITLES I NEED")).front();
    QCOMPARE_MM(heading.rect.left(), 12.12);
    // Band top plus the control's offset inside it: 29.84 + 2.12. Likewise the rows below are at
    // 40.42 + 0.79 = 41.21.
    QCOMPARE_MM(heading.rect.top(), 31.96);
    QCOMPARE_MM(heading.rect.height(), 5.03);
    QCOMPARE(heading.font.pointSize, 12.0);
    QVERIFY(heading.font.bold);
    QCOMPARE(heading.background, QColor(180, 180, 180));

    const auto firstRows = rows(first);
    QCOMPARE_MM(firstRows.front().rect.top(), 41.21);
    QCOMPARE_MM(firstRows.back().rect.top(), 41.21 + 36 * 6.35);
    QCOMPARE(firstRows.front().background, QColor(Qt::white));

    const TextOp number = footers(first).front();
    QCOMPARE_MM(number.rect.center().x(), 105);
    QCOMPARE_MM(number.rect.width(), 16.40);
    QCOMPARE_MM(number.rect.top(), 281.44);
    QCOMPARE(number.align, Align::Centre);

    // Page 2: the heading at the top margin, the first row under it.
    const Page second = document->page(1);
    QCOMPARE_MM(textsStartingWith(second, QStringLiteral("TITLES I NEED")).front().rect.top(), 12.12);
    // Without the title band the column header starts at the margin: 10 + 10.58 + 0.79 = 21.37. A
    // 41st row would end at 280.93, just past the footer's top at 280.65.
    QCOMPARE_MM(rows(second).front().rect.top(), 21.37);
    QCOMPARE_MM(rows(second).back().rect.top(), 21.37 + 39 * 6.35);
}

void TestReportLayout::headingInBothLanguages_data() {
    QTest::addColumn<QString>("heading");
    QTest::newRow("English") << QStringLiteral("TITLES I NEED");
    QTest::newRow("Italian") << QStringLiteral("TITOLI MANCANTI");
}

void TestReportLayout::headingInBothLanguages() {
    QFETCH(QString, heading);
    TPRINTLIST form;
    // Set twice so that the test fails if the first caption lingers anywhere in the layout.
    form.QRLabel3->setCaption(QStringLiteral("something else first"));
    form.QRLabel3->setCaption(heading);
    form.QuickRep1->setRecords(std::make_shared<ListRecords>(QStringLiteral("Title"), titles(200)));
    const auto document = form.QuickRep1->layout();
    // 37 + 4 * 40 = 197, so the last 3 of 200 titles need a sixth page.
    QCOMPARE(document->pageCount(), 6);
    for (int index = 0; index < document->pageCount(); ++index) {
        const auto found = textsStartingWith(document->page(index), heading);
        QCOMPARE(int(found.size()), 1);
        QCOMPARE(found.front().text, heading);
        QCOMPARE_MM(found.front().rect.top(), index == 0 ? 31.96 : 12.12);
    }
}

void TestReportLayout::longTitleCutAtBandEdge() {
    const QString longTitle(100, QLatin1Char('W'));
    TPRINTLIST form;
    form.QuickRep1->setRecords(std::make_shared<ListRecords>(
        QStringLiteral("Title"), QStringList{longTitle, QStringLiteral("Short")}));
    const auto pageRows = rows(form.QuickRep1->layout()->page(0));
    QCOMPARE(int(pageRows.size()), 2);
    const TextOp cut = pageRows.front();
    // The right edge of the band: 210 mm paper less the 10 mm margin. The unchanged height below
    // shows that the title is cut and not wrapped to a second line.
    QCOMPARE_MM(cut.rect.right(), 200);
    QCOMPARE_MM(cut.rect.height(), 4.50);
    // U+2026 is the single ellipsis character, which must still fit in the width along with the
    // kept letters.
    QVERIFY(cut.text.endsWith(QChar(0x2026)));
    QVERIFY(cut.text.size() < longTitle.size());
    QVERIFY(textWidthMm(cut.font, cut.text) <= cut.rect.width() + 0.01);
    // The band keeps its height: the next title follows 6.35 mm lower.
    QCOMPARE_MM(pageRows.back().rect.top() - cut.rect.top(), 6.35);
    QCOMPARE(pageRows.back().text, QStringLiteral("Short"));
}

void TestReportLayout::coverSheetFrames_data() {
    QTest::addColumn<QStringList>("filled");
    QTest::addColumn<QList<QRectF>>("places"); // from the paper's top-left corner, in mm
    // Given as top-left and bottom-right corners. Fronts are 120.12 mm square, backs 151.08 x
    // 116.94, and the lower place of each kind is 127 mm below the upper one.
    const QRectF front1(QPointF(45.98, 23.49), QPointF(166.10, 143.61));
    const QRectF back1(QPointF(29.05, 27.73), QPointF(180.13, 144.67));
    const QRectF front2(QPointF(45.98, 150.49), QPointF(166.10, 270.61));
    const QRectF back2(QPointF(29.05, 154.73), QPointF(180.13, 271.67));
    QTest::newRow("one front cover") << QStringList{"front1"} << QList<QRectF>{front1};
    QTest::newRow("two front covers") << QStringList{"front1", "front2"} << QList<QRectF>{front1, front2};
    QTest::newRow("front and back") << QStringList{"front1", "back2"} << QList<QRectF>{front1, back2};
    QTest::newRow("two back covers") << QStringList{"back1", "back2"} << QList<QRectF>{back1, back2};
    QTest::newRow("no picture") << QStringList{} << QList<QRectF>{};
}

void TestReportLayout::coverSheetFrames() {
    QFETCH(QStringList, filled);
    QFETCH(QList<QRectF>, places);
    TSTAMPA form;
    // The names in the data rows must be the frames' object names, since findChild returns null
    // for an unknown one and the result is used at once.
    for (const QString& name : filled)
        form.findChild<ImageFrame*>(name)->setPicture(solid(Qt::red));
    const auto document = form.QuickRep1->layout();
    QCOMPARE(document->pageCount(), 1);
    const auto drawn = pictures(document->page(0));
    // Frames left without a picture add nothing to the page, and the filled ones are expected in
    // the order of the data row.
    QCOMPARE(int(drawn.size()), places.size());
    for (int i = 0; i < places.size(); ++i) {
        // A 640 x 480 picture squeezed to the frame exactly, square or not.
        // The places on the sheet are sums of rounded lengths: within 0.02 mm of them.
        const QRectF rect = drawn[size_t(i)].rect;
        QVERIFY(std::abs(rect.left() - places[i].left()) < 0.02);
        QVERIFY(std::abs(rect.top() - places[i].top()) < 0.02);
        QVERIFY(std::abs(rect.right() - places[i].right()) < 0.02);
        QVERIFY2(std::abs(rect.bottom() - places[i].bottom()) < 0.02, qPrintable(QString::number(rect.bottom())));
        QCOMPARE(drawn[size_t(i)].clip, drawn[size_t(i)].rect);
    }
    // The gap between the two fronts, 150.49 - 143.61, is checked to the finer tolerance because
    // both edges come from the same layout.
    if (filled == QStringList{"front1", "front2"})
        QCOMPARE_MM(drawn[1].rect.top() - drawn[0].rect.bottom(), 6.88);
}

void TestReportLayout::coverSheetTextsAndEmptyFrames() {
    TSTAMPA form;
    const Page page = form.QuickRep1->layout()->page(0);
    QVERIFY(pictures(page).empty());
    const auto printedBy = textsStartingWith(page, QStringLiteral("Printed by Kovalt"));
    QCOMPARE(int(printedBy.size()), 1);
    QCOMPARE_MM(printedBy.front().rect.center().x(), 105);
    QCOMPARE_MM(printedBy.front().rect.top(), 10.53);
    QCOMPARE_MM(printedBy.front().rect.height(), 4.50);
    QCOMPARE(printedBy.front().font.family, QStringLiteral("Verdana"));
    QVERIFY(printedBy.front().font.bold);
    const auto notice = textsStartingWith(page, QStringLiteral("by the Kovalt Project"));
    QCOMPARE_MM(notice.front().rect.center().x(), 105);
    QCOMPARE_MM(notice.front().rect.top(), 14.23);
    const auto web = textsStartingWith(page, QStringLiteral("kovalt.example.org"));
    QCOMPARE_MM(web.front().rect.center().x(), 105);
    QCOMPARE_MM(web.front().rect.top(), 297 - 10 - 4.23);
    // The three texts found above are all there is: empty frames leave no placeholder text either.
    QCOMPARE(int(texts(page).size()), 3);
}

void TestReportLayout::framesKeepTheirOwnCopy() {
    TSTAMPA form;
    QImage source = solid(Qt::red, 20, 20);
    form.front1->setPicture(source);
    // Both changes come after setPicture. The pixel at 0, 0 would turn blue and the one at 10, 10
    // green if the frame still followed the source.
    source.fill(Qt::green);
    QPainter(&source).fillRect(0, 0, 5, 5, Qt::blue);
    QCOMPARE(form.front1->picture().pixelColor(0, 0), QColor(Qt::red));
    const auto drawn = pictures(form.QuickRep1->layout()->page(0));
    QCOMPARE(drawn.front().image.decoded().pixelColor(10, 10), QColor(Qt::red));
    // A null image empties the frame again, and the next layout has no picture for it.
    form.front1->setPicture(QImage());
    QVERIFY(form.front1->picture().isNull());
    QVERIFY(pictures(form.QuickRep1->layout()->page(0)).empty());
}

void TestReportLayout::stretchedPictureFillsItsFrameWhenDrawn() {
    TSTAMPA form;
    // About 5.3 to 1 against the inlay's 1.3 to 1. If the proportions were kept, the picture would
    // be some 28 mm high and the corners probed below would stay white.
    form.back2->setPicture(solid(Qt::blue, 64, 12)); // far from the inlay's proportions
    const Page page = form.QuickRep1->layout()->page(0);
    // One pixel is 0.25 mm, so probes 0.5 mm from an edge stand two pixels clear of it and
    // rounding can't tip them over.
    constexpr double pxPerMm = 4;
    QImage paper(int(210 * pxPerMm), int(297 * pxPerMm), QImage::Format_RGB32);
    // The image starts with undefined pixels, and the probes outside the inlay need a known white.
    paper.fill(Qt::white);
    {
        // The inner block ends the painter, and with it all drawing on the image, before any pixel
        // is read.
        QPainter painter(&paper);
        renderPage(painter, page, pxPerMm, pxPerMm);
    }
    const auto at = [&](double xMm, double yMm) {
        return paper.pixelColor(int(xMm * pxPerMm), int(yMm * pxPerMm));
    };
    // Blue to every edge of the back inlay, white just outside it and in the empty upper half.
    QCOMPARE(at(29.05 + 0.5, 154.73 + 0.5), QColor(Qt::blue));
    QCOMPARE(at(180.13 - 0.5, 271.67 - 0.5), QColor(Qt::blue));
    QCOMPARE(at(105, 213), QColor(Qt::blue));
    QCOMPARE(at(29.05 - 0.5, 200), QColor(Qt::white));
    QCOMPARE(at(180.13 + 0.5, 200), QColor(Qt::white));
    QCOMPARE(at(105, 154.73 - 0.6), QColor(Qt::white));
    // This point lies inside both upper places, front1 and back1, which were given no picture.
    QCOMPARE(at(105, 80), QColor(Qt::white));
}

// Supplies main(). The class with Q_OBJECT is declared in a .cpp file, so its moc output has to be
// included after it.
QTEST_MAIN(TestReportLayout)
#include "tst_reportlayout.moc"
