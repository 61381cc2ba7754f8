#pragma once
// Report fonts on any device: the renderer draws in hundredths of a millimetre, so a font's size is
// a pixel size in those units, the same for the layout's measuring and for every device it draws on.

#include <QFont>
#include <QString>

#include "platform/report/Control.h"

namespace report {

constexpr double unitsPerMm = 100.0;

QFont deviceFont(const Font& font);
// The width in mm of `text` on one line in `font`.
double textWidthMm(const Font& font, const QString& text);
// `text` cut to `widthMm` with an ellipsis; unchanged when it fits.
QString elidedToMm(const Font& font, const QString& text, double widthMm);

} // namespace report
