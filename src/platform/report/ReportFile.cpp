#include "platform/report/ReportFile.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QImageWriter>
#include <QSaveFile>
#include <QtEndian>
#include <qplatformdefs.h>
#include <cmath>
#include <cstring>
#include <zlib.h>

#include "platform/Error.h"
#include "platform/report/PackedDocument.h"
#include "platform/report/PageCodec.h"
#include "platform/report/PictureBytes.h"

namespace report {
namespace {

const QByteArray magic("KVLTQRP\n", 8);
// 1: pictures as PNG, pages as they are. 2: pictures as their own compressed bytes, pages deflated.
constexpr quint16 firstVersion = 1;
constexpr quint16 version = 2;

enum : quint8 { pictureAsPng = 1, pictureAsJpeg = 2 };

// One picture: 25 million pixels print a 151 mm inlay at over 800 dots per inch. Four of them (the
// most a cover sheet holds) together.
constexpr qint64 maxPicturePixels = 25'000'000;
constexpr qint64 maxTotalPixels = 4 * maxPicturePixels;

class Writer {
public:
    void raw(const char* data, qsizetype size) { m_bytes.append(data, size); }
    void u8(quint8 value) { m_bytes.append(char(value)); }
    void u16(quint16 value) {
        const quint16 le = qToLittleEndian(value);
        raw(reinterpret_cast<const char*>(&le), 2);
    }
    void u32(quint32 value) {
        const quint32 le = qToLittleEndian(value);
        raw(reinterpret_cast<const char*>(&le), 4);
    }
    void f64(double value) {
        quint64 bits;
        std::memcpy(&bits, &value, 8);
        const quint64 le = qToLittleEndian(bits);
        raw(reinterpret_cast<const char*>(&le), 8);
    }
    void rect(const QRectF& r) {
        f64(r.x());
        f64(r.y());
        f64(r.width());
        f64(r.height());
    }
    void bytes(const QByteArray& data) {
        u32(quint32(data.size()));
        m_bytes.append(data);
    }
    void string(const QString& text) { bytes(text.toUtf8()); }
    void colour(const QColor& colour) { u32(colour.rgba()); }
    QByteArray& data() { return m_bytes; }

private:
    QByteArray m_bytes;
};

bool tooManyPixels(QSize size) {
    return qint64(size.width()) * size.height() > maxPicturePixels;
}

// A larger picture is stored scaled down to what a file may hold; it prints the same.
QImage withinPixelBound(const QImage& image) {
    if (!tooManyPixels(image.size()))
        return image;
    const double factor =
        std::sqrt(double(maxPicturePixels) / (double(image.width()) * image.height())) * 0.999;
    return image.scaled(std::max(1, int(image.width() * factor)), std::max(1, int(image.height() * factor)),
                        Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// A photograph too large to keep as its own bytes, scaled down and compressed again as JPEG at
// the quality PDF files use for pictures.
QByteArray jpegBytes(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(94);
    if (!writer.write(withinPixelBound(image).convertToFormat(QImage::Format_RGB32)))
        throw KovaltError(QStringLiteral("Cannot store a picture: %1").arg(writer.errorString()));
    return bytes;
}

QByteArray pngBytes(const QImage& whole, int compression) {
    const QImage image = withinPixelBound(whole);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    // Qt's scale here runs from 0 to 100; below 10 it stores the pixels unpacked, as the first
    // version of the format did with 1.
    writer.setCompression(compression);
    if (!writer.write(image))
        throw KovaltError(QStringLiteral("Cannot store a picture: %1").arg(writer.errorString()));
    return bytes;
}

// A picture of a loaded file stays compressed; it is checked here and decoded only when drawn.
PagePicture pictureFrom(const QByteArray& bytes, PagePicture::Encoding encoding, bool storedAsIs,
                        qint64& totalPixels) {
    // The size comes from the header; it is checked before any pixel is decoded.
    const QSize size = PagePicture::headerSize(bytes, encoding);
    if (!size.isValid() || size.isEmpty())
        Reader::fail(QStringLiteral("a picture is damaged"));
    const qint64 pixels = qint64(size.width()) * size.height();
    totalPixels += pixels;
    if (pixels > maxPicturePixels || totalPixels > maxTotalPixels)
        Reader::fail(QStringLiteral("a picture is too large"));
    // Every byte is decoded once, at an eighth of the size each way (what JPEG decodes cheaply, PNG
    // a row at a time), and the pixels dropped: damaged data is refused now, not when drawn.
    const PagePicture picture = PagePicture::compressed(bytes, encoding, size, storedAsIs);
    if (picture.decodedAt(QSize(std::max(1, size.width() / 8), std::max(1, size.height() / 8))).isNull())
        Reader::fail(QStringLiteral("a picture is damaged"));
    return picture;
}

// The pages of a document: page size, then the page count and each page's operations; pictures are
// named by their index in `pictureIndex`, which gathers each distinct picture once.
QByteArray pagesBytes(const Document& document, QHash<qint64, quint32>& pictureIndex, QList<ImageOp>& pictures) {
    if (!isPrintablePageSize(document.pageSize()))
        throw KovaltError(QStringLiteral("Cannot save a report on a page of %1 x %2 mm")
                              .arg(document.pageSize().width())
                              .arg(document.pageSize().height()));
    const int pageCount = document.pageCount();
    if (pageCount > maxReportPages)
        throw KovaltError(QStringLiteral("The report has %1 pages; a report file holds at most %2")
                              .arg(pageCount)
                              .arg(maxReportPages));
    Writer pages;
    pages.f64(document.pageSize().width());
    pages.f64(document.pageSize().height());
    pages.u32(quint32(pageCount));
    for (int index = 0; index < pageCount; ++index) {
        const Page page = document.page(index);
        pages.u32(quint32(page.ops.size()));
        for (const Op& op : page.ops) {
            if (const auto* fill = std::get_if<FillOp>(&op)) {
                pages.u8(kindFill);
                pages.rect(fill->rect);
                pages.colour(fill->colour);
            } else if (const auto* text = std::get_if<TextOp>(&op)) {
                pages.u8(kindText);
                pages.rect(text->rect);
                // A text longer than a file may hold is cut at a whole character.
                QString stored = text->text;
                while (stored.toUtf8().size() > qsizetype(maxTextBytes))
                    stored.chop(stored.size() > 1 && stored.at(stored.size() - 1).isLowSurrogate() ? 2 : 1);
                pages.string(stored);
                pages.string(text->font.family.left(256));
                pages.f64(text->font.pointSize);
                pages.u8(text->font.bold ? 1 : 0);
                pages.colour(text->font.colour);
                pages.u8(quint8(text->align));
                pages.u8(text->background.isValid() ? 1 : 0);
                pages.colour(text->background.isValid() ? text->background : QColor(Qt::transparent));
            } else if (const auto* picture = std::get_if<ImageOp>(&op)) {
                auto found = pictureIndex.find(picture->image.cacheKey());
                if (found == pictureIndex.end()) {
                    found = pictureIndex.insert(picture->image.cacheKey(), quint32(pictures.size()));
                    pictures << *picture;
                }
                pages.u8(kindPicture);
                pages.rect(picture->rect);
                pages.rect(picture->clip);
                pages.u32(*found);
            }
        }
    }
    return std::move(pages.data());
}

void checkSize(const QByteArray& file) {
    if (file.size() > maxReportFileBytes)
        throw KovaltError(QStringLiteral("The report is too large to save"));
}

// Deflated, behind its length before and after.
QByteArray deflated(const QByteArray& plain) {
    uLongf size = compressBound(uLong(plain.size()));
    QByteArray packed(qsizetype(size), Qt::Uninitialized);
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &size,
                  reinterpret_cast<const Bytef*>(plain.constData()), uLong(plain.size()), 6) != Z_OK)
        throw KovaltError(QStringLiteral("Cannot compress the report"));
    packed.resize(qsizetype(size));
    return packed;
}

// Inflates a stream that declared `plainSize` bytes, a piece at a time and never past that size (a
// crafted stream cannot grow past what the file declared, which is bounded before anything is
// taken).
class Inflater {
public:
    Inflater(const QByteArray& packed, quint32 plainSize) : m_packed(packed), m_plainSize(plainSize) {
        if (inflateInit(&m_stream) != Z_OK)
            Reader::fail(QStringLiteral("the pages cannot be unpacked"));
        m_stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(m_packed.constData()));
        m_stream.avail_in = uInt(m_packed.size());
    }
    ~Inflater() { inflateEnd(&m_stream); }
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;

    // Appends the next piece to `into`.
    void refill(QByteArray& into) {
        const qint64 left = qint64(m_plainSize) - qint64(m_stream.total_out);
        if (left <= 0)
            return;
        const qsizetype before = into.size();
        const qsizetype piece = qsizetype(std::min<qint64>(left, 256 * 1024));
        into.resize(before + piece);
        m_stream.next_out = reinterpret_cast<Bytef*>(into.data() + before);
        m_stream.avail_out = uInt(piece);
        const int result = inflate(&m_stream, Z_NO_FLUSH);
        into.resize(before + piece - qsizetype(m_stream.avail_out));
        const bool endedShort = result == Z_STREAM_END && m_stream.total_out < m_plainSize;
        if ((result != Z_OK && result != Z_STREAM_END) || endedShort || into.size() == before)
            Reader::fail(QStringLiteral("the pages are damaged"));
    }
    // Whether the stream ends exactly where it declared, with nothing after it.
    bool endsWhole() {
        char spare;
        m_stream.next_out = reinterpret_cast<Bytef*>(&spare);
        m_stream.avail_out = 1;
        const int result = inflate(&m_stream, Z_FINISH);
        return result == Z_STREAM_END && m_stream.avail_out == 1 && m_stream.avail_in == 0 &&
               m_stream.total_out == m_plainSize;
    }
    // After a page was refused: the stream's own damage, when it has any, is the cause to name.
    bool damagedPastHere() {
        try {
            QByteArray scratch;
            while (m_stream.total_out < m_plainSize) {
                scratch.clear();
                refill(scratch);
            }
        } catch (const KovaltError&) {
            return true;
        }
        return !endsWhole();
    }

private:
    QByteArray m_packed;
    quint32 m_plainSize;
    z_stream m_stream{};
};

// The pages part, read page by page: each page checked, packed on its own and counted for a PDF.
std::shared_ptr<const Document> readPages(Reader& in, FilePictures pictures) {
    const double width = in.mm();
    const double height = in.mm();
    if (!isPrintablePageSize(QSizeF(width, height)))
        Reader::fail(QStringLiteral("the page size is out of range: %1 x %2 mm, where paper is from "
                                    "%3 mm to A0 (%4 x %5 mm)")
                         .arg(width)
                         .arg(height)
                         .arg(smallestPageMm)
                         .arg(largestPageShortMm)
                         .arg(largestPageLongMm));
    const quint32 pageCount = in.count(4);
    if (pageCount > quint32(maxReportPages))
        Reader::fail(QStringLiteral("it holds %1 pages, more than the %2 a report may have")
                         .arg(pageCount)
                         .arg(maxReportPages));
    if (pageCount == 0)
        Reader::fail(QStringLiteral("it holds no page"));
    std::vector<PackedDocument::PackedPage> pages;
    pages.reserve(pageCount);
    PageDeflater deflater;
    DocumentWork work;
    for (quint32 p = 0; p < pageCount; ++p) {
        in.mark();
        const Page page = readPage(in, pictures);
        if (const qint64 pixels = picturePixelsOf(page); pixels > maxPagePicturePixels)
            Reader::fail(QStringLiteral("a page asks for %1 million picture pixels to be scaled and drawn, more "
                                        "than the %2 million a page may have")
                             .arg(pixels / 1'000'000)
                             .arg(maxPagePicturePixels / 1'000'000));
        const QByteArray plain = in.sinceMark();
        pages.push_back({deflater.pack(plain), quint32(plain.size())});
        work.add(page);
    }
    if (in.remaining() != 0)
        Reader::fail(QStringLiteral("data follows the last page"));
    return std::make_shared<PackedDocument>(QSizeF(width, height), std::move(pictures), std::move(pages),
                                            std::move(work));
}

} // namespace

QByteArray reportBytes(const Document& document) {
    // The pages first, gathering each distinct picture once; the pictures go before the pages in
    // the file so a reader has them when an operation names one. A picture that came from a JPEG
    // file is stored as that file's bytes; any other as PNG.
    QHash<qint64, quint32> pictureIndex;
    QList<ImageOp> pictures;
    const QByteArray pages = pagesBytes(document, pictureIndex, pictures);
    if (pages.size() > maxReportFileBytes)
        throw KovaltError(QStringLiteral("The report is too large to save"));
    Writer file;
    file.raw(magic.constData(), magic.size());
    file.u16(version);
    file.u16(0);
    file.u32(quint32(pictures.size()));
    for (const ImageOp& picture : pictures) {
        // Pictures loaded from a file are decoded here only when they must be written anew, one
        // at a time; PNG bytes as this version stores them are written again unchanged.
        if (isJpeg(picture.encoded) && picture.encoded.size() <= maxEncodedPictureBytes) {
            file.u8(pictureAsJpeg);
            file.bytes(tooManyPixels(picture.image.size()) ? jpegBytes(picture.image.decoded()) : picture.encoded);
        } else if (picture.image.storedAsIs() && picture.image.encoding() == PagePicture::Encoding::Png) {
            file.u8(pictureAsPng);
            file.bytes(picture.image.compressedBytes());
        } else {
            file.u8(pictureAsPng);
            file.bytes(pngBytes(picture.image.decoded(), 50));
        }
        checkSize(file.data());
    }
    file.u32(quint32(pages.size()));
    file.bytes(deflated(pages));
    checkSize(file.data());
    return std::move(file.data());
}

QByteArray reportBytesVersion1(const Document& document) {
    QHash<qint64, quint32> pictureIndex;
    QList<ImageOp> pictures;
    const QByteArray pages = pagesBytes(document, pictureIndex, pictures);
    Writer file;
    file.raw(magic.constData(), magic.size());
    file.u16(firstVersion);
    file.u16(0);
    file.raw(pages.constData(), 16); // the page size
    file.u32(quint32(pictures.size()));
    for (const ImageOp& picture : pictures)
        file.bytes(pngBytes(picture.image.decoded(), 1));
    file.raw(pages.constData() + 16, pages.size() - 16);
    checkSize(file.data());
    return std::move(file.data());
}

void saveReport(const Document& document, const QString& path) {
    const QByteArray bytes = reportBytes(document);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw KovaltError(QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
}

std::shared_ptr<const Document> reportFromBytes(const QByteArray& bytes) {
    if (bytes.size() > maxReportFileBytes)
        Reader::fail(QStringLiteral("it is too large"));
    Reader in(bytes);
    if (in.remaining() < magic.size() || QByteArray(in.take(magic.size()), magic.size()) != magic)
        throw KovaltError(QStringLiteral("Not a report file"));
    const quint16 fileVersion = in.u16();
    if (fileVersion != version && fileVersion != firstVersion)
        throw KovaltError(QStringLiteral("Report file version %1 is not supported").arg(fileVersion));
    in.u16();

    FilePictures pictures;
    qint64 totalPixels = 0;
    const auto pictureBytes = [&] {
        return in.bytes(quint32(std::min<qint64>(in.remaining(), maxReportFileBytes)));
    };
    if (fileVersion == firstVersion) {
        // Page size, PNG pictures, pages.
        const QByteArray sizeBytes(in.take(16), 16);
        const quint32 pictureCount = in.count(4);
        for (quint32 i = 0; i < pictureCount; ++i) {
            // Compressed hardly at all: written anew when saved.
            pictures.pictures << pictureFrom(pictureBytes(), PagePicture::Encoding::Png, false, totalPixels);
            pictures.encoded << QByteArray();
        }
        // The pages read on from the page size, which comes before the pictures.
        const qint64 restSize = in.remaining();
        const QByteArray rest = sizeBytes + QByteArray(in.take(restSize), restSize);
        Reader pagesIn(rest);
        return readPages(pagesIn, std::move(pictures));
    }
    // Pictures as their own bytes, then the deflated pages.
    const quint32 pictureCount = in.count(5);
    for (quint32 i = 0; i < pictureCount; ++i) {
        const quint8 kind = in.u8();
        const QByteArray data = pictureBytes();
        if (kind == pictureAsPng) {
            pictures.pictures << pictureFrom(data, PagePicture::Encoding::Png, true, totalPixels);
            pictures.encoded << QByteArray();
        } else if (kind == pictureAsJpeg) {
            if (!isJpeg(data))
                Reader::fail(QStringLiteral("a picture is damaged"));
            pictures.pictures << pictureFrom(data, PagePicture::Encoding::Jpeg, true, totalPixels);
            pictures.encoded << data;
        } else {
            Reader::fail(QStringLiteral("a picture's format is unknown"));
        }
    }
    const quint32 plainSize = in.u32();
    if (plainSize > quint32(maxReportFileBytes))
        Reader::fail(QStringLiteral("the pages are too large"));
    // Inflated where it lies in the file's bytes, which outlive the reading.
    const QByteArray packed = in.bytesInPlace(quint32(std::min<qint64>(in.remaining(), maxReportFileBytes)));
    if (in.remaining() != 0)
        Reader::fail(QStringLiteral("data follows the last page"));
    // Unpacked a piece at a time: only the page being read is held unpacked.
    Inflater inflater(packed, plainSize);
    Reader pagesIn(plainSize, [&inflater](QByteArray& into) { inflater.refill(into); });
    std::shared_ptr<const Document> document;
    try {
        document = readPages(pagesIn, std::move(pictures));
    } catch (const KovaltError&) {
        if (inflater.damagedPastHere())
            Reader::fail(QStringLiteral("the pages are damaged"));
        throw;
    }
    if (!inflater.endsWhole())
        Reader::fail(QStringLiteral("the pages are damaged"));
    return document;
}

std::shared_ptr<const Document> loadReport(const QString& path) {
    QFile file(path);
    // Anything but a plain file is named for what it is; a pipe or a device is never opened, as
    // reading one may wait or never end.
    QT_STATBUF info;
    if (QT_STAT(QFile::encodeName(path).constData(), &info) != 0)
        throw KovaltError(QStringLiteral("File does not exist"));
    if (S_ISDIR(info.st_mode))
        throw KovaltError(QStringLiteral("%1 is a folder, not a report file").arg(path));
    if (S_ISFIFO(info.st_mode))
        throw KovaltError(QStringLiteral("%1 is a pipe, not a report file").arg(path));
    if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode))
        throw KovaltError(QStringLiteral("%1 is a device, not a report file").arg(path));
    if (S_ISSOCK(info.st_mode))
        throw KovaltError(QStringLiteral("%1 is a socket, not a report file").arg(path));
    if (!S_ISREG(info.st_mode))
        throw KovaltError(QStringLiteral("%1 is not a plain file").arg(path));
    if (file.size() > maxReportFileBytes)
        Reader::fail(QStringLiteral("it is too large"));
    if (!file.open(QIODevice::ReadOnly))
        throw KovaltError(QStringLiteral("Cannot read %1: %2").arg(path, file.errorString()));
    // Read at most one byte beyond the limit, so a file that grows meanwhile is still bounded.
    return reportFromBytes(file.read(maxReportFileBytes + 1));
}

} // namespace report
