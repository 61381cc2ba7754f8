/*
 * Returns a file's bytes unchanged when they start as a JPEG and the header gives the expected
 * size, and an empty array otherwise.
 */
#include "platform/report/PictureBytes.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

namespace report {

bool isJpeg(const QByteArray& bytes) {
    return bytes.startsWith("\xff\xd8\xff");
}

QByteArray jpegBytesOf(const QString& path, QSize size) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > maxEncodedPictureBytes)
        return QByteArray();
    // One byte past the bound is asked for, so a file grown since the size check is refused.
    const QByteArray bytes = file.read(maxEncodedPictureBytes + 1);
    if (bytes.size() > maxEncodedPictureBytes || !isJpeg(bytes))
        return QByteArray();
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "jpeg");
    reader.setAutoTransform(false);
    return reader.size() == size ? bytes : QByteArray();
}

} // namespace report
