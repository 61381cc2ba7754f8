#pragma once
// JPEG decoding through libjpeg's C API. Errors never leave the process: libjpeg's fatal errors come
// back through setjmp/longjmp and are raised as PictureError with libjpeg's own message.

#include <QImage>
#include <QString>

namespace picture::jpeg {

// libjpeg's working memory for one decode (what a progressive file's coefficients take).
inline constexpr long maxDecoderMemory = 128L * 1024 * 1024;

// Decodes `path` whole. With `fitBounds` valid, libjpeg's DCT scaling (1/2, 1/4, 1/8) reduces the
// decode as far as it can while the result still covers the picture fitted into `fitBounds`.
// A decode that has used `budgetMs` milliseconds of processor time is abandoned with PictureError.
QImage decode(const QString& path, QSize fitBounds = QSize(), int budgetMs = 1000);

} // namespace picture::jpeg
