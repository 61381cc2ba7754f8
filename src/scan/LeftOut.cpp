// The rules for samples, trailers, extras and episodes, as media-centre libraries apply them.
#include "scan/LeftOut.h"

#include <QRegularExpression>

namespace scan {

namespace {

// A folder of extras: its name, singular or plural, any letter case.
std::optional<LeftOutReason> extrasFolder(const QString& folder) {
    QString name = folder.simplified().toLower();
    if (name == u"behind the scenes" || name == u"deleted scenes")
        return LeftOutReason::Extra;
    if (name.endsWith(u's'))
        name.chop(1);
    if (name == u"sample")
        return LeftOutReason::Sample;
    if (name == u"trailer")
        return LeftOutReason::Trailer;
    static const QStringList extras = {
        QStringLiteral("extra"),     QStringLiteral("featurette"), QStringLiteral("other"),
        QStringLiteral("clip"),      QStringLiteral("short"),      QStringLiteral("scene"),
        QStringLiteral("interview"), QStringLiteral("deleted"),
    };
    if (extras.contains(name))
        return LeftOutReason::Extra;
    return std::nullopt;
}

} // namespace

std::optional<LeftOutReason> leftOutReason(const QString& fileName, const QStringList& trail) {
    for (const QString& folder : trail)
        if (const std::optional<LeftOutReason> reason = extrasFolder(folder))
            return reason;
    const QString base = fileName.left(fileName.lastIndexOf(u'.')).toLower();
    if (base.contains(QLatin1String(" - making of")))
        return LeftOutReason::Extra;
    // "sample", "trailer" or "teaser" as a word of its own, whatever separates it ("Zodiac (2007)
    // sample", "Zodiac.2007.trailer", "sample-alien.1979"), or a suffix hung on the name
    // ("Heat-trailer1", "Heat_sample").
    static const QRegularExpression sampleWord(QStringLiteral("(?:^|[^a-z])sample(?:$|[^a-z])"));
    static const QRegularExpression trailerWord(QStringLiteral("(?:^|[^a-z])(?:trailer|teaser)(?:$|[^a-z])"));
    if (sampleWord.match(base).hasMatch() || base.contains(QLatin1String("-sample")))
        return LeftOutReason::Sample;
    if (trailerWord.match(base).hasMatch() || base.contains(QLatin1String("-trailer")))
        return LeftOutReason::Trailer;
    // The suffixes of extras kept beside the film: "Heat (1995)-featurette", "Heat.deleted",
    // "Heat_ interview2".
    static const QRegularExpression extraSuffix(QStringLiteral(
        "[-._] ?(?:behindthescenes|deleted|featurette|interview|scene|short|other|clip)\\d*$"));
    if (extraSuffix.match(base).hasMatch())
        return LeftOutReason::Extra;
    // S01E02 (with or without a separator between the two), or 1x02; never inside a longer number,
    // so a frame size such as 1920x1080 is no episode.
    static const QRegularExpression episode(
        QStringLiteral("(?:^|[^a-z0-9])s\\d{1,2}[ ._-]?e\\d{1,3}(?![0-9])|(?:^|[^0-9a-z])\\d{1,2}x\\d{2,3}(?![0-9])"));
    if (episode.match(base).hasMatch())
        return LeftOutReason::Episode;
    return std::nullopt;
}

} // namespace scan
