#pragma once
// Paints laid-out pages on any device: the preview, a printer, a PDF writer.

#include <QString>

#include "platform/report/PageModel.h"

class QPainter;
class QPagedPaintDevice;

namespace report {

// Paints `page` with the painter's origin at the paper's top-left corner, `pxPerMm` device pixels to
// the millimetre.
void renderPage(QPainter& painter, const Page& page, double pxPerMmX, double pxPerMmY);

// Pages `from`..`to` (0-based, inclusive) on a printer or PDF writer already set up; the device gets
// the document's paper size with no margins, so the pages land at their place on the paper.
// Throws KovaltError when the device cannot be painted on.
void renderDocument(const Document& document, QPagedPaintDevice& device, int from, int to);

// The whole document as a PDF file, written beside and renamed into place, so a failure leaves no
// half-written file. Throws KovaltError.
void writePdf(const Document& document, const QString& path, const QString& title = QString());

} // namespace report
