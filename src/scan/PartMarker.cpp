// Finding the part marker in a file name.
#include "scan/PartMarker.h"

#include <QRegularExpression>

namespace scan {

std::optional<PartMarker> partMarker(const QString& baseName) {
    // The marker stands at the start or after a separator or an opening bracket, and ends the name
    // or is followed by one: "Film CD1", "Film.part-2", "Film (Disc 1)", "Film_cd1of2". Written in
    // capitals it may be glued to the last word: "DogvilleCD1" (but "Heatcd1" is one word).
    static const QRegularExpression marker(
        QStringLiteral("(^|[ ._\\-\\(\\[]|(?<=(?-i:[a-z]))(?=(?-i:CD|DVD|DISC|PART)\\d))(cd|dvd|part|pt|disc|disk)[ ._\\-]?(\\d{1,3})(?:of(\\d{1,3}))?(?=$|[ ._\\-\\)\\]])"),
        QRegularExpression::CaseInsensitiveOption);
    QRegularExpressionMatch last;
    for (QRegularExpressionMatchIterator it = marker.globalMatch(baseName); it.hasNext();) {
        QRegularExpressionMatch m = it.next();
        const bool discFormat = m.captured(2).compare(QLatin1String("dvd"), Qt::CaseInsensitive) == 0 &&
                                m.capturedLength(3) == 1 && (m.captured(3) == u"5" || m.captured(3) == u"9") &&
                                m.capturedEnd(2) == m.capturedStart(3) && !m.hasCaptured(4);
        if (!discFormat)
            last = std::move(m);
    }
    if (!last.hasMatch())
        return std::nullopt;
    QString stem = baseName;
    qsizetype start = last.capturedStart(0);
    qsizetype length = last.capturedLength(0);
    // An opening bracket before the marker goes with its closing one: "Film (CD1)" -> "Film".
    const QString before = last.captured(1);
    if ((before == u"(" || before == u"[") && start + length < baseName.size() &&
        (baseName[start + length] == u')' || baseName[start + length] == u']'))
        ++length;
    stem.remove(start, length);
    stem = stem.trimmed();
    return PartMarker{last.captured(3).toInt(), last.captured(4).toInt(),
                      last.captured(2).startsWith(u'p', Qt::CaseInsensitive), stem};
}

} // namespace scan
