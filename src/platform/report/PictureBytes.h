#pragma once
// A picture's own compressed bytes, kept beside the decoded picture so a saved report stores the
// photograph as the JPEG it came from instead of as pixels.

#include <QByteArray>
#include <QSize>
#include <QString>

namespace report {

// Pictures whose compressed bytes are kept; a larger file is stored from its pixels instead.
constexpr qint64 maxEncodedPictureBytes = 64LL * 1024 * 1024;

bool isJpeg(const QByteArray& bytes);

// The bytes of the JPEG file at `path` when it holds a JPEG of `size` pixels (the picture just
// decoded from it); empty otherwise (another format, a file changed meanwhile, unreadable).
QByteArray jpegBytesOf(const QString& path, QSize size);

} // namespace report
