#pragma once
// The print preview: laid-out pages shown one at a time, zoomed to the window's width at first,
// with paging, printing (through the system's printers), PDF export, and saving and loading report
// files. Nothing reaches a printer unless the user asks for it here.

#include <QMainWindow>
#include <functional>
#include <memory>

#include "platform/report/PageModel.h"

class QAction;
class QLabel;
class QPrinter;
class QScrollArea;

namespace report {

class PageView;

class PreviewWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit PreviewWindow(QWidget* parent = nullptr);
    ~PreviewWindow() override;

    void setDocument(std::shared_ptr<const Document> document);
    // The name print jobs and exported PDFs carry ("Wanted list", "Cover sheet").
    void setDocumentTitle(const QString& title);
    QString documentTitle() const { return m_title; }
    std::shared_ptr<const Document> document() const;
    int currentPage() const; // 0-based
    void showPage(int index);
    // One view's height further down (+1) or up (-1); past the page's end to the top of the next
    // page, past its top to the end of the previous one.
    void scrollByView(int direction);

    enum class Zoom { Fit, Actual, Width };
    void setZoom(Zoom zoom);
    Zoom zoom() const { return m_zoom; }
    double pixelsPerMm() const;

    // The toolbar's commands, by their caption ("Next page", "Save Report", ...).
    QAction* command(const QString& caption) const;

    void saveReportAs();   // asks for a file name
    void loadReportFrom(); // asks for a file name
    void exportPdf();      // asks for a file name
    void printerSetup();
    void print();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAction* addCommand(const QString& caption, const QKeySequence& key,
                        std::function<void()> handler);
    void applyZoom();
    void updateStatus();
public:
    // The printer the preview prints on: one for the whole run, so the choice made in a print or
    // setup dialog stays for the next print.
    static QPrinter& printer();

private:

    PageView* m_view;
    QScrollArea* m_scroll;
    QLabel* m_progress;
    QLabel* m_pageText;
    Zoom m_zoom = Zoom::Width;
    QString m_title;
    QList<QAction*> m_commands;
};

} // namespace report
