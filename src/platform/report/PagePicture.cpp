#include "platform/report/PagePicture.h"

#include <QBuffer>
#include <QImageReader>
#include <atomic>

#include "platform/picture/Picture.h"

namespace report {
namespace {

// Compressed pictures take keys below zero; a decoded picture's key is its image's, which is never
// negative, so the two never meet in a cache.
qint64 nextCompressedKey() {
    static std::atomic<qint64> last{0};
    return --last;
}

// A reader of compressed bytes in the format they were stored as, nothing guessed from the content.
struct BytesReader {
    QBuffer buffer;
    QImageReader reader;
    BytesReader(const QByteArray& bytes, PagePicture::Encoding encoding) {
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        reader.setDevice(&buffer);
        reader.setFormat(encoding == PagePicture::Encoding::Jpeg ? "jpeg" : "png");
        reader.setAutoDetectImageFormat(false);
        reader.setAutoTransform(false);
    }
};

QImage read(const QByteArray& bytes, PagePicture::Encoding encoding, QSize whole, QSize scaled) {
    BytesReader opened(bytes, encoding);
    QImageReader& reader = opened.reader;
    // The size was checked against the file's bounds when it was loaded; Qt's own memory bound is
    // lifted to what that size needs (16 bits a channel take 8 bytes a pixel).
    const QSize out = scaled.isValid() ? scaled : whole;
    reader.setAllocationLimit(picture::readerAllocationLimitMb(whole, out));
    if (scaled.isValid() && scaled != whole) {
        reader.setScaledSize(scaled);
        // Smooth scaling of what the decoder leaves over, not every other pixel.
        reader.setQuality(100);
    }
    QImage image;
    if (!reader.read(&image) || image.size() != out)
        return QImage();
    return image;
}

} // namespace

PagePicture::PagePicture(const QImage& image) {
    if (image.isNull())
        return;
    auto data = std::make_shared<Data>();
    data->image = image;
    data->size = image.size();
    data->key = image.cacheKey();
    m_data = std::move(data);
}

QSize PagePicture::headerSize(const QByteArray& bytes, Encoding encoding) {
    BytesReader opened(bytes, encoding);
    return opened.reader.size();
}

PagePicture PagePicture::compressed(const QByteArray& bytes, Encoding encoding, QSize size, bool storedAsIs) {
    auto data = std::make_shared<Data>();
    data->bytes = bytes;
    data->encoding = encoding;
    data->size = size;
    data->storedAsIs = storedAsIs;
    data->key = nextCompressedKey();
    PagePicture picture;
    picture.m_data = std::move(data);
    return picture;
}

QSize PagePicture::size() const {
    return m_data ? m_data->size : QSize();
}

qint64 PagePicture::cacheKey() const {
    return m_data ? m_data->key : 0;
}

bool PagePicture::isCompressed() const {
    return m_data && m_data->image.isNull();
}

const QByteArray& PagePicture::compressedBytes() const {
    static const QByteArray none;
    return m_data ? m_data->bytes : none;
}

PagePicture::Encoding PagePicture::encoding() const {
    return m_data ? m_data->encoding : Encoding::Png;
}

bool PagePicture::storedAsIs() const {
    return m_data && m_data->storedAsIs;
}

qint64 PagePicture::decodedBytesHeld() const {
    return m_data ? m_data->image.sizeInBytes() : 0;
}

QImage PagePicture::decoded() const {
    if (!m_data)
        return QImage();
    if (!m_data->image.isNull())
        return m_data->image;
    return read(m_data->bytes, m_data->encoding, m_data->size, QSize());
}

QImage PagePicture::decodedAt(QSize size) const {
    if (!m_data || size.isEmpty())
        return QImage();
    if (!m_data->image.isNull())
        return m_data->image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return read(m_data->bytes, m_data->encoding, m_data->size, size);
}

bool PagePicture::operator==(const PagePicture& other) const {
    if (m_data == other.m_data)
        return true;
    if (!m_data || !other.m_data)
        return false;
    if (isCompressed() && other.isCompressed())
        return m_data->encoding == other.m_data->encoding && m_data->bytes == other.m_data->bytes;
    return decoded() == other.decoded();
}

} // namespace report
