#pragma once
// The films of one folder the walk listed: its film files left out or grouped into films, each film
// named, filled from its NFO, given its cover and its technical fields.

#include <QHash>
#include <QList>
#include <QStringList>

#include <atomic>
#include <functional>

#include "entry/AviInspection.h"
#include "scan/CoverFiles.h"
#include "scan/FilmParts.h"
#include "scan/FolderWalk.h"
#include "scan/FoundFilm.h"

class ProbeClient;

namespace scan {

// What stays the same for every folder of one scan.
struct FolderContext {
    QString discId; // as stored: capitals, 7 characters
    AviLanguage language = AviLanguage::English;
    const CoverStore* covers = nullptr;
    ReadablePaths* paths = nullptr;
    const std::atomic_bool* cancel = nullptr;
};

// One film of a folder, named and filled from its NFO, waiting for its parts to be read and its
// cover found (completeFilm), which may run on another thread.
struct FilmJob {
    FoundFilm film;
    QList<DiskName> files;
    QStringList names;                     // the film's names without extension (NFO and poster names)
    bool alone = false;                    // the only film of its folder
    QHash<QString, DiskName> folderFiles;  // the folder's files by lower-case name (shared, read only)
};

struct FolderPlan {
    QList<LeftOutFile> leftOut;
    int otherFiles = 0;
    QList<FilmJob> films; // in the order of each film's first file
};

// Sorts the files of `listing`: left out, not films at all, and the films, grouped, named and
// filled from their NFO files.
FolderPlan planFolder(const FolderListing& listing, const FolderContext& context);

// Reads the film's parts through `client` and finds its cover: the film is then complete.
void completeFilm(FilmJob& job, const FolderContext& context, ProbeClient& client);

} // namespace scan
