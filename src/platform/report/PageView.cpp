#include "platform/report/PageView.h"

#include <QPaintEvent>
#include <QPainter>
#include <QElapsedTimer>
#include <QTimer>
#include <cmath>
#include <utility>

#include "platform/report/Renderer.h"

namespace report {

PageView::PageView(QWidget* parent) : QWidget(parent), m_nextStep(new QTimer(this)) {
    setAccessibleName(QStringLiteral("Report page"));
    setFocusPolicy(Qt::StrongFocus);
    m_nextStep->setSingleShot(true);
    m_nextStep->setInterval(0);
    connect(m_nextStep, &QTimer::timeout, this, &PageView::drawNextStep);
}

void PageView::setDocument(std::shared_ptr<const Document> document) {
    m_document = std::move(document);
    m_page = 0;
    m_shown = m_ahead = Drawn();
    m_drawing.reset();
    resize(sizeHint());
    update();
}

void PageView::setPage(int index) {
    if (!m_document)
        return;
    index = std::clamp(index, 0, m_document->pageCount() - 1);
    if (index == m_page)
        return;
    m_page = index;
    update();
}

void PageView::setPixelsPerMm(double pxPerMm) {
    pxPerMm = std::clamp(pxPerMm, 0.2, 40.0);
    if (std::abs(pxPerMm - m_pxPerMm) < 1e-9)
        return;
    m_pxPerMm = pxPerMm;
    resize(sizeHint());
    updateGeometry();
    update();
}

QSize PageView::paperPixels() const {
    if (!m_document)
        return QSize(0, 0);
    const QSizeF mm = m_document->pageSize();
    return QSize(int(std::lround(mm.width() * m_pxPerMm)), int(std::lround(mm.height() * m_pxPerMm)));
}

QSize PageView::sizeHint() const {
    return paperPixels() + QSize(2 * desk, 2 * desk);
}

QRect PageView::paperRect() const {
    const QSize paper = paperPixels();
    const int left = std::max(desk, (width() - paper.width()) / 2);
    return QRect(QPoint(left, desk), paper);
}

QRect PageView::visiblePaper(const QRect& painted) const {
    const QRect paper = paperRect();
    QRect part = (painted & paper).translated(-paper.topLeft());
    // Painting the whole widget at once (a grab of a tall page at a high zoom) is held to the bound
    // too, from the part's top.
    if (qint64(part.width()) * part.height() > maxDrawnPixels && part.width() > 0)
        part.setHeight(int(std::max<qint64>(1, maxDrawnPixels / part.width())));
    return part;
}

QRect PageView::areaToDraw(const QRect& needed) const {
    // The part in view with half a view more on each side, so scrolling a little draws nothing
    // again; the room shrinks when the whole would pass the pixel bound.
    const QRect paper(QPoint(0, 0), paperPixels());
    for (int share = 2; share <= 64; share *= 2) {
        const QRect area = needed.adjusted(-needed.width() / share, -needed.height() / share,
                                           needed.width() / share, needed.height() / share) &
                           paper;
        if (qint64(area.width()) * area.height() <= maxDrawnPixels)
            return area;
    }
    return needed;
}

PageView::Drawing PageView::startDrawing(int index, const QRect& area) const {
    Drawing drawing;
    Drawn& drawn = drawing.drawn;
    const qreal ratio = devicePixelRatioF();
    drawn.image = QImage(area.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    drawn.image.setDevicePixelRatio(ratio);
    drawn.image.fill(Qt::white);
    drawn.area = area;
    drawn.page = index;
    drawn.pxPerMm = m_pxPerMm;
    drawing.page = m_document->page(index);
    // What the page shows, for screen readers: its texts in drawing order.
    QStringList texts;
    for (const Op& op : drawing.page.ops) {
        if (const auto* text = std::get_if<TextOp>(&op))
            texts << text->text;
    }
    drawn.texts = texts.join(QLatin1Char('\n'));
    drawn.name = QStringLiteral("Page %1 of %2").arg(index + 1).arg(m_document->pageCount());
    return drawing;
}

bool PageView::drawFor(Drawing& drawing, int budgetMs) const {
    QElapsedTimer clock;
    clock.start();
    QPainter painter(&drawing.drawn.image);
    painter.translate(-drawing.drawn.area.topLeft());
    // The painter scales by the picture's pixel ratio; what falls outside the area costs nothing.
    drawing.next = renderPagePart(painter, drawing.page, drawing.drawn.pxPerMm, drawing.drawn.pxPerMm,
                                  QRectF(drawing.drawn.area), drawing.next,
                                  [&clock, budgetMs] { return clock.elapsed() >= budgetMs; });
    return drawing.next >= drawing.page.ops.size();
}

void PageView::shown(Drawn drawn) {
    m_shown = std::move(drawn);
    announceShown();
}

void PageView::announceShown() {
    setAccessibleName(m_shown.name);
    setAccessibleDescription(m_shown.texts);
}

void PageView::stepDrawing() {
    if (drawFor(*m_drawing, blinkMs)) {
        shown(std::move(m_drawing->drawn));
        m_drawing.reset();
    } else {
        m_nextStep->start();
    }
}

void PageView::hideEvent(QHideEvent* event) {
    // Out of sight (the window closed), a page being drawn is given up.
    m_drawing.reset();
    m_nextStep->stop();
    QWidget::hideEvent(event);
}

void PageView::drawNextStep() {
    if (!m_drawing)
        return;
    stepDrawing();
    update();
}

bool PageView::holds(const Drawn& drawn, int index, const QRect& needed) const {
    return drawn.page == index && drawn.pxPerMm == m_pxPerMm && !drawn.image.isNull() &&
           drawn.area.contains(needed);
}

void PageView::drawAheadAfterPainting(int index) {
    m_wantedAhead = index;
    update();
}

void PageView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(128, 128, 128));
    if (!m_document)
        return;
    const QRect paper = paperRect();
    // What this paint must show (after a scroll, only the strip that came into view), and the
    // whole part in view, which a new drawing covers.
    const QRect needed = visiblePaper(event->rect());
    const QRect inView = visiblePaper(visibleRegion().boundingRect() | event->rect());
    painter.fillRect(paper.translated(3, 3), QColor(64, 64, 64));
    painter.fillRect(paper, Qt::white);
    if (needed.isEmpty())
        return;
    // A drawing in steps of what is no longer wanted (another page, zoom or part) is given up.
    if (m_drawing && !holds(m_drawing->drawn, m_page, needed)) {
        m_drawing.reset();
        m_nextStep->stop();
    }
    if (!m_drawing && !holds(m_shown, m_page, needed)) {
        if (holds(m_ahead, m_page, needed)) {
            std::swap(m_shown, m_ahead); // the page left stays at hand, for turning back
            announceShown();
        } else {
            // A blink's worth now; a page that needs more goes on in steps, shown as it grows.
            m_drawing = startDrawing(m_page, areaToDraw(inView));
            stepDrawing();
        }
    }
    const Drawn& onScreen = m_drawing ? m_drawing->drawn : m_shown;
    painter.drawImage(paper.topLeft() + onScreen.area.topLeft(), onScreen.image);
    if (m_wantedAhead >= 0) {
        const int index = std::exchange(m_wantedAhead, -1);
        // A page turned to shows its top, as much of it as is in view now.
        const QRect top(QPoint(inView.left(), 0), inView.size());
        QTimer::singleShot(0, this, [this, index, top, document = m_document] {
            // Only a page drawn within a blink is drawn ahead; a heavier one waits until it is shown.
            if (document != m_document || index >= document->pageCount() || holds(m_shown, index, top) || m_drawing)
                return;
            Drawing ahead = startDrawing(index, areaToDraw(top));
            if (drawFor(ahead, blinkMs))
                m_ahead = std::move(ahead.drawn);
        });
    }
}

} // namespace report
