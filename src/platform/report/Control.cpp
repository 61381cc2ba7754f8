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

void ImageFrame::setPicture(const QImage& picture) {
    // A deep copy: later changes to the caller's picture never reach the frame, even when the caller
    // paints into it through a raw pointer.
    m_picture = picture.isNull() ? QImage() : picture.copy();
}

} // namespace report
