/*
 * Wraps a page view in a scrolling window with commands to zoom, turn pages, print, save, load and
 * export. The view owns the document and the current page; the window reads both back from it, and
 * keeps only the zoom mode and the title itself. A change therefore goes to the view first, and
 * the zoom or the status is worked out from the view afterwards. Commands are found again by their
 * caption, which is how the status update switches them on and off.
 */
#include "platform/report/PreviewWindow.h"

#include <QAction>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QEvent>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QToolBar>

#include "platform/Error.h"
#include "platform/report/PageView.h"
#include "platform/report/Renderer.h"
#include "platform/report/ReportFile.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/HandlerGuard.h"

namespace report {
namespace {

const QString reportFilter = QStringLiteral("Report files (*.qrp)");
const QString pdfFilter = QStringLiteral("PDF files (*.pdf)");

} // namespace

PreviewWindow::PreviewWindow(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("PreviewWindow"));
    setWindowTitle(QStringLiteral("Print Preview"));
    resize(1024, 740); // the size it returns to when no longer maximised
    setWindowState(Qt::WindowMaximized);

    m_view = new PageView;
    m_scroll = new QScrollArea(this);
    m_scroll->setAccessibleName(QStringLiteral("Pages"));
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // The scroll area takes ownership of the view and leaves its size alone, so the view's own
    // resize on a new zoom or document sets the scroll range.
    m_scroll->setWidget(m_view);
    // The viewport is watched rather than the window, because a scroll bar coming or going also
    // changes the room for the page.
    m_scroll->viewport()->installEventFilter(this);
    setCentralWidget(m_scroll);

    auto* tools = addToolBar(QStringLiteral("Preview"));
    tools->setAccessibleName(QStringLiteral("Preview"));
    tools->setMovable(false);
    tools->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Holds the variable by reference, so once it points to the second bar the same helper fills
    // that one.
    const auto addTo = [&tools](QAction* action) { tools->addAction(action); };
    addTo(addCommand(QStringLiteral("Zoom to fit"), {}, [this] { setZoom(Zoom::Fit); }));
    addTo(addCommand(QStringLiteral("100%"), {}, [this] { setZoom(Zoom::Actual); }));
    addTo(addCommand(QStringLiteral("Zoom to width"), {}, [this] { setZoom(Zoom::Width); }));
    tools->addSeparator();
    addTo(addCommand(QStringLiteral("First page"), QKeySequence(Qt::Key_Home), [this] { showPage(0); }));
    addTo(addCommand(QStringLiteral("Previous page"), QKeySequence(Qt::Key_Left), [this] { showPage(currentPage() - 1); }));
    addTo(addCommand(QStringLiteral("Next page"), QKeySequence(Qt::Key_Right), [this] { showPage(currentPage() + 1); }));
    // The document is used unchecked here: this command is disabled while there is none.
    addTo(addCommand(QStringLiteral("Last page"), QKeySequence(Qt::Key_End), [this] { showPage(document()->pageCount() - 1); }));
    // This replaces the key given when the command was made, so Home and End are listed again
    // beside their Ctrl forms.
    command(QStringLiteral("First page"))->setShortcuts({QKeySequence(Qt::Key_Home), QKeySequence(Qt::CTRL | Qt::Key_Home)});
    command(QStringLiteral("Last page"))->setShortcuts({QKeySequence(Qt::Key_End), QKeySequence(Qt::CTRL | Qt::Key_End)});
    // Reading on: a view's height at a time, crossing into the next or previous page at its end.
    addAction(addCommand(QStringLiteral("Scroll down"), QKeySequence(Qt::Key_PageDown), [this] { scrollByView(+1); }));
    // The two scroll commands have no button. Their keys work only once the actions are added to a
    // widget, here the window itself.
    addAction(addCommand(QStringLiteral("Scroll up"), QKeySequence(Qt::Key_PageUp), [this] { scrollByView(-1); }));
    // Printing, files and closing on a second bar: the thirteen commands side by side are wider
    // than a 1024-pixel window, and a bar that overflows hides its last ones behind an arrow.
    addToolBarBreak();
    tools = addToolBar(QStringLiteral("Output"));
    tools->setAccessibleName(QStringLiteral("Output"));
    tools->setMovable(false);
    tools->setToolButtonStyle(Qt::ToolButtonTextOnly);
    addTo(addCommand(QStringLiteral("Printer setup"), {}, [this] { printerSetup(); }));
    addTo(addCommand(QStringLiteral("Print"), QKeySequence::Print, [this] { print(); }));
    tools->addSeparator();
    addTo(addCommand(QStringLiteral("Save Report"), QKeySequence::Save, [this] { saveReportAs(); }));
    addTo(addCommand(QStringLiteral("Load Report"), QKeySequence::Open, [this] { loadReportFrom(); }));
    addTo(addCommand(QStringLiteral("Export PDF"), {}, [this] { exportPdf(); }));
    tools->addSeparator();
    addTo(addCommand(QStringLiteral("&Close"), QKeySequence(Qt::Key_Escape), [this] { close(); }));

    m_progress = new QLabel;
    m_progress->setAccessibleName(QStringLiteral("Layout progress"));
    m_pageText = new QLabel;
    m_pageText->setAccessibleName(QStringLiteral("Page"));
    statusBar()->addWidget(m_progress);
    statusBar()->addWidget(m_pageText, 1);
    // Must come after the labels and commands are made, since it uses them without checking for
    // null.
    updateStatus();
}

PreviewWindow::~PreviewWindow() = default;

// The caption serves as the text, the object name and the key for later lookup, so changing one
// here means changing it wherever it is looked up. The handler runs inside ui::guard.
QAction* PreviewWindow::addCommand(const QString& caption, const QKeySequence& key,
                                   std::function<void()> handler) {
    auto* action = new QAction(caption, this);
    action->setObjectName(caption);
    if (!key.isEmpty())
        action->setShortcut(key);
    connect(action, &QAction::triggered, this, [handler = std::move(handler)] { ui::guard(handler); });
    m_commands << action;
    return action;
}

// The match is exact, an ampersand included: the closing command is found as "&Close", not
// "Close". An unknown caption gives null, which the callers in this class do not test for.
QAction* PreviewWindow::command(const QString& caption) const {
    for (QAction* action : m_commands) {
        if (action->text() == caption)
            return action;
    }
    return nullptr;
}

// The view gets the document first, because the zoom and the status read it back from there. A
// null document leaves the zoom as it was and disables the commands that need one.
void PreviewWindow::setDocument(std::shared_ptr<const Document> document) {
    m_view->setDocument(document);
    applyZoom();
    updateStatus();
    // Once the first page is up, the last page is drawn ahead: a jump to the end of a long list
    // then shows it at once.
    if (document && document->pageCount() > 1)
        m_view->drawAheadAfterPainting(document->pageCount() - 1);
}

std::shared_ptr<const Document> PreviewWindow::document() const {
    return m_view->document();
}

int PreviewWindow::currentPage() const {
    return m_view->page();
}

// The view clamps the index, so asking for page -1 shows the first page. The status is updated
// last to read the page really reached. Showing the current page again still scrolls to its top.
void PreviewWindow::showPage(int index) {
    if (!document())
        return;
    m_view->setPage(index);
    m_scroll->verticalScrollBar()->setValue(0);
    updateStatus();
}

// With a viewport 700 pixels high and a scroll range of 0 to 1000, going down moves from 0 to 700,
// then to 1000, then to the top of the next page. A page that fits whole has no range, so each
// step turns a page.
void PreviewWindow::scrollByView(int direction) {
    const auto doc = document();
    if (!doc)
        return;
    QScrollBar* bar = m_scroll->verticalScrollBar();
    const int step = std::max(1, m_scroll->viewport()->height());
    if (direction > 0) {
        if (bar->value() < bar->maximum()) {
            bar->setValue(std::min(bar->maximum(), bar->value() + step));
        } else if (currentPage() < doc->pageCount() - 1) {
            showPage(currentPage() + 1);
        }
    } else {
        if (bar->value() > bar->minimum()) {
            bar->setValue(std::max(bar->minimum(), bar->value() - step));
        } else if (currentPage() > 0) {
            showPage(currentPage() - 1);
            // The range still holds after the turn, as the view's size follows the document's page
            // size and not the single page.
            bar->setValue(bar->maximum()); // the previous page from its end
        }
    }
}

// The mode is kept so that a resize or a new document can apply it again.
void PreviewWindow::setZoom(Zoom zoom) {
    m_zoom = zoom;
    applyZoom();
}

double PreviewWindow::pixelsPerMm() const {
    return m_view->pixelsPerMm();
}

// Works out pixels per millimetre from the mode; the view clamps the result to 0.2 to 40, which
// also covers a window too small to leave any room. For A4 in a viewport of 1024 by 700 the desk
// leaves 1000 by 676, and fitting takes the smaller of 1000/210 and 676/297, about 2.28.
void PreviewWindow::applyZoom() {
    const auto doc = document();
    if (!doc)
        return;
    const QSizeF paper = doc->pageSize();
    const QSize room = m_scroll->viewport()->size() - QSize(2 * PageView::desk, 2 * PageView::desk);
    double pxPerMm = logicalDpiX() / 25.4;
    if (m_zoom == Zoom::Width) {
        // Leave room for the vertical scroll bar the taller page will need.
        const int bar = m_scroll->verticalScrollBar()->sizeHint().width();
        // A visible bar has already narrowed the viewport, so its width is taken off only while it
        // is hidden. Both cases give the same zoom, and the bar appearing does not set off another
        // change.
        pxPerMm = (room.width() - (m_scroll->verticalScrollBar()->isVisible() ? 0 : bar)) /
                  paper.width();
    } else if (m_zoom == Zoom::Fit) {
        pxPerMm = std::min(room.width() / paper.width(), room.height() / paper.height());
    }
    m_view->setPixelsPerMm(pxPerMm);
}

void PreviewWindow::updateStatus() {
    const auto doc = document();
    // Pages are laid out as they are shown; the page count is known at once.
    m_progress->setText(doc ? QStringLiteral("100%") : QString());
    m_pageText->setText(doc ? QStringLiteral("Page %1 of %2").arg(currentPage() + 1).arg(doc->pageCount())
                            : QString());
    // A single page is both first and last, so all four page commands are then disabled, as they
    // are without a document.
    const bool first = !doc || currentPage() == 0;
    const bool last = !doc || currentPage() == doc->pageCount() - 1;
    command(QStringLiteral("First page"))->setEnabled(!first);
    command(QStringLiteral("Previous page"))->setEnabled(!first);
    command(QStringLiteral("Next page"))->setEnabled(!last);
    command(QStringLiteral("Last page"))->setEnabled(!last);
    for (const QString& caption : {QStringLiteral("Print"), QStringLiteral("Save Report"),
                                   QStringLiteral("Export PDF")})
        command(caption)->setEnabled(doc != nullptr);
}

// Actual size does not depend on the room, so a resize leaves it alone. The event is passed on in
// either case.
bool PreviewWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize && m_zoom != Zoom::Actual)
        applyZoom();
    return QMainWindow::eventFilter(watched, event);
}

QPrinter& PreviewWindow::printer() {
    // One printer for the whole run, made when first needed (asking the print system for its
    // printers takes a moment): the printer, paper and orientation chosen stay for the next print.
    static QPrinter* shared = nullptr;
    if (!shared) {
        shared = new QPrinter(QPrinter::HighResolution);
        shared->setPageSize(QPageSize(QPageSize::A4));
        shared->setPageOrientation(QPageLayout::Portrait);
        shared->setCopyCount(1);
        shared->setDuplex(QPrinter::DuplexNone);
        shared->setFullPage(true);
        // The routine runs while the application object is being destroyed; a plain static printer
        // would outlive it. The pointer is cleared so that it does not dangle.
        qAddPostRoutine([] {
            delete shared;
            shared = nullptr;
        });
    }
    return *shared;
}

void PreviewWindow::printerSetup() {
    // The print dialog without printing: the system's printers to choose from, and paper and
    // orientation under its properties.
    QPrinter& target = printer();
    QPrintDialog dialog(&target, this);
    dialog.setWindowTitle(QStringLiteral("Printer setup"));
    dialog.setOptions(QAbstractPrintDialog::PrintShowPageSize);
    // The button is looked up by its type, and a dialog without such a box keeps its own captions.
    if (auto* buttons = dialog.findChild<QDialogButtonBox*>()) {
        if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok))
            ok->setText(QStringLiteral("OK"));
    }
    // The result is not needed: the dialog works on the shared printer, where print() finds what
    // was chosen.
    ui::dialogs().showModal(&dialog);
}

void PreviewWindow::print() {
    // This copy keeps the document alive while the dialog runs its own event loop, even if the
    // view is given another.
    const auto doc = document();
    if (!doc)
        return;
    QPrinter& target = printer();
    QPrintDialog dialog(&target, this);
    dialog.setWindowTitle(QStringLiteral("Print"));
    dialog.setMinMax(1, doc->pageCount());
    dialog.setOptions(QAbstractPrintDialog::PrintPageRange | QAbstractPrintDialog::PrintCurrentPage |
                      QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
    ui::dialogs().showModal(&dialog);
    if (dialog.result() != QDialog::Accepted)
        return;
    // Pages count from 0 here and from 1 in the dialog. The whole document is the default; a range
    // of 3 to 5 becomes 2 to 4.
    int from = 0;
    int to = doc->pageCount() - 1;
    if (target.printRange() == QPrinter::PageRange && target.fromPage() > 0) {
        from = target.fromPage() - 1;
        // An end before the start is raised to it, so at least one page is asked for.
        to = std::max(from, target.toPage() - 1);
    } else if (target.printRange() == QPrinter::CurrentPage) {
        from = to = currentPage();
    }
    target.setFullPage(true);
    // The queue and a PDF printer name the job by the report's title.
    target.setDocName(m_title);
    target.setCreator(QStringLiteral("Kovalt"));
    printDocument(*doc, target, from, to);
}

void PreviewWindow::saveReportAs() {
    const auto doc = document();
    if (!doc)
        return;
    const QString path = ui::dialogs().saveFileName(this, QStringLiteral("Save Report"), reportFilter,
                                                    QStringLiteral("qrp"));
    if (!path.isEmpty())
        saveReport(*doc, path);
}

void PreviewWindow::loadReportFrom() {
    const QString path = ui::dialogs().openFileName(this, QStringLiteral("Load Report"), reportFilter);
    if (path.isEmpty())
        return;
    // Loading finishes before the window changes, so a load that throws leaves the present report
    // on screen.
    setDocument(loadReport(path));
    // The view already starts a new document at its first page; this also scrolls back to the top.
    showPage(0);
}

void PreviewWindow::exportPdf() {
    const auto doc = document();
    if (!doc)
        return;
    const QString path = ui::dialogs().saveFileName(this, QStringLiteral("Export PDF"), pdfFilter,
                                                    QStringLiteral("pdf"));
    if (!path.isEmpty())
        writePdf(*doc, path, m_title);
}

// The title is read when a print or PDF export starts, so it applies from the next one on and
// leaves the window's caption alone.
void PreviewWindow::setDocumentTitle(const QString& title) {
    m_title = title;
}

} // namespace report
