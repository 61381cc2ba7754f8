// Floppy and printer icons for the exchange window's buttons.
#include "exchange/ExchangeArtwork.h"

#include <QPainter>

namespace exchangeart {

namespace {

const QSize iconSize(30, 30);

// Leaves `p` painting on the caller's `pixmap`, so the caller must end it before handing the
// picture out. Both callers draw through the reference and ignore the returned copy.
QPixmap canvas(bool pressed, QPainter& p, QPixmap& pixmap) {
    pixmap = QPixmap(iconSize);
    pixmap.fill(Qt::transparent);
    p.begin(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    if (pressed)
        p.translate(1, 1); // the face sinks when pressed
    return pixmap;
}

} // namespace

QPixmap floppyIcon(bool pressed) {
    // Declared before the painter so that it is destroyed after it: a paint device must outlive
    // its QPainter.
    QPixmap pixmap;
    QPainter p;
    canvas(pressed, p, pixmap);
    const QColor body = pressed ? QColor(0, 160, 255) : QColor(0, 110, 220);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(body);
    // The half-pixel offsets centre the 1-pixel pen on whole pixels, 2.5 covering 2 to 3, which
    // keeps the outlines sharp under antialiasing.
    p.drawRoundedRect(QRectF(2.5, 2.5, 24, 24), 2, 2);
    p.setBrush(QColor(200, 200, 210)); // metal shutter
    p.drawRect(QRectF(8.5, 2.5, 12, 8));
    p.setBrush(Qt::black);
    p.drawRect(QRectF(15.5, 4, 3, 5));
    p.setBrush(Qt::white); // label
    p.drawRect(QRectF(6.5, 14.5, 16, 11));
    p.setPen(QPen(QColor(255, 0, 128), 1));
    p.drawLine(QPointF(8.5, 18), QPointF(20.5, 18));
    p.drawLine(QPointF(8.5, 21.5), QPointF(17.5, 21.5));
    p.end();
    return pixmap;
}

QPixmap printerIcon(bool pressed) {
    QPixmap pixmap;
    QPainter p;
    canvas(pressed, p, pixmap);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white); // sheet coming out
    p.drawRect(QRectF(8.5, 2.5, 12, 10));
    p.setBrush(pressed ? QColor(255, 220, 0) : QColor(230, 180, 0));
    // The order makes the depth: the body covers the foot of the upper sheet, and the lower sheet
    // drawn next covers the body's bottom edge.
    p.drawRoundedRect(QRectF(2.5, 10.5, 24, 11), 2, 2);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(7.5, 18.5, 14, 9));
    p.setPen(QPen(Qt::black, 1));
    p.drawLine(QPointF(9.5, 22), QPointF(19.5, 22));
    p.drawLine(QPointF(9.5, 25), QPointF(17.5, 25));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 200, 0));
    p.drawEllipse(QPointF(23, 14), 1.5, 1.5);
    p.end();
    return pixmap;
}

} // namespace exchangeart
