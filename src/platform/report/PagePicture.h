#pragma once
// A picture on a laid-out page. A report made in the program holds its pictures decoded; a loaded
// report file holds them as the compressed bytes stored in the file (JPEG or PNG) and decodes them
// when drawn, at the size they are drawn, so a file of large photographs costs memory in its
// compressed size, not in its pixels. Copies share one picture; it never changes once made.

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <memory>

namespace report {

class PagePicture {
public:
    enum class Encoding { Png, Jpeg };

    PagePicture() = default;
    // A decoded picture, as the program's own reports hand it over.
    PagePicture(const QImage& image); // NOLINT(google-explicit-constructor): a picture is a picture

    // Compressed bytes whose header says `size`; `storedAsIs` says a report file may write the bytes
    // again unchanged (they are what the present format stores for this picture).
    static PagePicture compressed(const QByteArray& bytes, Encoding encoding, QSize size, bool storedAsIs);
    // The size the header of compressed bytes gives, no pixel decoded; invalid when unreadable.
    static QSize headerSize(const QByteArray& bytes, Encoding encoding);

    bool isNull() const { return !m_data; }
    QSize size() const;
    int width() const { return size().width(); }
    int height() const { return size().height(); }
    // The same for every copy of this picture, different from every other picture's.
    qint64 cacheKey() const;

    bool isCompressed() const;
    const QByteArray& compressedBytes() const;
    Encoding encoding() const;
    bool storedAsIs() const;
    // Bytes of decoded pixels this picture holds: none while it is compressed.
    qint64 decodedBytesHeld() const;

    // The whole picture: the one held, or decoded now and not kept (a null image when the bytes do
    // not decode).
    QImage decoded() const;
    // The picture at `size` (smaller than the whole both ways), read at that size: JPEG is decoded
    // at a fraction of its size by the decoder itself, PNG a row at a time, so the whole picture is
    // never in memory. A held picture is scaled.
    QImage decodedAt(QSize size) const;

    // The same pixels (compressed pictures: the same bytes).
    bool operator==(const PagePicture& other) const;

private:
    struct Data {
        QImage image;
        QByteArray bytes;
        Encoding encoding = Encoding::Png;
        QSize size;
        bool storedAsIs = false;
        qint64 key = 0;
    };
    std::shared_ptr<const Data> m_data;
};

} // namespace report
