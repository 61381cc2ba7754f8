#pragma once
// The picture system: loads a file by its extension. ".jpg"/".jpeg" go through libjpeg with an error
// manager that never exits or aborts (a corrupt, truncated or empty file raises PictureError with
// libjpeg's message; so does one that needs too much memory or time to decode); other formats Qt
// knows go through Qt.

#include <QImage>
#include <QSize>
#include <QString>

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

} // namespace picture
