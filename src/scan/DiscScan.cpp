// The scan's entry points. (First version: the interface only; the walk follows.)
#include "scan/DiscScan.h"

namespace scan {

ScanResult scanFolders(const ScanOptions& options) {
    Q_UNUSED(options);
    return {};
}

void markStatuses(QList<FoundFilm>& films) {
    for (FoundFilm& film : films)
        film.status = FilmStatus::New;
}

InsertOutcome insertFilms(const QList<FoundFilm>& films, AviLanguage language) {
    Q_UNUSED(films);
    Q_UNUSED(language);
    return {};
}

} // namespace scan
