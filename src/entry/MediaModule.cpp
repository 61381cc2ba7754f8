// Loading the FFmpeg module at first use, from the folder of the running program.
#include "entry/MediaModule.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>

namespace media {

QString programFolder() {
    // kovalt-inspect runs without a QCoreApplication; the program's own link names the same folder.
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget()).absolutePath();
}

} // namespace media

KovaltMediaProbeFn mediaProbe(AviLanguage language) {
    static KovaltMediaProbeFn probe = nullptr;
    if (probe)
        return probe;
    QLibrary module(media::programFolder() + QStringLiteral("/kovalt_media_ffmpeg"));
    probe = reinterpret_cast<KovaltMediaProbeFn>(module.resolve(KOVALT_MEDIA_PROBE_SYMBOL));
    if (!probe) {
        // The module stays loaded for the program's life once found (QLibrary never unloads here).
        throw AviError(
            AviError::Kind::FilmModuleMissing,
            language == AviLanguage::English
                ? QStringLiteral("Films other than AVI cannot be read: %1").arg(module.errorString())
                : QStringLiteral("Impossibile leggere film diversi da AVI: %1").arg(module.errorString()));
    }
    return probe;
}
