// One folder's films: left out, grouped, named, filled and read.
#include "scan/FolderFilms.h"

#include <QHash>

#include <sys/stat.h>

#include "entry/FilmInspection.h"
#include "platform/Error.h"
#include "scan/AttachedCover.h"
#include "scan/FilmTitle.h"
#include "scan/LeftOut.h"
#include "scan/LegacyText.h"
#include "scan/NfoReader.h"
#include "scan/PartGroups.h"
#include "scan/RawFile.h"
#include "scan/ScanTexts.h"
#include "store/CatalogueTables.h"

namespace scan {

namespace {

// A path the Cover field can hold as it is: valid text that leads back to the file, within the
// field's size.
bool storableAsItStands(const DiskName& file) {
    return shownLeadsBack(file) && asStored(file.shown, store::field::Cover, false) == file.shown;
}

// The NFO beside the film: "<name>.nfo" for the film's name or any part's, else "movie.nfo" when the
// folder holds this film alone (in a folder of many films it would name every one of them).
void readNfoInto(const QHash<QString, DiskName>& files, const QStringList& names, bool alone,
                 AviLanguage language, FoundFilm& film, QString& nfoTitle) {
    QStringList candidates;
    for (const QString& name : names)
        if (!name.isEmpty())
            candidates << name + QStringLiteral(".nfo");
    if (alone)
        candidates << QStringLiteral("movie.nfo");
    for (const QString& candidate : std::as_const(candidates)) {
        const auto found = files.constFind(candidate.toLower());
        if (found == files.cend())
            continue;
        const NfoFacts facts = readNfo(found->raw);
        const QString nfoName = lastName(found->shown);
        if (facts.form == NfoFacts::Form::OnlyLink) {
            film.notes << texts::nfoOnlyLink(nfoName, language);
            continue; // "movie.nfo" beside it may still describe the film
        }
        if (facts.form == NfoFacts::Form::NotFilm) {
            film.notes << texts::nfoNotFilm(nfoName, language);
            continue;
        }
        film.hasNfo = true;
        if (!facts.fault.isEmpty())
            film.notes << texts::nfoUnreadable(nfoName, facts.fault, language);
        if (facts.cut)
            film.notes << texts::nfoCut(nfoName, language);
        if (facts.entitiesDropped)
            film.notes << texts::nfoEntities(nfoName, language);
        nfoTitle = facts.title;
        film.record.kind = asStored(facts.kind, store::field::Kind, false);
        film.record.actor = asStored(facts.actor, store::field::Actors, false);
        film.record.plot = asStored(facts.plot, store::field::Trama, false);
        film.record.saw = facts.saw;
        return;
    }
}

// The cover: the JPEG beside the film where its path can be stored as it is; else that JPEG, or
// the picture the film carries, stored in the covers folder.
void findCover(const QHash<QString, DiskName>& files, const QStringList& names, bool alone,
               const FolderContext& context, const DiskName& firstPart, FoundFilm& film) {
    const DiskName beside = coverBeside(files, names, alone, context.language, film.notes);
    QByteArray jpeg;
    bool pictureBeside = !beside.raw.isEmpty(); // a file beside the film, not a picture it carries
    if (!beside.raw.isEmpty()) {
        if (storableAsItStands(beside)) {
            film.record.cover = beside.shown;
            return;
        }
        // A path the field cannot hold (too long, or not valid text): a copy that it can.
        jpeg = RawFile(beside.raw).readStart(kAttachedPictureLimit + 1);
        if (jpeg.size() > kAttachedPictureLimit) {
            film.notes << texts::attachedCoverTooLarge(jpeg.size(), context.language);
            jpeg.clear();
        }
    } else if (const DiskName png = pngCoverBeside(files, names, alone); !png.raw.isEmpty()) {
        // The Cover field names a JPEG: a PNG beside the film goes in converted, as an attached one.
        jpeg = pngCoverAsJpeg(png, context.language, film.notes);
        pictureBeside = true;
    } else {
        const AttachedPicture picture = attachedPicture(firstPart.raw);
        if (picture.refusedSize > 0) {
            film.notes << texts::attachedCoverTooLarge(picture.refusedSize, context.language);
            return;
        }
        if (picture.bytes.isEmpty())
            return;
        QString why;
        jpeg = asJpeg(picture.bytes, picture.format, why);
        if (jpeg.isEmpty()) {
            film.notes << texts::attachedCoverUnusable(why, context.language);
            return;
        }
    }
    if (jpeg.isEmpty())
        return;
    try {
        StoredCover stored = context.covers->store(jpeg, film.title);
        if (asStored(stored.path, store::field::Cover, false) != stored.path) {
            film.notes << texts::attachedCoverUnusable(stored.path, context.language);
            return;
        }
        film.record.cover = stored.path;
        film.stagedCover = std::move(stored.staged);
        film.coverFromFilm = !pictureBeside; // a copy of a picture beside it is no picture of the film's
    } catch (const KovaltError& error) {
        film.notes << texts::attachedCoverUnusable(error.message(), context.language);
    }
}

} // namespace

FolderPlan planFolder(const FolderListing& listing, const FolderContext& context) {
    FolderPlan plan;
    const auto leaveOut = [&](const DiskName& file, LeftOutReason reason) {
        plan.leftOut.append(LeftOutFile{file.shown, reason, texts::leftOutWhy(reason, context.language)});
    };
    QHash<QString, DiskName> byLowerName;
    QList<DiskName> filmFiles;
    for (const DiskName& file : listing.files) {
        const QString name = lastName(file.shown);
        byLowerName.insert(name.toLower(), file);
        if (!isFilmFile(name)) {
            ++plan.otherFiles;
            continue;
        }
        if (const std::optional<LeftOutReason> reason = leftOutReason(name, listing.trail))
            leaveOut(file, *reason);
        else
            filmFiles.append(file);
    }
    for (const DiskName& other : listing.others) {
        if (isFilmFile(lastName(other.shown)))
            leaveOut(other, LeftOutReason::NotAFile);
        else
            ++plan.otherFiles;
    }
    const QList<PartGroup> groups = groupParts(filmFiles);
    const bool alone = groups.size() == 1;
    const QString folderName = lastName(listing.path.shown);
    for (const PartGroup& group : groups) {
        FilmJob job;
        job.files = group.files;
        job.alone = alone;
        job.folderFiles = byLowerName;
        FoundFilm& film = job.film;
        for (const DiskName& file : group.files)
            film.files << file.shown;
        job.names = QStringList{group.name};
        for (const DiskName& file : group.files)
            job.names << baseNameOf(file);
        job.names.removeDuplicates();
        for (const DiskName& file : group.files) {
            const QByteArray rawName = file.raw.mid(file.raw.lastIndexOf('/') + 1);
            if (!isValidUtf8(rawName))
                film.notes << texts::nameNotUtf8(lastName(file.shown), context.language);
        }
        QString nfoTitle;
        readNfoInto(byLowerName, job.names, alone, context.language, film, nfoTitle);
        const ChosenTitle chosen = chooseTitle(nfoTitle, group.name, folderName);
        film.title = chosen.title;
        film.titleFrom = chosen.from;
        film.record.title = chosen.title;
        film.record.id = context.discId;
        if (!group.missing.isEmpty())
            film.notes << texts::missingParts(group.missing, context.language);
        if (group.repeatedNumber > 0) {
            film.notes << texts::repeatedPart(group.repeatedNumber, context.language);
            film.readable = false; // its parts cannot be one film: nothing to read
        }
        plan.films.append(std::move(job));
    }
    return plan;
}

void completeFilm(FilmJob& job, const FolderContext& context, ProbeClient& client) {
    FoundFilm& film = job.film;
    for (const DiskName& file : job.files) {
        struct stat st {};
        if (::stat(file.raw.constData(), &st) == 0)
            film.bytes += st.st_size;
    }
    if (film.readable) {
        const PartsRead read = readParts(job.files, context.language, *context.paths, client, film.record);
        film.readable = read.readable;
        film.mismatch = read.mismatch;
        film.notes << read.notes;
    }
    findCover(job.folderFiles, job.names, job.alone, context, job.files.first(), film);
}

} // namespace scan
