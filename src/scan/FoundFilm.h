#pragma once
// What a whole-folder scan reports: each film found with the record it would write, each film file
// it left out and why, and the notes about the folders themselves. Plain values, copied freely
// between the scanning thread and whoever shows them.

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

#include "store/NewRecord.h"

namespace scan {

class StagedCover; // StagedCovers.h

// Where a film's title came from.
enum class TitleFrom {
    Nfo,    // <title> of the NFO file beside the film
    Name,   // the film's file name read as a release name
    Folder, // the film's folder name, the file name being generic ("movie", "CD1", ...)
    Typed,  // the user gave it in the "Catalogue a disc" window
};

// A film against the catalogue and the rest of the scan (see markStatuses in DiscScan.h).
enum class FilmStatus {
    New,         // not in the catalogue: can be inserted
    InCatalogue, // a record with this title (by the key's comparison) is already stored: left untouched
    Repeated,    // an earlier film of the same scan has this title
    // In the catalogue, whose record there leaves empty a field this film fills (kind, actor, plot,
    // cover): the insert fills those and leaves every filled one as it is. Offered only when asked.
    Completable,
};

struct FoundFilm {
    QStringList files;     // full paths, the parts in number order
    QString title;         // as stored: capitals, cut to the Title field's size (== record.title)
    TitleFrom titleFrom = TitleFrom::Name;
    // Every field as the insert would write it: title, Id, the technical fields summed over the parts
    // as the title entry sums them, kind / actor / plot / saw from the NFO, the cover path exactly as
    // on disk (empty: none).
    store::NewRecord record;
    bool coverFromFilm = false; // the cover is a picture the film carried, written to the covers folder
    // The picture written for this film, staged until its record is in: placed by the insert, and
    // removed with the last copy of a film that never went in.
    std::shared_ptr<StagedCover> stagedCover;
    QStringList notes;          // in the scan's language: a missing part, an NFO that could not be read...
    FilmStatus status = FilmStatus::New;
    // When another copy of this title is the one kept (markStatuses): which, and why; in the scan's
    // language. Empty otherwise.
    QString keptCopy;
    QStringList completes; // Completable: the catalogue's empty fields it fills (Kind, Actors, Trama, Cover)
    bool hasNfo = false; // an NFO beside it was read for it
    qint64 bytes = 0;    // the size of its files together
    // False when the parts could not be read or do not belong together (different codecs, ...): the
    // film is listed with a note and never inserted.
    bool readable = true;
    // Not readable because its parts, each read, do not make one film: the inspection's words for it
    // ("The parts are files of different kinds").
    QString mismatch;

    int parts() const { return int(files.size()); }
    bool hasCover() const { return !record.cover.isEmpty(); }
    bool canInsert() const { return readable && status == FilmStatus::New; }
    bool canComplete() const { return readable && status == FilmStatus::Completable; }
};

// Why a film file is not catalogued.
enum class LeftOutReason {
    Sample,      // "sample", "*-sample*"
    Trailer,     // "trailer", "*-trailer*"
    Extra,       // inside Extras, Featurettes, Behind The Scenes, ... or "... - Making of ..."
    Episode,     // S01E02, 1x02
    NotAFile,    // a FIFO, socket or device with a film's name: never opened
};

struct LeftOutFile {
    QString path; // full path (invalid UTF-8 shown with replacement characters)
    LeftOutReason reason = LeftOutReason::Sample;
    QString why;  // the reason in the scan's language
};

} // namespace scan
