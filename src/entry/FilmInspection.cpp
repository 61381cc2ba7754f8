// Which inspection reads a film file, and the rule that one film's parts are all of one kind.
#include "entry/FilmInspection.h"

#include "entry/ProbeClient.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace {

// A file that cannot be opened is passed over in silence, but a folder given as a film (one named
// "Film.mkv", say) is named as what it is.
std::nullopt_t unlessFolder(const QString& path, AviLanguage language) {
    if (QFileInfo(path).isDir())
        throw AviError(AviError::Kind::Folder, inLanguage(language, "This is a folder, not a film file",
                                                          "Questa è una cartella, non un file di film"));
    return std::nullopt;
}

} // namespace

bool isFilmFile(const QString& path) {
    return path.endsWith(QLatin1String(".avi"), Qt::CaseInsensitive) || isMediaFile(path);
}

std::optional<FilmResult> inspectFilm(const FilmTotals& totals, const QString& path, AviLanguage language) {
    return inspectFilm(totals, path, language, sharedProbeClient());
}

void expectFilms(const QStringList& paths) {
    expectFilms(paths, sharedProbeClient());
}

void expectFilms(const QStringList& paths, ProbeClient& client) {
    QList<QByteArray> read;
    for (const QString& path : paths)
        if (isMediaFile(path))
            read << QFile::encodeName(path);
    if (!read.isEmpty())
        client.expect(read, mediaLimits());
}

std::optional<FilmResult> inspectFilm(const FilmTotals& totals, const QString& path, AviLanguage language,
                                      ProbeClient& client) {
    FilmResult result{totals, {}};
    if (isMediaFile(path)) {
        std::optional<MediaResult> media = inspectMedia(totals.media, path, language, client);
        if (!media)
            return unlessFolder(path, language);
        if (!totals.avi.firstPart)
            throw avi::partMismatch(AviError::Kind::DifferentKinds, language);
        result.totals.media = media->totals;
        result.texts = media->texts;
    } else {
        // The AVI inspection's own checks come first ("This file is no avi" even as a further part).
        std::optional<AviResult> avi = inspectAvi(totals.avi, path, language);
        if (!avi)
            return unlessFolder(path, language);
        if (!totals.media.firstPart)
            throw avi::partMismatch(AviError::Kind::DifferentKinds, language);
        result.totals.avi = avi->totals;
        result.texts = avi->texts;
    }
    return result;
}
