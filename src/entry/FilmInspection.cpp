// Which inspection reads a film file, and the rule that one film's parts are all of one kind.
#include "entry/FilmInspection.h"

std::optional<FilmResult> inspectFilm(const FilmTotals& totals, const QString& path, AviLanguage language) {
    FilmResult result{totals, {}};
    if (isMediaFile(path)) {
        std::optional<MediaResult> media = inspectMedia(totals.media, path, language);
        if (!media)
            return std::nullopt;
        if (!totals.avi.firstPart)
            throw avi::partMismatch(AviError::Kind::DifferentKinds, language);
        result.totals.media = media->totals;
        result.texts = media->texts;
    } else {
        // The AVI inspection's own checks come first ("This file is no avi" even as a further part).
        std::optional<AviResult> avi = inspectAvi(totals.avi, path, language);
        if (!avi)
            return std::nullopt;
        if (!totals.media.firstPart)
            throw avi::partMismatch(AviError::Kind::DifferentKinds, language);
        result.totals.avi = avi->totals;
        result.texts = avi->texts;
    }
    return result;
}
