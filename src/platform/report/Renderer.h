#pragma once
// Paints laid-out pages on any device: the preview, a printer, a PDF writer.

#include <QRectF>
#include <QString>
#include <functional>

#include "platform/Error.h"

#include "platform/report/PageModel.h"

class QPainter;
class QPagedPaintDevice;
class QPageLayout;

namespace report {

// Asked between pages and operations of paged output: true stops it (a signal to the program).
using StopCheck = std::function<bool()>;
// Raised when paged output was stopped; what it wrote is discarded.
class Stopped : public KovaltError {
public:
    Stopped() : KovaltError(QStringLiteral("Stopped before the end; nothing was written")) {}
};

// Paints `page` with the painter's origin at the paper's top-left corner, `pxPerMm` device pixels to
// the millimetre. With `area` (device pixels from the paper's corner) only what can reach that part
// of the page is drawn.
void renderPage(QPainter& painter, const Page& page, double pxPerMmX, double pxPerMmY,
                const QRectF& area = QRectF());

// The same in parts, for a page too heavy to paint at once on the screen: paints the operations from
// `from` on, asking `stop` before each; returns the index of the first one not painted (the count
// of operations when the page is done).
size_t renderPagePart(QPainter& painter, const Page& page, double pxPerMmX, double pxPerMmY, const QRectF& area,
                      size_t from, const StopCheck& stop);

// Pages `from`..`to` (0-based, inclusive) on a printer or PDF writer already set up; the device gets
// the document's paper size with no margins, so the pages land at their place on the paper.
// Throws KovaltError when the device cannot be painted on.
void renderDocument(const Document& document, QPagedPaintDevice& device, int from, int to,
                    const StopCheck& stop = {});

// Where a page of `pageMm` lands on paper laid out as `paper`, in mm from the paper's top-left
// corner: at its own size on paper of its size (either way round it is the same paper only when
// the orientation matches too); on any other paper scaled down to fit the printable area (inside
// the larger of the layout's margins and the printer's least margins), centred, never cut and never
// enlarged.
QRectF placeOnPaper(const QSizeF& pageMm, const QPageLayout& paper);

// Pages `from`..`to` on a printer as the user set it up (paper, orientation, margins kept); each
// page lands where placeOnPaper() puts it. The painter's origin must be the paper's corner (full
// page mode). Throws KovaltError when the device cannot be painted on.
void printDocument(const Document& document, QPagedPaintDevice& device, int from, int to);

// The whole document as a PDF file, written beside and renamed into place, so a failure or a stop
// leaves no half-written file and `path` as it was. A document whose work is known and past what a
// PDF may take (PageWork.h) is refused before anything is written. Throws KovaltError (Stopped
// when `stop` said so).
void writePdf(const Document& document, const QString& path, const QString& title = QString(),
              const StopCheck& stop = {});

} // namespace report
