#pragma once
// Laid-out pages: each page is a list of drawing operations placed in mm from the paper's top-left
// corner. One renderer paints them on any device; report files store them.

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <algorithm>
#include <variant>
#include <vector>

#include "platform/report/Control.h"
#include "platform/report/PagePicture.h"
#include "platform/report/PageWork.h"

namespace report {

struct FillOp {
    QRectF rect;
    QColor colour;
    bool operator==(const FillOp&) const = default;
};

// One line of text drawn in `rect` (top-aligned, horizontally as `align` says) over `background`
// (invalid: transparent). The text is final: a cut text already carries its ellipsis.
struct TextOp {
    QRectF rect;
    QString text;
    Font font;
    Align align = Align::Left;
    QColor background;
    bool operator==(const TextOp& other) const {
        return rect == other.rect && text == other.text && font.family == other.font.family &&
               font.pointSize == other.font.pointSize && font.bold == other.font.bold &&
               font.colour == other.font.colour && align == other.align &&
               background == other.background;
    }
};

// A picture drawn to fill `rect`, clipped to `clip`; `encoded` holds its own compressed bytes (a
// JPEG that decodes to `image`) when it came from such a file, for report files to store.
struct ImageOp {
    QRectF rect;
    QRectF clip;
    PagePicture image;
    QByteArray encoded;
    bool operator==(const ImageOp&) const = default;
};

using Op = std::variant<FillOp, TextOp, ImageOp>;

// The paper a page may have: what printers take, from a 10 mm strip up to A0 either way round.
constexpr double smallestPageMm = 10;
constexpr double largestPageShortMm = 841;  // A0
constexpr double largestPageLongMm = 1189;
inline bool isPrintablePageSize(const QSizeF& mm) {
    const double shortSide = std::min(mm.width(), mm.height());
    const double longSide = std::max(mm.width(), mm.height());
    return shortSide >= smallestPageMm && shortSide <= largestPageShortMm + 0.5 &&
           longSide <= largestPageLongMm + 0.5;
}

struct Page {
    std::vector<Op> ops;
    bool operator==(const Page&) const = default;
};

// A run of pages of one size. Pages may be made when asked for.
class Document {
public:
    virtual ~Document() = default;
    virtual QSizeF pageSize() const = 0; // mm
    virtual int pageCount() const = 0;
    virtual Page page(int index) const = 0; // 0-based
    // What writing it as PDF takes, when it is known without making every page (a loaded file,
    // counted as it was read); the program's own layouts are bounded as they are made.
    virtual const DocumentWork* knownWork() const { return nullptr; }
};

// Pages held whole, as made.
class StoredDocument : public Document {
public:
    StoredDocument(QSizeF pageSize, std::vector<Page> pages)
        : m_size(pageSize), m_pages(std::move(pages)) {
        for (const Page& page : m_pages)
            m_work.add(page);
    }
    QSizeF pageSize() const override { return m_size; }
    int pageCount() const override { return int(m_pages.size()); }
    Page page(int index) const override { return m_pages.at(size_t(index)); }
    const DocumentWork* knownWork() const override { return &m_work; }

private:
    QSizeF m_size;
    std::vector<Page> m_pages;
    DocumentWork m_work;
};

} // namespace report
