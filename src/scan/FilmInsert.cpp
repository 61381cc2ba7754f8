// Writing the films of a scan into the catalogue: one transaction, each record through the insert
// confirmation's own write.
#include "scan/DiscScan.h"

#include "platform/db/Table.h"
#include "scan/ScanTexts.h"
#include "scan/StagedCovers.h"
#include "store/CatalogueTables.h"

namespace scan {

InsertOutcome insertFilms(const QList<FoundFilm>& films, AviLanguage language) {
    InsertOutcome outcome;
    QList<int> inserted;
    db::Table catalogue;
    catalogue.setDatabaseName(store::kAlias);
    catalogue.setTableName(store::kCatalogueFile);
    catalogue.open();
    // This cursor only writes: its view is narrowed to the empty title (an engine range, at most one
    // record), so each post does not look for the new record's place among all the others.
    catalogue.setRange(QStringLiteral(""));
    catalogue.startTransaction();
    try {
        for (int i = 0; i < films.size(); ++i) {
            const FoundFilm& film = films[i];
            if (const QString why = texts::notInsertedWhy(film, language); !why.isEmpty()) {
                outcome.refused.append({i, why});
                continue;
            }
            catalogue.insert();
            try {
                store::writeNewRecord(catalogue, film.record);
                catalogue.post();
                ++outcome.inserted;
                inserted << i;
            } catch (const db::EngineError& error) {
                // The record's own fault: that film is refused and the others go on. A post that
                // fails inside the transaction undoes only itself.
                catalogue.cancel();
                if (error.isKeyViolation())
                    outcome.refused.append({i, texts::alreadyInCatalogue(language)});
                else if (error.kind() == db::EngineError::Kind::Conversion)
                    outcome.refused.append({i, texts::fieldRefused(error.message(), language)});
                else
                    throw;
            }
        }
        catalogue.commit();
    } catch (...) {
        // Whatever else failed (a full disk, a lock), nothing of this insert stays.
        try {
            catalogue.rollback();
        } catch (const KovaltError&) {
            // The transaction goes with the connection when the cursor closes.
        }
        throw;
    }
    // The covers of the films now in take their names; a kill before this point leaves them staged,
    // for the next scan or check to put in place.
    for (const int index : std::as_const(inserted))
        if (films[index].stagedCover)
            films[index].stagedCover->place();
    return outcome;
}

} // namespace scan
