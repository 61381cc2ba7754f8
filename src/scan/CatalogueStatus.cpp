// Films against the catalogue and against each other, by the title key's own comparison.
#include "scan/DiscScan.h"

#include <QHash>

#include <optional>

#include "platform/db/Table.h"
#include "platform/db/TextOrder.h"
#include "scan/ScanTexts.h"
#include "store/CatalogueTables.h"

namespace scan {

bool TitlesSeen::KeyOrder::operator()(const QString& a, const QString& b) const {
    return db::sql::compareKeyText(a, b) < 0;
}

using texts::CopyReason;

namespace {

qint64 pixelsOf(const FoundFilm& film) {
    return film.record.width.toLongLong() * film.record.height.toLongLong();
}

// Why `a` is the better copy of the two, or nullopt when it is not.
std::optional<CopyReason> betterCopy(const FoundFilm& a, const FoundFilm& b) {
    if (a.hasNfo != b.hasNfo)
        return a.hasNfo ? std::optional(CopyReason::Nfo) : std::nullopt;
    if (pixelsOf(a) != pixelsOf(b))
        return pixelsOf(a) > pixelsOf(b) ? std::optional(CopyReason::Pixels) : std::nullopt;
    if (a.hasCover() != b.hasCover())
        return a.hasCover() ? std::optional(CopyReason::Cover) : std::nullopt;
    if (a.bytes != b.bytes)
        return a.bytes > b.bytes ? std::optional(CopyReason::Larger) : std::nullopt;
    return std::nullopt;
}

} // namespace

void TitlesSeen::chooseCopies(const QList<FoundFilm>& films, AviLanguage language) {
    QList<const FoundFilm*> pointers;
    pointers.reserve(films.size());
    for (const FoundFilm& film : films)
        pointers << &film;
    chooseCopies(pointers, language);
}

void TitlesSeen::chooseCopies(const QList<const FoundFilm*>& films, AviLanguage language) {
    m_kept.clear();
    // Titles that may be equal share a bucket (letter case folded); the key's own comparison then
    // tells them apart within it. Most buckets hold one film: a long list costs one hash pass.
    QHash<QString, QList<const FoundFilm*>> buckets;
    for (const FoundFilm* film : films)
        if (film->readable && !film->record.title.isEmpty() && !film->files.isEmpty())
            buckets[film->record.title.toCaseFolded()].append(film);
    for (const QList<const FoundFilm*>& bucket : std::as_const(buckets)) {
        if (bucket.size() < 2)
            continue;
        QList<bool> done(bucket.size(), false);
        for (qsizetype i = 0; i < bucket.size(); ++i) {
            if (done[i])
                continue;
            const FoundFilm* best = bucket[i];
            std::optional<CopyReason> why;
            for (qsizetype j = i + 1; j < bucket.size(); ++j) {
                if (done[j] || db::sql::compareKeyText(bucket[j]->record.title, best->record.title) != 0)
                    continue;
                done[j] = true;
                if (const std::optional<CopyReason> better = betterCopy(*bucket[j], *best)) {
                    best = bucket[j];
                    why = better;
                } else if (!why) {
                    // The kept one wins on the first rule that tells the two apart, or by coming first.
                    why = betterCopy(*best, *bucket[j]).value_or(CopyReason::First);
                }
            }
            if (why)
                m_kept[best->record.title] =
                    Kept{best->files.first(), texts::otherCopyKept(best->files.first(), *why, language)};
        }
    }
}

QString TitlesSeen::otherCopyKept(const FoundFilm& film) const {
    const auto kept = m_kept.find(film.record.title);
    if (kept == m_kept.end() || film.files.value(0) == kept->second.firstFile)
        return {};
    return kept->second.note;
}

// The fields a completion fills, with the film's value for each.
QList<std::pair<QString, QString>> completionFields(const FoundFilm& film) {
    return {{store::field::Kind, film.record.kind},
            {store::field::Actors, film.record.actor},
            {store::field::Trama, film.record.plot},
            {store::field::Cover, film.record.cover}};
}

void markStatuses(QList<FoundFilm>& films, TitlesSeen& seen, bool offerCompletion) {
    db::Table catalogue;
    catalogue.setDatabaseName(store::kAlias);
    catalogue.setTableName(store::kCatalogueFile);
    catalogue.open();
    for (FoundFilm& film : films) {
        film.status = FilmStatus::New;
        film.keptCopy.clear();
        film.completes.clear();
        if (film.record.title.isEmpty())
            continue;
        // The view narrowed to this title by the key's own comparison: a record there is this film.
        catalogue.setRange(film.record.title);
        if (catalogue.recordCount() > 0) {
            film.status = FilmStatus::InCatalogue;
            // A title the user typed onto a catalogued one is no second copy of that film.
            if (offerCompletion && film.readable && film.titleFrom != TitleFrom::Typed) {
                catalogue.first();
                for (const auto& [field, ours] : completionFields(film))
                    if (!ours.isEmpty() && catalogue.value(field).toString().isEmpty())
                        film.completes << field;
                if (!film.completes.isEmpty())
                    film.status = FilmStatus::Completable;
            }
            continue;
        }
        if (!film.readable)
            continue; // a film that cannot be read takes no title from another
        if (const QString kept = seen.otherCopyKept(film); !kept.isEmpty()) {
            film.status = FilmStatus::Repeated;
            film.keptCopy = kept;
            continue;
        }
        if (seen.contains(film.record.title)) {
            film.status = FilmStatus::Repeated;
            continue;
        }
        seen.insert(film.record.title);
    }
}

void markStatuses(QList<FoundFilm>& films, AviLanguage language, bool offerCompletion) {
    TitlesSeen seen;
    seen.chooseCopies(films, language);
    markStatuses(films, seen, offerCompletion);
}

} // namespace scan
