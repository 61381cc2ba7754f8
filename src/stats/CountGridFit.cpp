// Column widths of the statistics window's count lists (see CountGridFit.h).

#include "stats/CountGridFit.h"

#include <algorithm>

#include <QEvent>
#include <QFontMetrics>

#include "platform/widgets/DBGrid.h"

namespace {
// Room a cell leaves around its text (the style's margins on both sides).
constexpr int kCellPadding = 8;
} // namespace

CountGridFit::CountGridFit(DBGrid* grid, int nameWidth, int countWidth)
    : QObject(grid), m_grid(grid), m_viewport(grid->viewport()), m_nameWidth(nameWidth), m_countWidth(countWidth) {
    m_viewport->installEventFilter(this);
    fit();
}

void CountGridFit::setLargestCount(const QString& text) {
    m_largest = text;
    fit();
}

bool CountGridFit::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_viewport && event->type() == QEvent::Resize)
        fit();
    return QObject::eventFilter(watched, event);
}

void CountGridFit::fit() {
    const int needed = QFontMetrics(m_grid->font()).horizontalAdvance(m_largest) + kCellPadding;
    const int count = std::max(m_countWidth, needed);
    const int name = std::max(0, std::min(m_nameWidth, m_grid->viewport()->width() - count));
    m_grid->setColumnWidth(0, name);
    m_grid->setColumnWidth(1, count);
}
