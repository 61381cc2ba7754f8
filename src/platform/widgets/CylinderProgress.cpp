// The cylinder progress bar: a shaded lime tube filled with white from the left.
#include "platform/widgets/CylinderProgress.h"

#include <QAccessible>
#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// The setters store a new range, position or done text and end in changed(), which refreshes the
// accessible description and repaints; paintEvent() draws everything from the stored fields. The
// setters keep the minimum below the maximum and the position between them, so the divisions by
// the range never meet zero.
const QColor lime(0, 255, 0);

// A one-pixel bevel around `r`: light on the top and left edges when raised, dark when lowered.
void bevel(QPainter& p, const QRect& r, bool raised) {
    const QColor light(255, 255, 255, 200);
    const QColor dark(0, 0, 0, 140);
    p.setPen(raised ? light : dark);
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(raised ? dark : light);
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
}

// Vertical shading that makes a flat colour look round.
QLinearGradient tube(const QRect& r, const QColor& colour) {
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    // The brightest stop lies above the middle, so the light seems to come from above. White
    // cannot get lighter, so the white fill is plain white from 0.3 to 0.5.
    g.setColorAt(0.0, colour.darker(150));
    g.setColorAt(0.3, colour.lighter(130));
    g.setColorAt(0.5, colour);
    g.setColorAt(1.0, colour.darker(170));
    return g;
}

} // namespace

CylinderProgress::CylinderProgress(QWidget* parent) : QWidget(parent) {
    // Qt no longer clears the background, so paintEvent() has to cover the whole rectangle itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAccessibleDescription(text());
}

void CylinderProgress::setPosition(int position) {
    m_position = std::clamp(position, m_min, m_max);
    changed();
}

void CylinderProgress::setMaximum(int maximum) {
    if (maximum == m_max || maximum <= m_min)
        return;
    m_max = maximum;
    m_position = std::min(m_position, m_max);
    changed();
}

void CylinderProgress::setMinimum(int minimum) {
    // Order matters when the whole range moves: from 0..100 to 200..300 the maximum must be set
    // first, as a minimum of 200 would be ignored here.
    if (minimum == m_min || minimum >= m_max)
        return;
    m_min = minimum;
    m_position = std::max(m_position, m_min);
    changed();
}

void CylinderProgress::setDoneText(const QString& text) {
    m_doneText = text;
    changed();
}

int CylinderProgress::percentAt(int position) const {
    // Halves round away from zero: position 1 in 0..8 is 12.5 and gives 13. The position is not
    // clamped, so 150 in 0..100 gives 150.
    return int(std::lround(double(position - m_min) * 100.0 / double(m_max - m_min)));
}

QString CylinderProgress::text() const {
    const int p = percent();
    if (p == 100 && !m_doneText.isEmpty())
        return m_doneText;
    return QStringLiteral("%1%").arg(p);
}

void CylinderProgress::changed() {
    const QString shown = text();
    // Small steps that leave the text the same do not notify assistive tools again.
    if (accessibleDescription() != shown) {
        setAccessibleDescription(shown);
        QAccessibleEvent event(this, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&event);
    }
    if (isVisible()) {
        ++m_repaints;
        repaint();
    }
}

void CylinderProgress::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect outer = rect().adjusted(0, 0, -1, -1);
    const QRect inner = outer.adjusted(2, 2, -2, -2);
    p.fillRect(rect(), tube(rect(), lime));
    const int span = inner.width() + 1;
    // For a widget 205 wide, inner is 200 and span 201; at 50 of 0..100 that is 100.5, rounded to
    // 101 pixels.
    const int filled = int(std::lround(double(span) * (m_position - m_min) / double(m_max - m_min)));
    if (filled > 0) {
        const QRect fill(inner.left(), inner.top(), filled, inner.height() + 1);
        p.fillRect(fill, tube(fill, Qt::white));
    }
    // The bevels come after the fill because a full bar reaches one pixel past inner, under the
    // raised bevel's right and bottom lines.
    bevel(p, outer, false);                       // lowered outer
    bevel(p, inner.adjusted(-1, -1, 1, 1), true); // raised inner

    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(12);
    font.setBold(true);
    p.setFont(font);
    const QString shown = text();
    p.setPen(QColor(200, 200, 200));
    // The shadow is drawn first so that the black text covers it.
    p.drawText(rect().translated(1, 1), Qt::AlignCenter, shown);
    p.setPen(Qt::black);
    p.drawText(rect(), Qt::AlignCenter, shown);
}
