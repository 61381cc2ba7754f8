// Cover picture control: draws its picture fitted and centred, relays clicks.
#include "browse/CoverPicture.h"

#include <QMouseEvent>
#include <QPainter>

#include "platform/widgets/DrawnAccessible.h"

CoverPicture::CoverPicture(QWidget* parent) : QWidget(parent) {
    // A picture a click acts on: named by the window or by its hint ("ZOOM", "NEXT", "CLOSE").
    a11y::describe(this, QAccessible::Graphic, {}, [this] { emit clicked(); });
}

void CoverPicture::setPicture(const QImage& picture) {
    m_picture = picture;
    update();
}

void CoverPicture::setStretch(bool on) {
    m_stretch = on;
    update();
}

void CoverPicture::paintEvent(QPaintEvent*) {
    if (m_picture.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (m_stretch) {
        painter.drawImage(rect(), m_picture);
        return;
    }
    const QSize fitted = m_picture.size().scaled(size(), Qt::KeepAspectRatio);
    const QRect target(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
    painter.drawImage(target, m_picture);
}

void CoverPicture::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}
