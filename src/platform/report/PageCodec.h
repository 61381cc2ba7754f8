#pragma once
// The pages part of a report file, read one page at a time: the numbers and strings of the format
// (ReportFile.h describes it) from bytes that may arrive in pieces, as a packed stream is inflated,
// and each page's operations checked against the bounds of one page while they are read.

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>

#include "platform/report/PageModel.h"
#include "platform/report/PageWork.h"

namespace report {

enum : quint8 { kindFill = 1, kindText = 2, kindPicture = 3 };

// Bounds a loaded file must keep.
constexpr double maxMm = 10000;              // ten metres: no paper is larger
constexpr quint32 maxTextBytes = 64 * 1024;
// The program writes font families of at most 256 characters.
constexpr quint32 maxFamilyBytes = 1024;
// The work of one page: the program's pages draw about a hundred operations and a few thousand
// characters; these bounds keep any page drawn within a second.
constexpr quint32 maxOpsPerPage = 10'000;
constexpr qint64 maxPageTextChars = 256 * 1024;
// The smallest operation on file: kind, rectangle and a colour.
constexpr qint64 minOpBytes = 1 + 4 * 8 + 4;

class Reader {
public:
    // Appends the next bytes of the stream to `into`; throws when the stream is damaged.
    using Refill = std::function<void(QByteArray& into)>;

    // All the bytes at once.
    explicit Reader(const QByteArray& bytes) : m_bytes(bytes), m_total(bytes.size()) {}
    // `total` bytes in all, arriving through `refill`.
    Reader(qint64 total, Refill refill) : m_total(total), m_refill(std::move(refill)) {}

    qint64 remaining() const { return m_total - (m_base + m_pos); }
    const char* take(qint64 size);
    quint8 u8() { return quint8(*take(1)); }
    quint16 u16();
    quint32 u32();
    double f64();
    double mm();
    QRectF rect();
    // A count of items each taking at least `itemBytes`: never more than the stream can hold.
    quint32 count(qint64 itemBytes);
    QByteArray bytes(quint32 limit);
    // The same bytes not copied: valid while the bytes this reader reads stay.
    QByteArray bytesInPlace(quint32 limit);
    QString string(quint32 limit = maxTextBytes);
    QColor colour() { return QColor::fromRgba(u32()); }

    // Marks where a page starts (a stream forgets what it has read so far); sinceMark() is what
    // was read from there on.
    void mark();
    QByteArray sinceMark() const { return m_bytes.mid(m_mark, m_pos - m_mark); }

    [[noreturn]] static void fail(const QString& why);

private:
    QByteArray m_bytes;
    qint64 m_base = 0; // where m_bytes starts in the stream
    qint64 m_pos = 0;  // in m_bytes
    qint64 m_mark = 0; // in m_bytes
    qint64 m_total;
    Refill m_refill;
};

// The pictures a file holds, by their index there.
struct FilePictures {
    QList<PagePicture> pictures;
    QList<QByteArray> encoded; // a picture's JPEG bytes, when it is stored as such
};

// One page, checked against the bounds of a page's operations and text (its picture pixels are
// checked by the reader of the whole document, once, when the file is loaded).
Page readPage(Reader& in, const FilePictures& pictures);

} // namespace report
