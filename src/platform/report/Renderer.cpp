#include "platform/report/Renderer.h"

#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <cmath>

#include "platform/Error.h"
#include "platform/report/Fonts.h"
#include "platform/report/ScaledPictures.h"

namespace report {
namespace {

QRectF toUnits(const QRectF& mm) {
    return QRectF(mm.topLeft() * unitsPerMm, mm.size() * unitsPerMm);
}

int textFlags(Align align) {
    const int horizontal = align == Align::Centre  ? Qt::AlignHCenter
                           : align == Align::Right ? Qt::AlignRight
                                                   : Qt::AlignLeft;
    return horizontal | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip;
}

// A text the layout of one line draws as it stands: no line or paragraph breaks, tabs or other
// controls (which it turns into spaces or breaks), no soft hyphens or embedded objects.
bool isPlainLine(const QString& text) {
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20 || (u >= 0x7f && u <= 0xa0) || u == 0xad || u == 0x2028 || u == 0x2029 || u == 0xfffc)
            return false;
    }
    return true;
}

// What drawing one page keeps from op to op: the font and pen set last (a page sets the same few
// again and again, and each setting makes Qt look the font up afresh), whether texts are drawn at
// the device's own pixel size, and the fill that covers what comes next.
struct PageState {
    // Device pixels per unit, when texts are drawn in device pixels; 0: in units. Fonts sized in
    // units (hundredths of a mm) are hundreds of pixels large, past what Qt keeps of a glyph's
    // metrics, so every text drawn in them loads each of its glyphs through FreeType again; on a
    // printer or a PDF the same font at the device's size (a 10 point font is 167 pixels at 1200
    // dots per inch) is measured once per glyph. The shapes are the same outlines at the same size.
    double onDevice = 0;
    QTransform device; // the painter's transform in device pixels
    QTransform units;  // and in units
    Font font;
    bool fontSet = false;
    double ascent = 0; // of the font set, on the device
    QColor colour;
    bool colourSet = false;
    // The last fill and whether nothing has been drawn since: a fill of the same opaque colour
    // inside it (a text's white background on its white band) would change nothing, so on a
    // printer or PDF, where fills are shapes and not pixels, it is left out.
    bool skipCoveredFills = false;
    QRectF cover;
    QColor coverColour;
    bool coverUntouched = false;
};

struct OpPainter {
    QPainter& painter;
    QRectF areaMm; // empty: the whole page
    PageState& state;
    WrittenPictures* written; // paged output: pictures held for the whole document

    void useFont(const Font& font) const {
        if (state.fontSet && font.pointSize == state.font.pointSize && font.bold == state.font.bold &&
            font.family == state.font.family)
            return;
        QFont chosen = deviceFont(font);
        if (state.onDevice > 0) {
            // Point sizes, as QFont takes a fraction of a pixel only that way.
            const double pixels = chosen.pixelSize() * state.onDevice;
            chosen.setPointSizeF(pixels * 72.0 / painter.device()->logicalDpiY());
        }
        painter.setFont(chosen);
        state.ascent = QFontMetricsF(painter.font()).ascent();
        state.font = font;
        state.fontSet = true;
    }

    // Texts may reach past their rectangle (a size-to-text label, a large font): only whole lines
    // above or below the area are left out.
    bool reaches(const QRectF& mm, double slackMm = 0) const {
        if (areaMm.isEmpty())
            return true;
        return mm.bottom() + slackMm >= areaMm.top() && mm.top() - slackMm <= areaMm.bottom() &&
               (slackMm > 0 || (mm.right() >= areaMm.left() && mm.left() <= areaMm.right()));
    }

    void fill(const QRectF& units, const QColor& colour) const {
        const bool opaque = colour.alpha() == 255;
        if (state.skipCoveredFills && opaque && state.coverUntouched && colour == state.coverColour &&
            state.cover.contains(units))
            return;
        painter.fillRect(units, colour);
        state.cover = units;
        state.coverColour = colour;
        state.coverUntouched = opaque;
    }

    void operator()(const FillOp& op) const {
        if (reaches(op.rect))
            fill(toUnits(op.rect), op.colour);
    }
    void operator()(const TextOp& op) const {
        if (!reaches(op.rect, op.font.pointSize * 25.4 / 72 * 2))
            return;
        const QRectF rect = toUnits(op.rect);
        if (op.background.isValid() && op.background.alpha() > 0)
            fill(rect, op.background);
        state.coverUntouched = false;
        if (!state.colourSet || op.font.colour != state.colour) {
            painter.setPen(op.font.colour);
            state.colour = op.font.colour;
            state.colourSet = true;
        }
        if (state.onDevice > 0) {
            // In device pixels: the painter's units scaled away, the font at its size there.
            const QRectF onDevice(rect.topLeft() * state.onDevice, rect.size() * state.onDevice);
            painter.setWorldTransform(state.device);
            useFont(op.font);
            if (op.align == Align::Left && isPlainLine(op.text)) {
                // Where the text layout would put its one line: the baseline one ascent below the
                // top, which the layout takes in 1/64 pixels. Drawn from there without building a
                // layout, which costs as much again as the drawing.
                const double top = std::trunc(onDevice.top() * 64) / 64;
                painter.drawText(QPointF(onDevice.left(), top + state.ascent), op.text);
            } else {
                painter.drawText(onDevice, textFlags(op.align), op.text);
            }
            painter.setWorldTransform(state.units);
            return;
        }
        useFont(op.font);
        painter.drawText(rect, textFlags(op.align), op.text);
    }
    void operator()(const ImageOp& op) const {
        state.coverUntouched = false;
        const QRectF shown = op.rect & op.clip;
        if (shown.isEmpty() || !reaches(shown))
            return;
        painter.save();
        painter.setClipRect(toUnits(op.clip), Qt::IntersectClip);
        const QRectF target = toUnits(op.rect);
        // A picture larger than it lands on the device (a photograph on the screen) is scaled down
        // by area averaging, once per size it is drawn at: far faster than filtering every pixel
        // through the transform, and smoother. Printers and PDFs at full resolution get the
        // picture as it is.
        // A picture held compressed (from a report file) is read at that size; drawn whole, it is
        // decoded for the drawing and dropped after unless it fits the cache.
        const QSize onDevice = painter.transform().mapRect(target).size().toSize();
        // Past a few screens' worth the picture is filtered through the transform instead, which
        // costs only what the clip lets through.
        const QSize size = drawnSize(onDevice, op.image.size());
        const auto make = [&op, size] {
            return size == op.image.size() ? ScaledPictures::shared().whole(op.image)
                                           : ScaledPictures::shared().scaled(op.image, size);
        };
        painter.drawImage(target, written ? written->draw(op.image.cacheKey(), size, make) : make());
        painter.restore();
    }
};

// While a page is drawn, or the pages of a document printed, the last whole picture decoded stays
// for the next drawing of it; it is dropped when the outermost drawing ends.
struct KeepingLastWhole {
    KeepingLastWhole() : before(ScaledPictures::shared().setKeepLastWhole(true)) {}
    ~KeepingLastWhole() { ScaledPictures::shared().setKeepLastWhole(before); }
    KeepingLastWhole(const KeepingLastWhole&) = delete;
    KeepingLastWhole& operator=(const KeepingLastWhole&) = delete;
    bool before;
};

// Paints the page's operations from `from` on until `stop` says so; returns the index of the first
// one not painted.
size_t paintOps(QPainter& painter, const Page& page, double pxPerMmX, double pxPerMmY,
                const QRectF& area, WrittenPictures* written, const StopCheck& stop, size_t from = 0) {
    const bool paged = written != nullptr;
    painter.save();
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                           QPainter::SmoothPixmapTransform);
    QRectF areaMm;
    if (!area.isEmpty()) {
        painter.setClipRect(area, Qt::IntersectClip);
        areaMm = QRectF(area.left() / pxPerMmX, area.top() / pxPerMmY, area.width() / pxPerMmX,
                        area.height() / pxPerMmY);
    }
    PageState state;
    state.device = painter.worldTransform();
    painter.scale(pxPerMmX / unitsPerMm, pxPerMmY / unitsPerMm);
    const KeepingLastWhole keeping;
    state.units = painter.worldTransform();
    // Only where device pixels are plain pixels, alike both ways.
    if (paged && pxPerMmX == pxPerMmY && state.device.type() <= QTransform::TxTranslate)
        state.onDevice = pxPerMmX / unitsPerMm;
    state.skipCoveredFills = paged;
    const OpPainter paint{painter, areaMm, state, written};
    size_t next = from;
    for (; next < page.ops.size(); ++next) {
        if (stop && stop())
            break;
        std::visit(paint, page.ops[next]);
    }
    painter.restore();
    return next;
}

// Pages `from`..`to` on a paged device, each page drawn into `place` (mm on the paper).
void paintPages(const Document& document, QPagedPaintDevice& device, int from, int to, const QRectF& place,
                const StopCheck& stop = {}) {
    QPainter painter;
    if (!painter.begin(&device))
        throw KovaltError(QStringLiteral("Cannot print: the printer or file could not be opened"));
    const double pxPerMmX = device.logicalDpiX() / 25.4;
    const double pxPerMmY = device.logicalDpiY() / 25.4;
    const double scale = place.width() / document.pageSize().width();
    from = std::max(from, 0);
    to = std::min(to, document.pageCount() - 1);
    const KeepingLastWhole keeping;
    WrittenPictures written;
    for (int index = from; index <= to; ++index) {
        if (stop && stop())
            throw Stopped();
        if (index > from)
            device.newPage();
        painter.save();
        painter.translate(place.left() * pxPerMmX, place.top() * pxPerMmY);
        paintOps(painter, document.page(index), pxPerMmX * scale, pxPerMmY * scale, QRectF(), &written, stop);
        painter.restore();
    }
    if (stop && stop())
        throw Stopped();
    painter.end();
}

} // namespace

void renderPage(QPainter& painter, const Page& page, double pxPerMmX, double pxPerMmY,
                const QRectF& area) {
    paintOps(painter, page, pxPerMmX, pxPerMmY, area, nullptr, {});
}

size_t renderPagePart(QPainter& painter, const Page& page, double pxPerMmX, double pxPerMmY, const QRectF& area,
                      size_t from, const StopCheck& stop) {
    return paintOps(painter, page, pxPerMmX, pxPerMmY, area, nullptr, stop, from);
}

void renderDocument(const Document& document, QPagedPaintDevice& device, int from, int to, const StopCheck& stop) {
    // A page layout turns its paper when landscape: the paper is given upright, else a page wider
    // than tall would be turned back upright and its right part cut off.
    const QSizeF mm = document.pageSize();
    const bool landscape = mm.width() > mm.height();
    const QPageSize size(landscape ? mm.transposed() : mm, QPageSize::Millimeter);
    device.setPageLayout(QPageLayout(size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                     QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
    paintPages(document, device, from, to, QRectF(QPointF(0, 0), document.pageSize()), stop);
}

QRectF placeOnPaper(const QSizeF& pageMm, const QPageLayout& paper) {
    const QRectF full = paper.fullRect(QPageLayout::Millimeter);
    if (std::abs(full.width() - pageMm.width()) < 1 && std::abs(full.height() - pageMm.height()) < 1)
        return QRectF(QPointF(0, 0), pageMm);
    QPageLayout inMm = paper;
    inMm.setUnits(QPageLayout::Millimeter);
    const QMarginsF set = inMm.margins();
    const QMarginsF least = inMm.minimumMargins();
    const QMarginsF margins(std::max(set.left(), least.left()), std::max(set.top(), least.top()),
                            std::max(set.right(), least.right()), std::max(set.bottom(), least.bottom()));
    const QRectF printable = full.marginsRemoved(margins);
    const double scale = std::min({1.0, printable.width() / pageMm.width(), printable.height() / pageMm.height()});
    QRectF place(QPointF(0, 0), pageMm * scale);
    place.moveCenter(printable.center());
    return place;
}

void printDocument(const Document& document, QPagedPaintDevice& device, int from, int to) {
    paintPages(document, device, from, to, placeOnPaper(document.pageSize(), device.pageLayout()));
}

void writePdf(const Document& document, const QString& path, const QString& title, const StopCheck& stop) {
    // A loaded file's work is known before a byte is written: past what a PDF may take it is
    // refused with the reason, and the file at `path` is left as it was.
    if (const DocumentWork* work = document.knownWork()) {
        if (const auto why = whyTooMuchForPdf(*work))
            throw KovaltError(*why);
    }
    // Written beside as a temporary file and renamed over `path` when whole; stopped or failed, the
    // temporary file is removed.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw KovaltError(QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
    {
        QPdfWriter writer(&file);
        writer.setCreator(QStringLiteral("Kovalt"));
        writer.setTitle(title);
        writer.setResolution(int(pdfDotsPerInch));
        renderDocument(document, writer, 0, document.pageCount() - 1, stop);
    }
    if (!file.commit())
        throw KovaltError(QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
}

} // namespace report
