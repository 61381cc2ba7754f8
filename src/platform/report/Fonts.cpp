#include "platform/report/Fonts.h"

#include <QFontMetricsF>
#include <cmath>

namespace report {

QFont deviceFont(const Font& font) {
    QFont result(font.family);
    // Verdana and Arial are not on every system; DejaVu Sans has the same wide, plain shapes.
    result.setFamilies({font.family, QStringLiteral("DejaVu Sans")});
    const double points = std::clamp(font.pointSize, 1.0, 400.0);
    result.setPixelSize(int(std::lround(points * 25.4 / 72.0 * unitsPerMm)));
    result.setBold(font.bold);
    // Unhinted shapes measure the same on the screen, a printer and a PDF.
    result.setHintingPreference(QFont::PreferNoHinting);
    return result;
}

double textWidthMm(const Font& font, const QString& text) {
    return QFontMetricsF(deviceFont(font)).horizontalAdvance(text) / unitsPerMm;
}

QString elidedToMm(const Font& font, const QString& text, double widthMm) {
    return QFontMetricsF(deviceFont(font)).elidedText(text, Qt::ElideRight, widthMm * unitsPerMm);
}

} // namespace report
