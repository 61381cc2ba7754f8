#pragma once
// One laid-out page drawn as paper on a grey desk at a zoom factor. Only the part of the page in
// view (with some room around it for scrolling) is drawn into a picture, so a tall page or a high
// zoom never costs more memory than a few screens; scrolling within that room and repainting cost
// nothing more. The top of one more page can be drawn ahead.
//
// A page that takes longer than a blink to draw is drawn in steps of a blink, the event loop
// running between them: what is drawn so far is shown, and keys (Escape), scrolling and closing
// are answered at once.

#include <QImage>
#include <QWidget>
#include <memory>
#include <optional>

#include "platform/report/PageModel.h"

class QTimer;

namespace report {

class PageView : public QWidget {
    Q_OBJECT
public:
    explicit PageView(QWidget* parent = nullptr);

    void setDocument(std::shared_ptr<const Document> document);
    std::shared_ptr<const Document> document() const { return m_document; }
    void setPage(int index);
    int page() const { return m_page; }
    void setPixelsPerMm(double pxPerMm);
    double pixelsPerMm() const { return m_pxPerMm; }

    // Draws the top of a page into a spare picture once the page shown has been painted and the
    // event loop is idle again, so turning to it later costs nothing.
    void drawAheadAfterPainting(int index);

    // The part of the page held drawn, in pixels from the paper's top-left corner (empty before the
    // first paint), and the most pixels a drawn part may have.
    QRect drawnArea() const { return m_drawing ? m_drawing->drawn.area : m_shown.area; }
    // Whether a page is being drawn in steps.
    bool isDrawing() const { return m_drawing.has_value(); }
    static constexpr int blinkMs = 40;
    static constexpr qint64 maxDrawnPixels = 3840LL * 2160 * 2;

    QSize sizeHint() const override;
    static constexpr int desk = 12; // pixels of desk around the paper

protected:
    void paintEvent(QPaintEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QSize paperPixels() const;
    QRect paperRect() const; // in the widget
    QRect visiblePaper(const QRect& painted) const; // the part of the paper painted, in paper pixels
    QRect areaToDraw(const QRect& needed) const;
    // A part of a page drawn at the current zoom.
    struct Drawn {
        QImage image;
        QRect area; // paper pixels
        int page = -1;
        double pxPerMm = 0;
        QString name, texts; // what a screen reader is told: "Page N of M" and the page's texts
    };
    // A page being drawn: its picture so far and the next operation to draw.
    struct Drawing {
        Drawn drawn;
        Page page;
        size_t next = 0;
    };
    Drawing startDrawing(int index, const QRect& area) const;
    // Draws on for about `budgetMs`; true when the page is done.
    bool drawFor(Drawing& drawing, int budgetMs) const;
    void drawNextStep();
    // One blink's worth of the drawing under way: shown when whole, else the next step is timed.
    void stepDrawing();
    void shown(Drawn drawn);
    void announceShown(); // the shown page's name and texts, for screen readers
    bool holds(const Drawn& drawn, int index, const QRect& needed) const;

    std::shared_ptr<const Document> m_document;
    int m_page = 0;
    double m_pxPerMm = 96 / 25.4;
    Drawn m_shown;
    Drawn m_ahead;
    std::optional<Drawing> m_drawing;
    QTimer* m_nextStep;
    int m_wantedAhead = -1;
};

} // namespace report
