#pragma once
// JPEG decoding through libjpeg's C API. Errors never leave the process: libjpeg's fatal errors come
// back through setjmp/longjmp and are raised as PictureError with libjpeg's own message.

#include <QImage>
#include <QString>

namespace picture::jpeg {

// Decodes `path` whole. With `fitBounds` valid, libjpeg's DCT scaling (1/2, 1/4, 1/8) reduces the
// decode as far as it can while the result still covers the picture fitted into `fitBounds`.
QImage decode(const QString& path, QSize fitBounds = QSize());

} // namespace picture::jpeg
