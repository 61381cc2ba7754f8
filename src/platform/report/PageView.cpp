#include "platform/report/PageView.h"

#include <QPainter>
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
    m_cache = QImage();
    m_cachedPage = -1;
    resize(sizeHint());
    update();
}

void PageView::setPage(int index) {
    if (!m_document)
        return;
    index = std::clamp(index, 0, m_document->pageCount() - 1);
    if (index == m_page && m_cachedPage == index)
        return;
    m_page = index;
    m_cachedPage = -1;
    update();
}

void PageView::setPixelsPerMm(double pxPerMm) {
    pxPerMm = std::clamp(pxPerMm, 0.2, 40.0);
    if (std::abs(pxPerMm - m_pxPerMm) < 1e-9)
        return;
    m_pxPerMm = pxPerMm;
    m_cachedPage = -1;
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

void PageView::describe(const Page& page) {
    // What the page shows, for screen readers: its texts in drawing order.
    QStringList texts;
    for (const Op& op : page.ops) {
        if (const auto* text = std::get_if<TextOp>(&op))
            texts << text->text;
    }
    setAccessibleDescription(texts.join(QLatin1Char('\n')));
    setAccessibleName(QStringLiteral("Page %1 of %2").arg(m_page + 1).arg(m_document->pageCount()));
}

void PageView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(128, 128, 128));
    if (!m_document)
        return;
    const QSize paper = paperPixels();
    const int left = std::max(desk, (width() - paper.width()) / 2);
    const QRect paperRect(QPoint(left, desk), paper);
    if (m_cachedPage != m_page || m_cache.size() != paper * devicePixelRatioF()) {
        const qreal ratio = devicePixelRatioF();
        m_cache = QImage(paper * ratio, QImage::Format_ARGB32_Premultiplied);
        m_cache.setDevicePixelRatio(ratio);
        m_cache.fill(Qt::white);
        const Page page = m_document->page(m_page);
        QPainter pagePainter(&m_cache);
        renderPage(pagePainter, page, m_pxPerMm, m_pxPerMm);
        m_cachedPage = m_page;
        describe(page);
    }
    painter.fillRect(paperRect.translated(3, 3), QColor(64, 64, 64));
    painter.drawImage(paperRect.topLeft(), m_cache);
}

} // namespace report
