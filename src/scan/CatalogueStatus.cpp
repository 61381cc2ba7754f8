// Films against the catalogue and against each other, by the title key's own comparison.
#include "scan/DiscScan.h"

#include <map>

#include "platform/db/Table.h"
#include "platform/db/TextOrder.h"
#include "store/CatalogueTables.h"

namespace scan {

namespace {

struct KeyOrder {
    bool operator()(const QString& a, const QString& b) const { return db::sql::compareKeyText(a, b) < 0; }
};

} // namespace

void markStatuses(QList<FoundFilm>& films) {
    db::Table catalogue;
    catalogue.setDatabaseName(store::kAlias);
    catalogue.setTableName(store::kCatalogueFile);
    catalogue.open();
    // Titles of earlier films that can go in: a later one with the same title is a repeat (a film that
    // cannot be read takes no title from another).
    std::map<QString, int, KeyOrder> earlier;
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
        if (earlier.count(film.record.title)) {
            film.status = FilmStatus::Repeated;
            continue;
        }
        if (film.readable)
            earlier.emplace(film.record.title, 0);
    }
}

} // namespace scan
