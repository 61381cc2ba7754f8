// The rules for samples, trailers, extras and episodes.
#include "scan/LeftOut.h"

#include <QRegularExpression>

namespace scan {

std::optional<LeftOutReason> leftOutReason(const QString& fileName, const QStringList& trail) {
    static const QStringList extrasFolders = {
        QStringLiteral("extras"),           QStringLiteral("featurettes"),   QStringLiteral("trailers"),
        QStringLiteral("samples"),          QStringLiteral("behind the scenes"), QStringLiteral("deleted scenes"),
        QStringLiteral("interviews"),       QStringLiteral("shorts"),
    };
    for (const QString& folder : trail)
        if (extrasFolders.contains(folder.trimmed().toLower()))
            return LeftOutReason::Extra;
    const QString base = fileName.left(fileName.lastIndexOf(u'.')).toLower();
    if (base.contains(QLatin1String(" - making of")))
        return LeftOutReason::Extra;
    if (base == u"sample" || base.contains(QLatin1String("-sample")))
        return LeftOutReason::Sample;
    if (base == u"trailer" || base.contains(QLatin1String("-trailer")))
        return LeftOutReason::Trailer;
    // S01E02 (with or without a separator between the two), or 1x02; never inside a longer number,
    // so a frame size such as 1920x1080 is no episode.
    static const QRegularExpression episode(
        QStringLiteral("(?:^|[^a-z0-9])s\\d{1,2}[ ._-]?e\\d{1,3}(?![0-9])|(?:^|[^0-9a-z])\\d{1,2}x\\d{2,3}(?![0-9])"));
    if (episode.match(base).hasMatch())
        return LeftOutReason::Episode;
    return std::nullopt;
}

} // namespace scan
