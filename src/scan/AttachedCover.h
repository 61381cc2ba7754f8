#pragma once
// A picture a film file carries: a Matroska attachment of an image type (the one named cover.*
// first) or an MP4 'covr' item. Only the container's headers are walked, by position and size, so a
// large film costs a few small reads; a picture above the size limit is refused without being read.

#include <QByteArray>
#include <QString>

namespace scan {

struct AttachedPicture {
    QByteArray bytes;   // the picture as stored; empty when there is none or it was refused
    QString format;     // "jpeg" or "png"; empty when the bytes are neither
    qint64 refusedSize = 0; // above 0: a picture of this many bytes was found and left, being too large
};

inline constexpr qint64 kAttachedPictureLimit = 16 << 20;

// Looks in the film at `path` (raw bytes of a file system path). Reads nothing but the file's
// container headers and the chosen picture; a damaged or foreign file gives no picture.
AttachedPicture attachedPicture(const QByteArray& path, qint64 limit = kAttachedPictureLimit);

} // namespace scan
