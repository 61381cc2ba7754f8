// A stretched picture preview that keeps the original beside its drawn copy.
#include "covers/CoverPreview.h"

#include <QPainter>

CoverPreview::CoverPreview(const QRect& place, const QString& name, QWidget* parent) : QWidget(parent) {
    setObjectName(name);
    setGeometry(place);
    setAccessibleName(name);
}

void CoverPreview::setPicture(const QImage& picture, const QByteArray& encoded) {
    m_picture = picture;
    m_encoded = picture.isNull() ? QByteArray() : encoded;
    // Scaled once here, so painting never touches the full picture.
    m_drawn =
        picture.isNull() ? QImage() : picture.scaled(size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    setAccessibleDescription(
        picture.isNull()
            ? QString()
            : QStringLiteral("picture %1 x %2 pixels").arg(picture.width()).arg(picture.height()));
    update();
}

void CoverPreview::paintEvent(QPaintEvent*) {
    if (m_drawn.isNull())
        return;
    QPainter p(this);
    p.drawImage(rect(), m_drawn);
}
