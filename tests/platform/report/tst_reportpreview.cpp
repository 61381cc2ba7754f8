// The preview window as a user drives it: caption, paging, zoom, saving, loading and PDF export;
// the preview call returns when the window closes and nothing reaches a printer on its own.
#include <QAction>
#include <QLabel>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

#include "ReportTestSupport.h"
#include "covers/Unit13.h"
#include "exchange/Unit11.h"
#include "platform/report/PreviewWindow.h"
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

QTEST_MAIN(TestReportPreview)
#include "tst_reportpreview.moc"
