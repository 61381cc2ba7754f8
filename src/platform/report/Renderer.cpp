#include "platform/report/Renderer.h"

#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include "platform/Error.h"
#include "platform/report/Fonts.h"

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

struct OpPainter {
    QPainter& painter;
    void operator()(const FillOp& op) const { painter.fillRect(toUnits(op.rect), op.colour); }
    void operator()(const TextOp& op) const {
        const QRectF rect = toUnits(op.rect);
        if (op.background.isValid() && op.background.alpha() > 0)
            painter.fillRect(rect, op.background);
        painter.setFont(deviceFont(op.font));
        painter.setPen(op.font.colour);
        painter.drawText(rect, textFlags(op.align), op.text);
    }
    void operator()(const ImageOp& op) const {
        painter.save();
        painter.setClipRect(toUnits(op.clip), Qt::IntersectClip);
        const QRectF target = toUnits(op.rect);
        // A picture larger than it lands on the device (a photograph on the screen) is scaled down
        // once by area averaging: far faster than filtering every pixel through the transform, and
        // smoother. Printers and PDFs at full resolution get the picture as it is.
        const QSize onDevice = painter.transform().mapRect(target).size().toSize();
        if (onDevice.width() > 0 && onDevice.height() > 0 && onDevice.width() < op.image.width() &&
            onDevice.height() < op.image.height())
            painter.drawImage(target, op.image.scaled(onDevice, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        else
            painter.drawImage(target, op.image);
        painter.restore();
    }
};

} // namespace

void renderPage(QPainter& painter, const Page& page, double pxPerMmX, double pxPerMmY) {
    painter.save();
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                           QPainter::SmoothPixmapTransform);
    painter.scale(pxPerMmX / unitsPerMm, pxPerMmY / unitsPerMm);
    const OpPainter paint{painter};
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
    for (int index = from; index <= to; ++index) {
        if (index > from)
            device.newPage();
        renderPage(painter, document.page(index), pxPerMmX, pxPerMmY);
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
