// The preview window as a user drives it: caption, paging, zoom, saving, loading and PDF export;
// the preview call returns when the window closes and nothing reaches a printer on its own.
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

#include "ReportTestSupport.h"
#include "covers/Unit13.h"
#include "exchange/Unit11.h"
#include "platform/report/PageView.h"
#include "platform/report/PreviewWindow.h"
#include "platform/report/Renderer.h"
#include "platform/report/ScaledPictures.h"
#include "platform/ui/ScriptedDialogs.h"

using namespace report;
using namespace reporttest;

namespace {

QString pageText(PreviewWindow* window) {
    for (QLabel* label : window->statusBar()->findChildren<QLabel*>()) {
        if (label->text().startsWith(QStringLiteral("Page ")))
            return label->text();
    }
    return QString();
}

QString progressText(PreviewWindow* window) {
    for (QLabel* label : window->statusBar()->findChildren<QLabel*>()) {
        if (label->text().endsWith(QLatin1Char('%')))
            return label->text();
    }
    return QString();
}

// A page within every bound of a page that still takes long to draw on the screen: 10,000 lines of
// 25 letters at 200 points, whose glyphs are too large to cache and are drawn as outlines.
Page heavyPage() {
    Page page;
    const Font font{QStringLiteral("DejaVu Sans"), 200, true, Qt::black};
    for (int i = 0; i < 10000; ++i) {
        QString text;
        for (int c = 0; c < 25; ++c)
            text += QChar(u'A' + (i + c * 7) % 26);
        page.ops.push_back(TextOp{QRectF((i % 5) * 40, (i / 5) % 290, 200, 70), text, font, Align::Left, QColor()});
    }
    return page;
}

void trigger(PreviewWindow* window, const QString& caption) {
    QAction* action = window->command(caption);
    QVERIFY2(action, qPrintable(caption));
    action->trigger();
}

} // namespace

class TestReportPreview : public QObject {
    Q_OBJECT

private slots:
    void previewShowsPagesModally();
    void zooms();
    void saveLoadAndExport();
    void loadingAMissingOrDamagedFile();
    void coverSheetIsOnePage();
    void drawsOnlyWhatIsInView();
    void pictureScaledOncePerSize();
    void keysReadOnAndTurnPages();
    void heavyPageDrawnInSteps();
    void escapeClosesWhileAPageIsDrawn();
    void everyCommandVisibleAt1024();
    void placedOnOtherPaper_data();
    void placedOnOtherPaper();
    void printsOnThePaperChosenWithATitle();
};

void TestReportPreview::previewShowsPagesModally() {
    ui::ScriptedDialogs dialogs;
    TPRINTLIST form;
    form.QuickRep1->setRecords(std::make_shared<ListRecords>(QStringLiteral("Title"), titles(100)));
    QStringList seen;
    QStringList captions;
    bool maximised = false;
    dialogs.onModal = [&](QWidget* shown) {
        auto* window = qobject_cast<PreviewWindow*>(shown);
        if (!window)
            return 0;
        captions << window->windowTitle();
        maximised = window->windowState().testFlag(Qt::WindowMaximized);
        seen << progressText(window) << pageText(window);
        trigger(window, QStringLiteral("Next page"));
        seen << pageText(window);
        trigger(window, QStringLiteral("Last page"));
        seen << pageText(window);
        seen << (window->command(QStringLiteral("Next page"))->isEnabled() ? "next on" : "next off");
        trigger(window, QStringLiteral("Previous page"));
        seen << pageText(window);
        trigger(window, QStringLiteral("First page"));
        seen << pageText(window);
        seen << (window->command(QStringLiteral("Previous page"))->isEnabled() ? "previous on" : "previous off");
        // Every command a user can reach has a name a screen reader reads.
        for (QToolButton* button : window->findChildren<QToolButton*>()) {
            if (button->defaultAction() && button->defaultAction()->text().isEmpty())
                seen << "a command without a name";
        }
        trigger(window, QStringLiteral("&Close"));
        return 0;
    };
    form.QuickRep1->preview();
    QCOMPARE(captions, QStringList{QStringLiteral("Print Preview")});
    QVERIFY(maximised);
    QCOMPARE(seen, (QStringList{"100%", "Page 1 of 3", "Page 2 of 3", "Page 3 of 3", "next off",
                                "Page 2 of 3", "Page 1 of 3", "previous off"}));
    QCOMPARE(dialogs.modals.size(), 1);
    QVERIFY(dialogs.errors.isEmpty());
}

void TestReportPreview::zooms() {
    PreviewWindow window;
    TPRINTLIST form;
    window.setDocument(form.QuickRep1->layout());
    window.showNormal();
    window.resize(1000, 700);
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.zoom(), PreviewWindow::Zoom::Width);
    const double width = window.pixelsPerMm();
    trigger(&window, QStringLiteral("Zoom to fit"));
    const double fit = window.pixelsPerMm();
    QVERIFY(fit < width); // a whole A4 page in a landscape window is narrower than its width
    QVERIFY2(fit * 297 <= 700, qPrintable(QStringLiteral("%1 px/mm in %2 x %3").arg(fit).arg(window.width()).arg(window.height())));
    trigger(&window, QStringLiteral("100%"));
    QCOMPARE(window.pixelsPerMm(), window.logicalDpiX() / 25.4);
    trigger(&window, QStringLiteral("Zoom to width"));
    QCOMPARE(window.pixelsPerMm(), width);
    QVERIFY(width * 210 <= 1000);
}

void TestReportPreview::saveLoadAndExport() {
    QTemporaryDir dir;
    ui::ScriptedDialogs dialogs;
    TPRINTLIST form;
    form.QuickRep1->setRecords(std::make_shared<ListRecords>(QStringLiteral("Title"), titles(40)));
    PreviewWindow window;
    window.setDocument(form.QuickRep1->layout());
    const QString saved = dir.filePath(QStringLiteral("list.qrp"));
    const QString pdf = dir.filePath(QStringLiteral("list.pdf"));
    dialogs.fileAnswers << saved << pdf;
    trigger(&window, QStringLiteral("Save Report"));
    trigger(&window, QStringLiteral("Export PDF"));
    QVERIFY(dialogs.errors.isEmpty());
    QCOMPARE(dialogs.fileDialogs.size(), 2);
    QCOMPARE(dialogs.fileDialogs[0].title, QStringLiteral("Save Report"));
    QVERIFY(dialogs.fileDialogs[0].filter.contains(QStringLiteral("*.qrp")));
    QFile file(pdf);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.read(5) == "%PDF-");

    // Loading shows the saved pages in place of the report's own.
    PreviewWindow other;
    TSTAMPA cover;
    other.setDocument(cover.QuickRep1->layout());
    QCOMPARE(pageText(&other), QStringLiteral("Page 1 of 1"));
    dialogs.fileAnswers << saved;
    trigger(&other, QStringLiteral("Load Report"));
    QVERIFY(dialogs.errors.isEmpty());
    QCOMPARE(pageText(&other), QStringLiteral("Page 1 of 2"));
    QCOMPARE(other.document()->page(1), window.document()->page(1));
}

void TestReportPreview::loadingAMissingOrDamagedFile() {
    QTemporaryDir dir;
    ui::ScriptedDialogs dialogs;
    TSTAMPA cover;
    PreviewWindow window;
    window.setDocument(cover.QuickRep1->layout());
    const auto before = window.document();
    QFile damaged(dir.filePath(QStringLiteral("damaged.qrp")));
    QVERIFY(damaged.open(QIODevice::WriteOnly));
    damaged.write("KVLTQRP\n\1\0\0\0garbage");
    damaged.close();
    dialogs.fileAnswers << dir.filePath(QStringLiteral("gone.qrp")) << damaged.fileName();
    trigger(&window, QStringLiteral("Load Report"));
    trigger(&window, QStringLiteral("Load Report"));
    QCOMPARE(dialogs.errors.size(), 2);
    QCOMPARE(dialogs.errors[0], QStringLiteral("File does not exist."));
    QVERIFY2(dialogs.errors[1].startsWith(QStringLiteral("Not a valid report file")),
             qPrintable(dialogs.errors[1]));
    QCOMPARE(window.document(), before); // the pages shown stay
}

void TestReportPreview::coverSheetIsOnePage() {
    ui::ScriptedDialogs dialogs;
    TSTAMPA cover;
    cover.front1->setPicture(QImage(640, 480, QImage::Format_RGB32));
    cover.back2->setPicture(QImage(300, 200, QImage::Format_RGB32));
    QString shown;
    dialogs.onModal = [&](QWidget* window) {
        shown = pageText(qobject_cast<PreviewWindow*>(window));
        return 0;
    };
    cover.QuickRep1->preview();
    QCOMPARE(shown, QStringLiteral("Page 1 of 1"));
}

// A page as tall as A0 and only 10 mm wide, zoomed to the width of the window: the paper is tens of
// thousands of pixels tall, the drawn part only about what is in view.
void TestReportPreview::drawsOnlyWhatIsInView() {
    Page page;
    page.ops.push_back(FillOp{QRectF(0, 0, 10, 5), Qt::blue});
    page.ops.push_back(FillOp{QRectF(0, 1184, 10, 5), Qt::red});
    PreviewWindow window;
    window.setDocument(std::make_shared<StoredDocument>(QSizeF(10, 1189), std::vector<Page>{page}));
    window.showNormal();
    window.resize(1024, 740);
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* view = window.findChild<PageView*>();
    auto* scroll = window.findChild<QScrollArea*>();
    view->repaint();
    const QSize paper(qRound(10 * window.pixelsPerMm()), qRound(1189 * window.pixelsPerMm()));
    QVERIFY2(qint64(paper.width()) * paper.height() > 4 * PageView::maxDrawnPixels / 10,
             qPrintable(QStringLiteral("%1 x %2").arg(paper.width()).arg(paper.height())));
    const QRect top = view->drawnArea();
    QVERIFY(!top.isEmpty());
    QVERIFY(qint64(top.width()) * top.height() <= PageView::maxDrawnPixels);
    QVERIFY2(top.height() <= 2 * scroll->viewport()->height(), qPrintable(QString::number(top.height())));
    QCOMPARE(top.top(), 0);
    QCOMPARE(scroll->viewport()->grab().toImage().pixelColor(scroll->viewport()->width() / 2, PageView::desk + 2),
             QColor(Qt::blue));
    // At the foot of the page the drawn part has moved there, and shows the page's last fill.
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    view->repaint();
    const QRect foot = view->drawnArea();
    QCOMPARE(foot.bottom(), paper.height() - 1);
    QVERIFY(foot.height() <= 2 * scroll->viewport()->height());
    const QImage shown = scroll->viewport()->grab().toImage();
    QCOMPARE(shown.pixelColor(shown.width() / 2, shown.height() - PageView::desk - 3), QColor(Qt::red));
}

void TestReportPreview::pictureScaledOncePerSize() {
    // One large picture drawn a thousand times into 1 mm squares: scaled once for that size.
    QImage picture(2000, 2000, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    Page page;
    for (int i = 0; i < 1000; ++i) {
        const QRectF square(10 + (i % 40) * 4, 10 + (i / 40) * 4, 1, 1);
        page.ops.push_back(ImageOp{square, square, picture});
    }
    ScaledPictures& cache = ScaledPictures::shared();
    cache.clear();
    QImage target(210 * 4, 297 * 4, QImage::Format_ARGB32_Premultiplied);
    target.fill(Qt::white);
    QPainter painter(&target);
    renderPage(painter, page, 4, 4);
    painter.end();
    QCOMPARE(cache.misses(), 1);
    QCOMPARE(cache.hits(), 999);
    QCOMPARE(target.pixelColor(10 * 4 + 2, 10 * 4 + 2), QColor(Qt::darkGreen));
    // Drawn again at another size: scaled once more, from the halvings kept.
    QPainter again(&target);
    renderPage(again, page, 6, 6);
    again.end();
    QCOMPARE(cache.misses(), 2);
    QCOMPARE(cache.hits(), 999 * 2);
    QVERIFY(cache.bytes() < 16 * 1024 * 1024);
}

void TestReportPreview::keysReadOnAndTurnPages() {
    TPRINTLIST form;
    form.QuickRep1->setRecords(std::make_shared<ListRecords>(QStringLiteral("Title"), titles(100)));
    PreviewWindow window;
    window.setDocument(form.QuickRep1->layout());
    window.showNormal();
    window.resize(1024, 740);
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QApplication::processEvents();
    auto* scroll = window.findChild<QScrollArea*>();
    QScrollBar* bar = scroll->verticalScrollBar();
    QVERIFY2(bar->maximum() > scroll->viewport()->height(), "the page at width is taller than two views");
    const int view = scroll->viewport()->height();
    const auto key = [&](Qt::Key k) {
        QTest::keyClick(&window, k);
        return QStringLiteral("%1@%2").arg(window.currentPage() + 1).arg(bar->value());
    };
    QCOMPARE(key(Qt::Key_PageDown), QStringLiteral("1@%1").arg(view));
    // On to the page's end, then over to the top of page 2.
    int presses = 1;
    while (bar->value() < bar->maximum() && presses < 50) {
        key(Qt::Key_PageDown);
        ++presses;
    }
    QVERIFY(presses < 50);
    QCOMPARE(key(Qt::Key_PageDown), QStringLiteral("2@0"));
    // Back over the top to page 1's end.
    QCOMPARE(key(Qt::Key_PageUp), QStringLiteral("1@%1").arg(bar->maximum()));
    QCOMPARE(key(Qt::Key_PageUp), QStringLiteral("1@%1").arg(bar->maximum() - view));
    QCOMPARE(key(Qt::Key_Right), QStringLiteral("2@0"));
    QCOMPARE(key(Qt::Key_End), QStringLiteral("3@0"));
    QCOMPARE(key(Qt::Key_PageDown).left(2), QStringLiteral("3@"));
    QCOMPARE(key(Qt::Key_Left), QStringLiteral("2@0"));
    QCOMPARE(key(Qt::Key_Home), QStringLiteral("1@0"));
    QCOMPARE(key(Qt::Key_PageUp), QStringLiteral("1@0")); // nothing before the first page
    QCOMPARE(pageText(&window), QStringLiteral("Page 1 of 3"));
}

// A page that takes longer than a blink is drawn in steps: the window answers keys meanwhile, and
// the page grows until it is whole.
void TestReportPreview::heavyPageDrawnInSteps() {
    Page light;
    light.ops.push_back(FillOp{QRectF(0, 0, 210, 297), Qt::yellow});
    PreviewWindow window;
    window.setDocument(std::make_shared<StoredDocument>(QSizeF(210, 297), std::vector<Page>{heavyPage(), light}));
    window.showNormal();
    window.resize(1024, 740);
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* view = window.findChild<PageView*>();
    view->repaint();
    QVERIFY2(view->isDrawing(), "the heavy page was drawn in one go");
    // Turning the page is answered before the heavy one is done, and the drawing of it given up.
    QTest::keyClick(&window, Qt::Key_Right);
    QCOMPARE(window.currentPage(), 1);
    view->repaint();
    QVERIFY(!view->isDrawing());
    QCOMPARE(view->accessibleName(), QStringLiteral("Page 2 of 2"));
    // Back on it, it is drawn on in steps until it is whole.
    QTest::keyClick(&window, Qt::Key_Left);
    view->repaint();
    QVERIFY(view->isDrawing());
    QTRY_VERIFY_WITH_TIMEOUT(!view->isDrawing(), 120000);
    QCOMPARE(view->accessibleName(), QStringLiteral("Page 1 of 2"));
    const QImage shown = view->grab().toImage();
    int dark = 0;
    for (int y = PageView::desk; y < shown.height(); y += 4) {
        for (int x = PageView::desk; x < shown.width() - PageView::desk; x += 4)
            dark += qGray(shown.pixel(x, y)) < 100;
    }
    QVERIFY2(dark > 1000, qPrintable(QString::number(dark)));
}

// Escape closes the preview at once, while a heavy page is still being drawn; its drawing stops.
void TestReportPreview::escapeClosesWhileAPageIsDrawn() {
    PreviewWindow window;
    window.setDocument(std::make_shared<StoredDocument>(QSizeF(210, 297), std::vector<Page>{heavyPage()}));
    window.showNormal();
    window.resize(1024, 740);
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* view = window.findChild<PageView*>();
    view->repaint();
    QVERIFY(view->isDrawing());
    QTest::keyClick(&window, Qt::Key_Escape);
    QVERIFY(!window.isVisible());
    QVERIFY(!view->isDrawing());
    // The page was never finished: closing did not wait for it.
    QCOMPARE(view->accessibleName(), QStringLiteral("Report page"));
}

void TestReportPreview::everyCommandVisibleAt1024() {
    PreviewWindow window;
    TSTAMPA cover;
    window.setDocument(cover.QuickRep1->layout());
    window.showNormal();
    window.resize(1024, 740);
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QApplication::processEvents();
    QStringList hidden;
    for (QToolBar* bar : window.findChildren<QToolBar*>()) {
        for (QAction* action : bar->actions()) {
            if (action->isSeparator())
                continue;
            QWidget* button = bar->widgetForAction(action);
            if (!button || !button->isVisible() ||
                !window.rect().contains(QRect(button->mapTo(&window, QPoint(0, 0)), button->size())))
                hidden << action->text();
        }
    }
    QCOMPARE(hidden, QStringList());
    QVERIFY(window.command(QStringLiteral("&Close")));
}

void TestReportPreview::placedOnOtherPaper_data() {
    QTest::addColumn<int>("paper");
    QTest::addColumn<int>("orientation");
    QTest::newRow("A4") << int(QPageSize::A4) << int(QPageLayout::Portrait);
    QTest::newRow("Letter") << int(QPageSize::Letter) << int(QPageLayout::Portrait);
    QTest::newRow("A4 landscape") << int(QPageSize::A4) << int(QPageLayout::Landscape);
    QTest::newRow("A3") << int(QPageSize::A3) << int(QPageLayout::Portrait);
    QTest::newRow("A5") << int(QPageSize::A5) << int(QPageLayout::Portrait);
}

void TestReportPreview::placedOnOtherPaper() {
    QFETCH(int, paper);
    QFETCH(int, orientation);
    const QSizeF a4(210, 297);
    const QPageLayout layout(QPageSize(QPageSize::PageSizeId(paper)), QPageLayout::Orientation(orientation),
                             QMarginsF(5, 5, 5, 5), QPageLayout::Millimeter);
    const QRectF place = placeOnPaper(a4, layout);
    const QRectF full = layout.fullRect(QPageLayout::Millimeter);
    if (paper == QPageSize::A4 && orientation == QPageLayout::Portrait) {
        QCOMPARE(place, QRectF(QPointF(0, 0), a4)); // its own paper: exactly at its size and place
        return;
    }
    const QRectF printable = full.marginsRemoved(QMarginsF(5, 5, 5, 5));
    QVERIFY2(printable.adjusted(-1e-6, -1e-6, 1e-6, 1e-6).contains(place),
             qPrintable(QStringLiteral("%1 %2 %3 %4").arg(place.x()).arg(place.y()).arg(place.width()).arg(place.height())));
    QVERIFY(std::abs(place.width() / place.height() - a4.width() / a4.height()) < 1e-6); // never stretched
    QVERIFY(place.width() <= a4.width() + 1e-6);                                          // never enlarged
    QVERIFY(std::abs(place.center().x() - printable.center().x()) < 1e-6);
    QVERIFY(std::abs(place.center().y() - printable.center().y()) < 1e-6);
    // As large as the printable area lets it be, unless that is more than its own size.
    QVERIFY(std::abs(place.width() - printable.width()) < 1e-6 || std::abs(place.height() - printable.height()) < 1e-6 ||
            std::abs(place.width() - a4.width()) < 1e-6);
}

// Through the print dialog (answered as a user would), on Letter paper chosen before: one Letter
// page named by the report's title; the next preview prints on the same choice.
void TestReportPreview::printsOnThePaperChosenWithATitle() {
    const QString pdfinfo = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
    QVERIFY2(!pdfinfo.isEmpty(), "pdfinfo (poppler-utils) is needed: scripts/install-deps.sh");
    QTemporaryDir dir;
    ui::ScriptedDialogs dialogs;
    QPrinter& printer = PreviewWindow::printer();
    const QString pdf = dir.filePath(QStringLiteral("printed.pdf"));
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    printer.setPageSize(QPageSize(QPageSize::Letter));
    QStringList shown;
    dialogs.onModal = [&](QWidget* window) {
        shown << window->windowTitle();
        if (auto* dialog = qobject_cast<QDialog*>(window))
            dialog->accept();
        return 0;
    };
    TPRINTLIST form;
    form.QuickRep1->setRecords(std::make_shared<ListRecords>(QStringLiteral("Title"), titles(10)));
    form.QRLabel3->setCaption(QStringLiteral("TITOLI MANCANTI"));
    {
        PreviewWindow window;
        window.setDocument(form.QuickRep1->layout());
        window.setDocumentTitle(form.QuickRep1->title());
        trigger(&window, QStringLiteral("Print"));
    }
    QCOMPARE(shown, QStringList{QStringLiteral("Print")});
    QVERIFY(dialogs.errors.isEmpty());
    QProcess info;
    info.start(pdfinfo, {pdf});
    QVERIFY(info.waitForFinished(30000));
    const QString out = QString::fromLocal8Bit(info.readAllStandardOutput());
    QVERIFY2(QRegularExpression(QStringLiteral("(^|\\n)Title: +Lista dei titoli mancanti\\n")).match(out).hasMatch(),
             qPrintable(out));
    QVERIFY2(out.contains(QStringLiteral("(letter)")), qPrintable(out));
    // Another preview later in the run finds the same printer and paper.
    PreviewWindow later;
    QCOMPARE(&later.printer(), &printer);
    QCOMPARE(later.printer().pageLayout().pageSize().id(), QPageSize::Letter);
    form.QRLabel3->setCaption(QStringLiteral("TITLES I NEED"));
    (void)form.QuickRep1->layout();
    QCOMPARE(form.QuickRep1->title(), QStringLiteral("Wanted list"));
    TSTAMPA cover;
    QCOMPARE(cover.QuickRep1->title(), QStringLiteral("Cover sheet"));
}

QTEST_MAIN(TestReportPreview)
#include "tst_reportpreview.moc"
