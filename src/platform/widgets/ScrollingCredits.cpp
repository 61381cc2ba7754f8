// The upward-scrolling text band: black, one-pixel black border, centred lines cut at both sides.
#include "platform/widgets/ScrollingCredits.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QRegularExpression>

#include "platform/widgets/DrawnAccessible.h"

ScrollingCredits::ScrollingCredits(QWidget* parent) : QWidget(parent) {
    QFont font(QStringLiteral("Verdana"));
    font.setPixelSize(11);
    font.setBold(true);
    setFont(font);
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_timer.setInterval(50);
    connect(&m_timer, &QTimer::timeout, this, &ScrollingCredits::tick);
    // A screen reader reads the whole text at once, not the lines passing by.
    a11y::describe(this, QAccessible::StaticText, [this] { return m_lines.join(QLatin1Char('\n')); });
    layOut();
}

void ScrollingCredits::setText(const QString& text) {
    // CR LF, lone LF and lone CR all end a line; a final line end adds no empty line.
    m_lines = text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    if (!m_lines.isEmpty() && m_lines.back().isEmpty())
        m_lines.removeLast();
    m_offset = 0;
    layOut();
    update();
    a11y::shownTextChanged(this);
}

void ScrollingCredits::setTextColour(const QColor& colour) {
    m_colour = colour;
    update();
}

void ScrollingCredits::start() {
    m_offset = 0;
    m_timer.start();
    update();
}

void ScrollingCredits::stop() {
    m_timer.stop();
}

void ScrollingCredits::tick() {
    ++m_offset;
    // The first line starts just below the bottom edge; once the last line has left the top, the
    // text enters from below again.
    if (height() + m_lineHeight * m_lines.size() - m_offset <= 0)
        m_offset = 0;
    update();
}

void ScrollingCredits::layOut() {
    m_lineHeight = QFontMetrics(font()).height();
    m_laidOut.clear();
    m_laidOut.reserve(m_lines.size());
    for (const QString& line : std::as_const(m_lines)) {
        QStaticText laid(line);
        laid.setTextFormat(Qt::PlainText);
        laid.setPerformanceHint(QStaticText::AggressiveCaching);
        laid.prepare(QTransform(), font());
        m_laidOut.append(laid);
    }
}

void ScrollingCredits::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        layOut();
        update();
    }
}

void ScrollingCredits::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (m_lineHeight > 0 && !m_laidOut.isEmpty()) {
        painter.setFont(font());
        painter.setPen(m_colour);
        painter.setClipRect(rect().adjusted(1, 1, -1, -1));
        const int top = height() - m_offset; // top of the first line
        const int first = std::max(0, (-top) / m_lineHeight);
        for (int i = first; i < m_laidOut.size(); ++i) {
            const int y = top + i * m_lineHeight;
            if (y >= height())
                break;
            const QStaticText& line = m_laidOut.at(i);
            const int x = (width() - int(line.size().width())) / 2;
            painter.drawStaticText(x, y, line);
        }
    }
    painter.setClipping(false);
    painter.setPen(Qt::black);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
