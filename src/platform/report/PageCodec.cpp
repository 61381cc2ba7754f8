/*
 * Decodes a page's bytes into drawing operations and throws a KovaltError at the first value that
 * breaks a bound. The typed reads all go through Reader::take(), which calls the refill function
 * until enough bytes are there, and readPage() is built on those reads. The fields must be read in
 * exactly the order they are stored, since nothing in the bytes marks where one begins.
 */
#include "platform/report/PageCodec.h"

#include <QtEndian>
#include <cmath>
#include <cstring>

#include "platform/Error.h"

namespace report {

// The size is checked against the whole stream first, so a request beyond its end fails before any
// refill. The pointer returned holds only until the buffer changes, at a later refill or mark().
const char* Reader::take(qint64 size) {
    if (size < 0 || size > remaining())
        fail(QStringLiteral("it ends too early"));
    while (m_bytes.size() - m_pos < size) {
        const qsizetype before = m_bytes.size();
        if (m_refill)
            m_refill(m_bytes);
        // A refill that adds nothing would otherwise loop forever.
        if (m_bytes.size() == before)
            fail(QStringLiteral("it ends too early"));
    }
    const char* at = m_bytes.constData() + m_pos;
    m_pos += size;
    return at;
}

quint16 Reader::u16() {
    return qFromLittleEndian<quint16>(take(2));
}

quint32 Reader::u32() {
    return qFromLittleEndian<quint32>(take(4));
}

double Reader::f64() {
    const quint64 bits = qFromLittleEndian<quint64>(take(8));
    double value;
    std::memcpy(&value, &bits, 8);
    return value;
}

double Reader::mm() {
    const double value = f64();
    if (!std::isfinite(value) || std::abs(value) > maxMm)
        fail(QStringLiteral("a length is out of range"));
    return value;
}

QRectF Reader::rect() {
    // Read in one declaration, not as call arguments, because C++ leaves the order of evaluating
    // arguments open.
    const double x = mm(), y = mm(), width = mm(), height = mm();
    if (width < 0 || height < 0)
        fail(QStringLiteral("a size is negative"));
    return QRectF(x, y, width, height);
}

quint32 Reader::count(qint64 itemBytes) {
    const quint32 n = u32();
    // Refuses a count before the caller reserves memory for it: with 100 bytes left and at least
    // 37 for an operation, 2 pass and 3 do not.
    if (qint64(n) * itemBytes > remaining())
        fail(QStringLiteral("a count is larger than the file"));
    return n;
}

QByteArray Reader::bytes(quint32 limit) {
    const quint32 size = u32();
    if (size > limit)
        fail(QStringLiteral("a length is out of range"));
    const char* at = take(size);
    return QByteArray(at, size);
}

QByteArray Reader::bytesInPlace(quint32 limit) {
    const quint32 size = u32();
    if (size > limit)
        fail(QStringLiteral("a length is out of range"));
    return QByteArray::fromRawData(take(size), size);
}

QString Reader::string(quint32 limit) {
    return QString::fromUtf8(bytes(limit));
}

void Reader::mark() {
    // Only a stream drops what it has read; bytes held whole are shared, not copied.
    if (m_refill) {
        m_bytes.remove(0, m_pos);
        // The base takes over what the position loses, so remaining() is unchanged: with 500 of
        // 2000 bytes read, 1500 remain before and after.
        m_base += m_pos;
        m_pos = 0;
    }
    m_mark = m_pos;
}

void Reader::fail(const QString& why) {
    throw KovaltError(QStringLiteral("Not a valid report file: %1").arg(why));
}

Page readPage(Reader& in, const FilePictures& pictures) {
    Page page;
    const quint32 opCount = in.count(minOpBytes);
    if (opCount > quint32(maxOpsPerPage))
        Reader::fail(QStringLiteral("a page holds %1 drawing operations, more than the %2 a page may have")
                         .arg(opCount)
                         .arg(maxOpsPerPage));
    page.ops.reserve(opCount);
    qint64 pageTextChars = 0;
    for (quint32 o = 0; o < opCount; ++o) {
        const quint8 kind = in.u8();
        const QRectF rect = in.rect();
        if (kind == kindFill) {
            page.ops.push_back(FillOp{rect, in.colour()});
        } else if (kind == kindText) {
            TextOp text;
            text.rect = rect;
            text.text = in.string();
            pageTextChars += text.text.size();
            if (pageTextChars > maxPageTextChars)
                Reader::fail(QStringLiteral("a page holds more text than a page may have"));
            text.font.family = in.string(maxFamilyBytes);
            text.font.pointSize = in.f64();
            if (!std::isfinite(text.font.pointSize) || text.font.pointSize < 1 || text.font.pointSize > 400)
                Reader::fail(QStringLiteral("a font size is out of range"));
            text.font.bold = in.u8() != 0;
            text.font.colour = in.colour();
            const quint8 align = in.u8();
            if (align > quint8(Align::Right))
                Reader::fail(QStringLiteral("an alignment is unknown"));
            text.align = Align(align);
            const bool hasBackground = in.u8() != 0;
            // The colour is stored even without a background, so it is read either way to keep the
            // next operation aligned.
            const QColor background = in.colour();
            if (hasBackground)
                text.background = background;
            page.ops.push_back(std::move(text));
        } else if (kind == kindPicture) {
            const QRectF clip = in.rect();
            const quint32 index = in.u32();
            // One index serves both lists but is checked against `pictures` alone, so `encoded`
            // must have an entry for each picture.
            if (index >= quint32(pictures.pictures.size()))
                Reader::fail(QStringLiteral("a picture is missing"));
            page.ops.push_back(ImageOp{rect, clip, pictures.pictures.at(index), pictures.encoded.at(index)});
        } else {
            Reader::fail(QStringLiteral("a drawing operation is unknown"));
        }
    }
    return page;
}

} // namespace report
