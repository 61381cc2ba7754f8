// Writing the films of a scan into the catalogue: one transaction, each record through the insert
// confirmation's own write.
#include "scan/DiscScan.h"

#include "platform/db/Table.h"
#include "scan/ScanTexts.h"
#include "scan/StagedCovers.h"
#include "store/CatalogueTables.h"

namespace scan {

namespace {

// Fills the empty fields of the catalogue's record of `film` that the film has values for; a field
// filled since the status was found stays as it is. The fields filled; none when nothing was left.
QStringList complete(db::Table& catalogue, const FoundFilm& film) {
    catalogue.setRange(film.record.title);
    QStringList done;
    if (catalogue.recordCount() > 0) {
        catalogue.first();
        QList<std::pair<QString, QString>> fill;
        for (const auto& [field, ours] : completionFields(film))
            if (film.completes.contains(field) && !ours.isEmpty() && catalogue.value(field).toString().isEmpty())
                fill.append({field, ours});
        if (!fill.isEmpty()) {
            catalogue.edit();
            for (const auto& [field, text] : fill)
                catalogue.setFieldText(field, text);
            catalogue.post();
            for (const auto& [field, text] : fill)
                done << field;
        }
    }
    catalogue.setRange(QStringLiteral("")); // back to writing new records only
    return done;
}

} // namespace

InsertOutcome insertFilms(const QList<FoundFilm>& films, AviLanguage language) {
    InsertOutcome outcome;
    QList<int> placed; // the films whose picture, if staged, is theirs from now on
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
            if (film.canComplete()) {
                const QStringList filled = complete(catalogue, film);
                if (!filled.isEmpty())
                    outcome.completed << i;
                if (filled.contains(store::field::Cover))
                    placed << i;
                continue;
            }
            if (const QString why = texts::notInsertedWhy(film, language); !why.isEmpty()) {
                outcome.refused.append({i, why});
                continue;
            }
            catalogue.insert();
            try {
                store::writeNewRecord(catalogue, film.record);
                catalogue.post();
                ++outcome.inserted;
                placed << i;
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
    // The covers of the films now in (or completed with one) take their names; a kill before this
    // point leaves them staged, for the next scan or check to put in place.
    for (const int index : std::as_const(placed))
        if (films[index].stagedCover)
            films[index].stagedCover->place();
    return outcome;
}

} // namespace scan
