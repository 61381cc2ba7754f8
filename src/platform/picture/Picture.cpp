// The picture system: picks the decoder by the file's extension and scales thumbnails.
#include "platform/picture/Picture.h"

#include <QFileInfo>
#include <QImageReader>

#include "platform/picture/JpegDecoder.h"

namespace picture {
namespace {

// Loading splits on the file's suffix, ignoring case: JPEG goes to jpeg::decode, everything else
// to loadWithQt, and both report failure by throwing PictureError. loadScaled hands its bounds to
// the decoder, which may already shrink the picture while reading, and does the last resize
// itself. The time budget applies to the JPEG path only.
bool isJpeg(const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg");
}

[[noreturn]] void fail(const QString& path, const QString& message) {
    throw PictureError(QStringLiteral("Cannot load picture %1: %2").arg(path, message));
}

QSize fitted(QSize picture, QSize bounds) {
    return picture.scaled(bounds, Qt::KeepAspectRatio);
}

// Any format Qt reads. The size is checked from the header before any pixel is decoded.
QImage loadWithQt(const QString& path, QSize bounds) {
    const QFileInfo info(path);
    if (!info.exists())
        fail(path, QStringLiteral("the file does not exist"));
    if (!info.isFile())
        fail(path, QStringLiteral("it is not a file"));
    QImageReader reader(path);
    if (!reader.canRead())
        fail(path, reader.errorString());
    const QSize size = reader.size();
    // Widened before multiplying: 50000 x 50000 is 2.5 billion, past a 32-bit int.
    if (size.isValid() && qint64(size.width()) * size.height() > maxPixels)
        fail(path, tooLarge(size));
    QSize scaled;
    // A format without this option is read whole, and loadScaled shrinks it afterwards.
    if (bounds.isValid() && size.isValid() && reader.supportsOption(QImageIOHandler::ScaledSize)) {
        scaled = fitted(size, bounds);
        reader.setScaledSize(scaled);
    }
    // Must come before read(). A 10000 x 10000 picture read whole gets 763 MB; without a header
    // size the reader keeps its current limit.
    if (size.isValid())
        reader.setAllocationLimit(readerAllocationLimitMb(size, scaled));
    QImage image = reader.read();
    if (image.isNull())
        fail(path, reader.errorString());
    return image;
}

} // namespace

QString tooLarge(QSize size) {
    return QStringLiteral("the picture is too large (%1 x %2 pixels, more than %3 million)")
        .arg(size.width())
        .arg(size.height())
        .arg(maxPixels / 1'000'000);
}

QImage load(const QString& path, int budgetMs) {
    if (isJpeg(path))
        return jpeg::decode(path, QSize(), budgetMs);
    return loadWithQt(path, QSize());
}

QImage loadScaled(const QString& path, QSize bounds, int budgetMs) {
    if (!bounds.isValid() || bounds.isEmpty())
        return load(path, budgetMs);
    const QImage image = isJpeg(path) ? jpeg::decode(path, bounds, budgetMs) : loadWithQt(path, bounds);
    // True when the decoder already hit the target: an 800 x 600 JPEG for 200 x 200 decodes at 1/4
    // to 200 x 150. One of 1000 x 750 arrives as 250 x 188 and still needs the smooth resize.
    if (image.size() == fitted(image.size(), bounds))
        return image;
    return image.scaled(bounds, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

} // namespace picture
