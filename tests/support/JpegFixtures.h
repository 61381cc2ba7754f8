#pragma once
// JPEG files for tests, written by Qt: a good picture, damaged ones, an empty file and a large one.

#include <QImage>
#include <QSize>
#include <QString>

namespace fixtures {

// A picture with four coloured quadrants, so a decoded copy can be checked by its corners.
QImage quadrantPicture(QSize size);
// Each writer creates `path` (its folder must exist) and returns it.
QString writeJpeg(const QString& path, QSize size = QSize(64, 48), int quality = 90);
// A good JPEG whose header bytes after the start marker are overwritten: libjpeg refuses it.
QString writeCorruptJpeg(const QString& path);
// The first third of a good JPEG: the data ends in the middle of the picture.
QString writeTruncatedJpeg(const QString& path);
// A good JPEG without its final end-of-image marker, as some cameras and copy tools leave them.
QString writeJpegWithoutEndMarker(const QString& path, QSize size = QSize(64, 48));
QString writeEmptyFile(const QString& path);
// A small JPEG whose frame header claims `claimed` (at most 65535 x 65535): tests refusing absurd sizes.
QString writeJpegClaimingSize(const QString& path, QSize claimed);
// The same for a progressive JPEG, whose decode would hold every coefficient of the claimed size.
QString writeProgressiveJpegClaimingSize(const QString& path, QSize claimed);

} // namespace fixtures
