#include "platform/report/PageView.h"

#include <QPainter>
#include <QTimer>
#include <utility>
#include <cmath>

#include "platform/report/Renderer.h"

namespace report {

PageView::PageView(QWidget* parent) : QWidget(parent) {
    setAccessibleName(QStringLiteral("Report page"));
    setFocusPolicy(Qt::StrongFocus);
}

void PageView::setDocument(std::shared_ptr<const Document> document) {
    m_document = std::move(document);
    m_page = 0;
    m_shown = m_ahead = Drawn();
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

PageView::Drawn PageView::draw(int index) const {
    Drawn drawn;
    const qreal ratio = devicePixelRatioF();
    drawn.image = QImage(paperPixels() * ratio, QImage::Format_ARGB32_Premultiplied);
    drawn.image.setDevicePixelRatio(ratio);
    drawn.image.fill(Qt::white);
    drawn.page = index;
    drawn.pxPerMm = m_pxPerMm;
    const Page page = m_document->page(index);
    QPainter painter(&drawn.image);
    renderPage(painter, page, m_pxPerMm, m_pxPerMm); // the painter scales by the picture's pixel ratio
    // What the page shows, for screen readers: its texts in drawing order.
    QStringList texts;
    for (const Op& op : page.ops) {
        if (const auto* text = std::get_if<TextOp>(&op))
            texts << text->text;
    }
    drawn.texts = texts.join(QLatin1Char('\n'));
    drawn.name = QStringLiteral("Page %1 of %2").arg(index + 1).arg(m_document->pageCount());
    return drawn;
}

bool PageView::fits(const Drawn& drawn, int index) const {
    return drawn.page == index && drawn.pxPerMm == m_pxPerMm && !drawn.image.isNull();
}

void PageView::drawAheadAfterPainting(int index) {
    m_wantedAhead = index;
    update();
}

void PageView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(128, 128, 128));
    if (!m_document)
        return;
    const QSize paper = paperPixels();
    const int left = std::max(desk, (width() - paper.width()) / 2);
    const QRect paperRect(QPoint(left, desk), paper);
    if (!fits(m_shown, m_page)) {
        if (fits(m_ahead, m_page))
            std::swap(m_shown, m_ahead);
        else
            m_shown = draw(m_page);
        setAccessibleName(m_shown.name);
        setAccessibleDescription(m_shown.texts);
    }
    painter.fillRect(paperRect.translated(3, 3), QColor(64, 64, 64));
    painter.drawImage(paperRect.topLeft(), m_shown.image);
    if (m_wantedAhead >= 0) {
        const int index = std::exchange(m_wantedAhead, -1);
        QTimer::singleShot(0, this, [this, index, document = m_document] {
            if (document == m_document && index < document->pageCount() && !fits(m_shown, index))
                m_ahead = draw(index);
        });
    }
}

} // namespace report
