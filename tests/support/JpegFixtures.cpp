// JPEG files for tests, written by Qt.
#include "JpegFixtures.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImageWriter>
#include <QPainter>
#include <stdexcept>

namespace {

// Encodes in memory, so the callers can damage the bytes before they reach the disk. A failure
// throws, and no caller has to check for an empty result.
QByteArray encode(const QImage& image, int quality) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "JPEG", quality))
        throw std::runtime_error("Qt could not encode a JPEG fixture");
    return bytes;
}

// Replaces a file already there. A short write throws as a failed open does, and the path comes
// back so that a test can use the call in place.
QString writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write fixture " + path.toStdString());
    return path;
}

} // namespace

namespace fixtures {

// The right and bottom parts take what halving leaves over: a width of 5 splits into 2 and 3.
// Together the four cover every pixel, which matters because a new QImage starts with undefined
// contents.
QImage quadrantPicture(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    const int w = size.width() / 2;
    const int h = size.height() / 2;
    painter.fillRect(0, 0, w, h, QColor(220, 30, 30));                                  // red
    painter.fillRect(w, 0, size.width() - w, h, QColor(30, 200, 30));                   // green
    painter.fillRect(0, h, w, size.height() - h, QColor(30, 30, 220));                  // blue
    painter.fillRect(w, h, size.width() - w, size.height() - h, QColor(230, 230, 230)); // white
    return image;
}

QString writeJpeg(const QString& path, QSize size, int quality) {
    return writeBytes(path, encode(quadrantPicture(size), quality));
}

// Bytes 2 to 39 are overwritten, which destroys the first segment's marker and length, so a
// decoder finds no marker where one must follow.
QString writeCorruptJpeg(const QString& path) {
    QByteArray bytes = encode(quadrantPicture(QSize(64, 48)), 90);
    // Keep the start-of-image marker, so the file still looks like a JPEG, and wreck what follows.
    for (int i = 2; i < 40 && i < bytes.size(); ++i)
        bytes[i] = char(0x5a);
    return writeBytes(path, bytes);
}

QString writeTruncatedJpeg(const QString& path) {
    const QByteArray bytes = encode(quadrantPicture(QSize(320, 240)), 95);
    // The first third is kept, rounded down, so 3,000 bytes become 1,000. The start is intact; the
    // rest, end marker included, is gone.
    return writeBytes(path, bytes.left(bytes.size() / 3));
}

QString writeJpegWithoutEndMarker(const QString& path, QSize size) {
    QByteArray bytes = encode(quadrantPicture(size), 90);
    // FF D9 is the end-of-image marker. Only these two bytes go, and all the picture data stays.
    if (bytes.endsWith(QByteArray("\xff\xd9", 2)))
        bytes.chop(2);
    return writeBytes(path, bytes);
}

QString writeEmptyFile(const QString& path) {
    // Writing nothing returns 0, which equals the size, so this does not count as a failure.
    return writeBytes(path, QByteArray());
}

// Only the header's dimensions change. The compressed data is still that of a 16 by 16 picture, so
// the file stays small whatever size it claims.
QString writeJpegClaimingSize(const QString& path, QSize claimed) {
    QByteArray bytes = encode(quadrantPicture(QSize(16, 16)), 90);
    // Baseline frame header: FF C0, length (2), precision (1), height (2), width (2).
    const int sof = bytes.indexOf(QByteArray("\xff\xc0", 2));
    // The last byte changed below is at sof + 8, so nine bytes must be there.
    if (sof < 0 || sof + 9 > bytes.size())
        throw std::runtime_error("Qt wrote no baseline frame header");
    // Each dimension is 16 bits, high byte first: 1920 is 0x0780 and becomes 07 80. Values above
    // 65,535 lose their upper bits.
    bytes[sof + 5] = char(claimed.height() >> 8);
    bytes[sof + 6] = char(claimed.height() & 0xff);
    bytes[sof + 7] = char(claimed.width() >> 8);
    bytes[sof + 8] = char(claimed.width() & 0xff);
    return writeBytes(path, bytes);
}

QString writeProgressiveJpegClaimingSize(const QString& path, QSize claimed) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    // QImage::save(), which encode() uses, has no progressive setting, so the writer is driven
    // directly.
    QImageWriter writer(&buffer, "jpeg");
    writer.setProgressiveScanWrite(true);
    if (!writer.write(quadrantPicture(QSize(16, 16))))
        throw std::runtime_error("Qt wrote no progressive JPEG");
    QByteArray bytes = buffer.data();
    // Progressive frame header: FF C2, then the same fields as a baseline one.
    const int sof = bytes.indexOf(QByteArray("\xff\xc2", 2));
    // Should Qt write a baseline file despite the setting, the FF C2 marker is missing and the
    // fixture throws instead of passing for a progressive one.
    if (sof < 0 || sof + 9 > bytes.size())
        throw std::runtime_error("Qt wrote no progressive frame header");
    bytes[sof + 5] = char(claimed.height() >> 8);
    bytes[sof + 6] = char(claimed.height() & 0xff);
    bytes[sof + 7] = char(claimed.width() >> 8);
    bytes[sof + 8] = char(claimed.width() & 0xff);
    return writeBytes(path, bytes);
}

} // namespace fixtures
