#include "platform/report/Renderer.h"

#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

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

constexpr qint64 maxPrescaledPixels = 4096LL * 4096;

struct OpPainter {
    QPainter& painter;
    QRectF areaMm; // empty: the whole page

    // Texts may reach past their rectangle (a size-to-text label, a large font): only whole lines
    // above or below the area are left out.
    bool reaches(const QRectF& mm, double slackMm = 0) const {
        if (areaMm.isEmpty())
            return true;
        return mm.bottom() + slackMm >= areaMm.top() && mm.top() - slackMm <= areaMm.bottom() &&
               (slackMm > 0 || (mm.right() >= areaMm.left() && mm.left() <= areaMm.right()));
    }

    void operator()(const FillOp& op) const {
        if (reaches(op.rect))
            painter.fillRect(toUnits(op.rect), op.colour);
    }
    void operator()(const TextOp& op) const {
        if (!reaches(op.rect, op.font.pointSize * 25.4 / 72 * 2))
            return;
        const QRectF rect = toUnits(op.rect);
        if (op.background.isValid() && op.background.alpha() > 0)
            painter.fillRect(rect, op.background);
        painter.setFont(deviceFont(op.font));
        painter.setPen(op.font.colour);
        painter.drawText(rect, textFlags(op.align), op.text);
    }
    void operator()(const ImageOp& op) const {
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
        if (onDevice.width() > 0 && onDevice.height() > 0 && onDevice.width() < op.image.width() &&
            onDevice.height() < op.image.height() &&
            qint64(onDevice.width()) * onDevice.height() <= maxPrescaledPixels)
            painter.drawImage(target, ScaledPictures::shared().scaled(op.image, onDevice));
        else
            painter.drawImage(target, ScaledPictures::shared().whole(op.image));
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

} // namespace

void renderPage(QPainter& painter, const Page& page, double pxPerMmX, double pxPerMmY,
                const QRectF& area) {
    painter.save();
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                           QPainter::SmoothPixmapTransform);
    QRectF areaMm;
    if (!area.isEmpty()) {
        painter.setClipRect(area, Qt::IntersectClip);
        areaMm = QRectF(area.left() / pxPerMmX, area.top() / pxPerMmY, area.width() / pxPerMmX,
                        area.height() / pxPerMmY);
    }
    painter.scale(pxPerMmX / unitsPerMm, pxPerMmY / unitsPerMm);
    const KeepingLastWhole keeping;
    const OpPainter paint{painter, areaMm};
    for (const Op& op : page.ops)
        std::visit(paint, op);
    painter.restore();
}

void renderDocument(const Document& document, QPagedPaintDevice& device, int from, int to) {
    const QPageSize size(document.pageSize(), QPageSize::Millimeter);
    device.setPageLayout(QPageLayout(size,
                                     document.pageSize().width() > document.pageSize().height()
                                         ? QPageLayout::Landscape
                                         : QPageLayout::Portrait,
                                     QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
    QPainter painter;
    if (!painter.begin(&device))
        throw KovaltError(QStringLiteral("Cannot print: the printer or file could not be opened"));
    const double pxPerMmX = device.logicalDpiX() / 25.4;
    const double pxPerMmY = device.logicalDpiY() / 25.4;
    from = std::max(from, 0);
    to = std::min(to, document.pageCount() - 1);
    const KeepingLastWhole keeping;
    for (int index = from; index <= to; ++index) {
        if (index > from)
            device.newPage();
        renderPage(painter, document.page(index), pxPerMmX, pxPerMmY);
    }
    painter.end();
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
    const QRectF place = placeOnPaper(document.pageSize(), device.pageLayout());
    QPainter painter;
    if (!painter.begin(&device))
        throw KovaltError(QStringLiteral("Cannot print: the printer or file could not be opened"));
    const double pxPerMmX = device.logicalDpiX() / 25.4;
    const double pxPerMmY = device.logicalDpiY() / 25.4;
    const double scale = place.width() / document.pageSize().width();
    from = std::max(from, 0);
    to = std::min(to, document.pageCount() - 1);
    const KeepingLastWhole keeping;
    for (int index = from; index <= to; ++index) {
        if (index > from)
            device.newPage();
        painter.save();
        painter.translate(place.left() * pxPerMmX, place.top() * pxPerMmY);
        renderPage(painter, document.page(index), pxPerMmX * scale, pxPerMmY * scale);
        painter.restore();
    }
    painter.end();
}

void writePdf(const Document& document, const QString& path, const QString& title) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw KovaltError(QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
    {
        QPdfWriter writer(&file);
        writer.setCreator(QStringLiteral("Kovalt"));
        writer.setTitle(title);
        writer.setResolution(1200);
        renderDocument(document, writer, 0, document.pageCount() - 1);
    }
    if (!file.commit())
        throw KovaltError(QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
}

} // namespace report
