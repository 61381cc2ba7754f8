#pragma once
// The whole-folder scan: finds the films under one or more folders, groups their parts, names them
// (NFO, release name, folder name), reads their technical fields through the title entry's own
// inspection, finds their covers, and reports each film as soon as it is read. No widgets: the
// "Catalogue a disc" window runs it on a worker thread, kovalt-admin scan on its own.
//
//   scan::ScanOptions options;
//   options.roots = {"/media/disc"};
//   options.discId = "DVD042";
//   options.cancel = &stopFlag;                               // std::atomic_bool, set from any thread
//   options.onFilm = [&](const scan::FoundFilm& f) { ... };  // called on the scanning thread
//   scan::ScanResult result = scan::scanFolders(options);
//   scan::markStatuses(result.films);                         // against the catalogue (alias KOVALT)
//   scan::InsertOutcome done = scan::insertFilms(result.films);

#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <map>
#include <set>

#include "entry/AviInspection.h" // AviLanguage
#include "scan/FoundFilm.h"

namespace scan {

struct ScanProgress {
    qint64 filesSeen = 0; // directory entries looked at so far, of any kind
    int filmsRead = 0;    // films inspected so far (found, left out or not)
    QString folder;       // the folder being read
};

struct ScanOptions {
    QStringList roots;  // folders to walk; a root that is not a readable folder is a note
    QString discId;     // Id of every film: put in capitals and cut to 7 characters
    AviLanguage language = AviLanguage::English; // of the inspection's messages and the notes
    // Checked between entries and between films; once set the scan stops soon and returns what it
    // has, with ScanResult::cancelled set. May be set from any thread.
    const std::atomic_bool* cancel = nullptr;
    // Each called on the scanning thread, as things are found; any may be left empty. A window
    // queues them to its own thread (a queued signal, QMetaObject::invokeMethod).
    std::function<void(const ScanProgress&)> onProgress; // at most every 50 ms, and once at the end
    std::function<void(const FoundFilm&)> onFilm;       // each film, status still New
    std::function<void(const LeftOutFile&)> onLeftOut;
    std::function<void(const QString&)> onNote;         // a general note (unreadable folder, loop, ...)
    // Where pictures attached to films are written as JPEG; empty: $XDG_DATA_HOME/kovalt/covers.
    QString coversFolder;
    // False: nothing is written (a dry run); a film's cover still names the file its picture would
    // be stored in.
    bool writeAttachedCovers = true;
};

struct ScanResult {
    QList<FoundFilm> films;     // in the order found: folders in name order, depth first
    QList<LeftOutFile> leftOut;
    QStringList notes;          // general notes, in the scan's language
    qint64 filesSeen = 0;
    int otherFiles = 0;         // files that are not films at all (no film extension)
    bool cancelled = false;
};

// Runs the scan. Never throws for what it finds on disk: an unreadable folder or file, a loop, a
// damaged NFO or film is a note. Throws KovaltError only when the covers folder cannot be made.
ScanResult scanFolders(const ScanOptions& options);

// The titles of the readable films checked so far, compared as the title key compares them: kept
// from one markStatuses call to the next when a long list is checked a slice at a time.
class TitlesSeen {
public:
    bool contains(const QString& title) const { return m_titles.count(title) > 0; }
    void insert(const QString& title) { m_titles.insert(title); }

    // Among the readable films of `films` that share a title, picks the copy a user would keep: the
    // one with an NFO, then more pixels, then a cover, then the larger files; the first in path
    // order when nothing tells them apart. Call it with the whole list before the first slice.
    void chooseCopies(const QList<FoundFilm>& films, AviLanguage language);
    void chooseCopies(const QList<const FoundFilm*>& films, AviLanguage language);
    // For a film whose title has another kept copy: which copy and why (the film's keptCopy note).
    QString otherCopyKept(const FoundFilm& film) const;

private:
    struct KeyOrder {
        bool operator()(const QString& a, const QString& b) const;
    };
    std::set<QString, KeyOrder> m_titles;
    struct Kept {
        QString firstFile; // the kept copy, by its first file
        QString note;      // said of the others
    };
    std::map<QString, Kept, KeyOrder> m_kept;
};

// Sets each film's status: InCatalogue when the catalogue (alias KOVALT) holds its title by the key's
// comparison (letter case does not count), Repeated when another readable film in `films` has it and
// is the copy kept (TitlesSeen::chooseCopies; without that choice, an earlier film in `films` or in
// `seen`, from earlier slices), New otherwise. Throws the engine's error when the catalogue cannot be
// opened.
// With `offerCompletion`, a film in the catalogue whose record there has an empty Kind, Actors,
// Trama or Cover this film would fill is Completable instead (FoundFilm::completes lists them);
// never one whose title the user typed.
void markStatuses(QList<FoundFilm>& films, TitlesSeen& seen, bool offerCompletion = false);
// The whole list at once, the best copy of each title kept.
void markStatuses(QList<FoundFilm>& films, AviLanguage language = AviLanguage::English, bool offerCompletion = false);

struct InsertOutcome {
    int inserted = 0;
    QList<int> completed; // indexes of the Completable films whose empty fields were filled
    struct Refused {
        int index;  // into the list given to insertFilms
        QString why;
    };
    QList<Refused> refused; // films not written, each with its reason (in the language given)
};

// Writes the films that can be inserted (FoundFilm::canInsert) into the catalogue in one transaction,
// each record through the same write as the insert confirmation, and fills the empty fields of the
// records the Completable films complete (a field filled meanwhile is left as it is). The others are listed as refused
// with their reason. A title the catalogue turns down for its key (or a field for its text) is
// refused alone; any other failure (disk full, a locked file, a kill) leaves the catalogue exactly
// as it was, and the engine's error is thrown.
InsertOutcome insertFilms(const QList<FoundFilm>& films, AviLanguage language = AviLanguage::English);

// The fields a completion fills (Kind, Actors, Trama, Cover), each with `film`'s value for it.
QList<std::pair<QString, QString>> completionFields(const FoundFilm& film);

} // namespace scan
