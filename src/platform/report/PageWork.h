#pragma once
// What drawing pages costs, counted before anything is drawn: per page the operations, characters
// and picture pixels to be scaled; per document what a PDF of it writes. A loaded report file is
// refused when one page asks for more than a page may, and a conversion before it writes when the
// whole asks for more than a PDF may take, each naming the figure.

#include <QImage>
#include <QSize>
#include <QString>
#include <functional>
#include <optional>
#include <unordered_map>

#include "platform/report/PictureSizeKey.h"

namespace report {

struct Page;

// A cover sheet draws four pictures of at most 25 million pixels each, once; twice that leaves room
// for a picture drawn at two sizes and keeps a page drawn within seconds.
constexpr qint64 maxPagePicturePixels = 200'000'000;

// The picture pixels drawing `page` scales or decodes: each picture's own pixels once for every size
// it is drawn at, since the same picture again at the same size is drawn from what was made.
qint64 picturePixelsOf(const Page& page);

// The size a picture of `picture` pixels is made at to land on `onDevice` device pixels: scaled to
// it when smaller both ways and within a few screens' worth, else whole (filtered by the device).
QSize drawnSize(QSize onDevice, QSize picture);

// Pictures of paged output (a PDF, a printer), each made once per size drawn and held for the rest
// of the document while the held ones stay within a bound, so a PDF stores a picture drawn on page
// after page once; past the bound a picture is made for its drawing, and the last one so made stays
// for the next. Counting alone (without making anything) says how many pixels a PDF writes.
class WrittenPictures {
public:
    static constexpr qint64 maxHeldBytes = 64LL * 1024 * 1024;

    // The picture `key` at `size`; `make` makes it when it is not held. Without `make` only
    // counts. Returns a null image when only counting.
    QImage draw(qint64 key, QSize size, const std::function<QImage()>& make = {});
    // Pixels made afresh so far: each written into the PDF as a picture of its own.
    qint64 pixelsWritten() const { return m_written; }

private:
    using Key = PictureSizeKey;
    using KeyHash = PictureSizeKeyHash;
    std::unordered_map<Key, QImage, KeyHash> m_held;
    qint64 m_heldBytes = 0;
    std::optional<Key> m_last;
    QImage m_lastImage;
    qint64 m_written = 0;
};

// What writing a document as PDF takes, gathered page by page in order (pictures at the resolution
// PDFs are written at).
class DocumentWork {
public:
    void add(const Page& page);
    qint64 ops() const { return m_ops; }
    qint64 picturePixelsWritten() const { return m_pictures.pixelsWritten(); }
    // An estimate of the PDF's size from what is drawn: a few tens of bytes an operation, a byte a
    // character, and the pictures at three bytes a pixel (before the PDF compresses them).
    qint64 projectedPdfBytes() const;

private:
    qint64 m_ops = 0;
    qint64 m_textChars = 0;
    WrittenPictures m_pictures;
};

constexpr double pdfDotsPerInch = 1200;
// Four cover sheets of four 25-million-pixel covers; the wanted list draws its logo once.
constexpr qint64 maxPdfPicturePixels = 400'000'000;
// The longest wanted list, 25,001 pages, draws 2.1 million operations (18 s as PDF); a little more
// leaves room for a list of the most pages a file holds, 26,000.
constexpr qint64 maxPdfOps = 3'000'000;
// A wanted list of 26,000 pages writes about a hundred megabytes.
constexpr qint64 maxPdfBytes = 2LL * 1024 * 1024 * 1024;

// Why a PDF of a document of this work is not written; nothing when it may be.
std::optional<QString> whyTooMuchForPdf(const DocumentWork& work);

} // namespace report
