// The row indicator of a data grid.
#include "platform/widgets/DBGridIndicator.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QPolygon>

// Rows cannot be dragged to a new height or clicked here. The palette's button colour is only the
// starting fill, until setFixedColor() replaces it.
DBGridIndicator::DBGridIndicator(QWidget* parent) : QHeaderView(Qt::Vertical, parent) {
    setSectionResizeMode(QHeaderView::Fixed);
    setSectionsClickable(false);
    setHighlightSections(false);
    setFixedWidth(12);
    m_fixed = palette().color(QPalette::Button);
}

void DBGridIndicator::setFixedColor(const QColor& colour) {
    m_fixed = colour;
    viewport()->update();
}

void DBGridIndicator::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    painter->save();
    painter->fillRect(rect, m_fixed);
    painter->setPen(m_fixed.darker(150));
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());
    painter->drawLine(rect.topRight(), rect.bottomRight());
    // The current row is read from the view at paint time, so nothing is kept here; a parent that
    // is not an item view gives null and no triangle.
    const auto* view = qobject_cast<const QAbstractItemView*>(parentWidget());
    if (view && view->currentIndex().isValid() && view->currentIndex().row() == logicalIndex) {
        const QPoint c = rect.center();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(Qt::black);
        // Around a centre of (5, 9) the corners are (3, 5), (7, 9) and (3, 13), so the tip points
        // right, at the record.
        painter->drawPolygon(QPolygon({c + QPoint(-2, -4), c + QPoint(2, 0), c + QPoint(-2, 4)}));
    }
    painter->restore();
}
