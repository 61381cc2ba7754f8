#pragma once
// The picture system: loads a file by its extension. ".jpg"/".jpeg" go through libjpeg with an error
// manager that never exits or aborts (a corrupt, truncated or empty file raises PictureError with
// libjpeg's message; so does one that needs too much memory or time to decode); other formats Qt
// knows go through Qt.

#include <QImage>
#include <QSize>
#include <QString>
#include <algorithm>
#include <limits>

#include "platform/Error.h"

class PictureError : public KovaltError {
public:
    using KovaltError::KovaltError;
};

namespace picture {

// How long (processor time) one JPEG decode may take: a whole picture, and one shown at a size (a
// cover while the browse window scrolls, which must never hold the window for long).
constexpr int fullBudgetMs = 1000;
constexpr int scaledBudgetMs = 80;

QImage load(const QString& path, int budgetMs = fullBudgetMs);
// Decodes no larger than needed to cover `bounds` (JPEG: libjpeg's DCT scaling by 1/2, 1/4, 1/8),
// then scales to fit `bounds` with the proportions kept. Same errors as load().
QImage loadScaled(const QString& path, QSize bounds, int budgetMs = scaledBudgetMs);
// Pictures past this many pixels are refused with PictureError before any decode.
constexpr qint64 maxPixels = 100'000'000;

// The memory Qt's image reader may take (its allocation limit, in MB) to read a picture of `size`
// whole or scaled to `scaled`: what the larger of the two needs at 8 bytes a pixel (16 bits a
// channel), never below Qt's own default. Qt's default of 128 MB would refuse a sound picture of
// more than about 33 million pixels as "Unable to read image data"; the size is checked against
// the program's own bounds before this is used.
inline int readerAllocationLimitMb(QSize size, QSize scaled = QSize()) {
    const QSize out = scaled.isValid() ? scaled : size;
    const qint64 pixels = qint64(std::max(size.width(), out.width())) * std::max(size.height(), out.height());
    return int(std::clamp<qint64>(pixels * 8 / (1024 * 1024) + 1, 128, std::numeric_limits<int>::max()));
}
// Why a picture of `size`, past maxPixels, is refused, naming the bound.
QString tooLarge(QSize size);

} // namespace picture
