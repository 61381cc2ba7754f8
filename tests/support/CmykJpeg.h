#pragma once
// A CMYK JPEG as Adobe's programs write one (inks stored inverted, with the Adobe marker), written
// through libjpeg, which Qt's writer cannot do. Include as "support/CmykJpeg.h".

#include <QImage>
#include <QString>

namespace fixtures {

// Writes `picture`'s colours as such a file at `path` (its folder must exist) and returns the path.
QString writeAdobeCmykJpeg(const QString& path, const QImage& picture, int quality = 95);

} // namespace fixtures
