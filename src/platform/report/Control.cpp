#include "platform/report/Control.h"

#include "platform/report/Band.h"

namespace report {

Control::Control(Band* band, const QString& name, const QRectF& mm) : QObject(band), m_rect(mm) {
    setObjectName(name);
}

Band* Control::band() const {
    return static_cast<Band*>(parent());
}

DataText::DataText(Band* band, const QString& name, const QRectF& mm, const QString& field)
    : Control(band, name, mm), m_field(field) {}

void ImageFrame::setPicture(const QImage& picture, const QByteArray& encoded) {
    // QImage shares its pixels until either side changes them; any change the caller makes to its
    // picture then copies first, so it never reaches the frame. Sharing instead of copying at once
    // keeps four camera-sized covers from costing a copy each on every assignment.
    m_picture = picture.isNull() ? QImage() : picture;
    m_encoded = picture.isNull() ? QByteArray() : encoded;
}

} // namespace report
