// The flags drawn with QPainter: the Union Flag and the Italian tricolour.
#include "platform/widgets/Flags.h"

#include <QPainter>
#include <QPainterPath>

namespace flags {

QPixmap unitedKingdom(QSize size) {
    // Drawn on the flag's own 60 x 30 grid, then scaled to the size asked for.
    QPixmap pixmap(size);
    pixmap.fill(QColor(1, 33, 105));
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size.width() / 60.0, size.height() / 30.0);
    const QColor white(255, 255, 255);
    const QColor red(200, 16, 46);

    painter.setPen(QPen(white, 6));
    painter.drawLine(QPointF(0, 0), QPointF(60, 30));
    painter.drawLine(QPointF(60, 0), QPointF(0, 30));
    // The red saltire is offset anticlockwise in each arm, as on the real flag.
    painter.setPen(QPen(red, 2));
    painter.drawLine(QPointF(0, 1), QPointF(30, 16));
    painter.drawLine(QPointF(30, 14), QPointF(60, 29));
    painter.drawLine(QPointF(60, 1), QPointF(30, 16));
    painter.drawLine(QPointF(30, 14), QPointF(0, 29));

    painter.setPen(Qt::NoPen);
    painter.fillRect(QRectF(25, 0, 10, 30), white);
    painter.fillRect(QRectF(0, 10, 60, 10), white);
    painter.fillRect(QRectF(27, 0, 6, 30), red);
    painter.fillRect(QRectF(0, 12, 60, 6), red);
    return pixmap;
}

QPixmap italy(QSize size) {
    QPixmap pixmap(size);
    QPainter painter(&pixmap);
    const int third = size.width() / 3;
    painter.fillRect(0, 0, third, size.height(), QColor(0, 146, 70));
    painter.fillRect(third, 0, size.width() - 2 * third, size.height(), QColor(244, 245, 240));
    painter.fillRect(size.width() - third, 0, third, size.height(), QColor(206, 43, 55));
    return pixmap;
}

} // namespace flags
