// Films against the catalogue and against each other, by the title key's own comparison.
#include "scan/DiscScan.h"

#include "platform/db/Table.h"
#include "platform/db/TextOrder.h"
#include "store/CatalogueTables.h"

namespace scan {

bool TitlesSeen::KeyOrder::operator()(const QString& a, const QString& b) const {
    return db::sql::compareKeyText(a, b) < 0;
}

void markStatuses(QList<FoundFilm>& films, TitlesSeen& seen) {
    db::Table catalogue;
    catalogue.setDatabaseName(store::kAlias);
    catalogue.setTableName(store::kCatalogueFile);
    catalogue.open();
    for (FoundFilm& film : films) {
        film.status = FilmStatus::New;
        if (film.record.title.isEmpty())
            continue;
        // The view narrowed to this title by the key's own comparison: a record there is this film.
        catalogue.setRange(film.record.title);
        if (catalogue.recordCount() > 0) {
            film.status = FilmStatus::InCatalogue;
            continue;
        }
        if (seen.contains(film.record.title)) {
            film.status = FilmStatus::Repeated;
            continue;
        }
        // A film that cannot be read takes no title from another.
        if (film.readable)
            seen.insert(film.record.title);
    }
}

void markStatuses(QList<FoundFilm>& films) {
    TitlesSeen seen;
    markStatuses(films, seen);
}

} // namespace scan
