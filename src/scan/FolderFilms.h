#pragma once
// The films of one folder the walk listed: its film files left out or grouped into films, each film
// named, filled from its NFO, given its cover and its technical fields.

#include <QList>
#include <QStringList>

#include <atomic>
#include <functional>

#include "entry/AviInspection.h"
#include "scan/CoverFiles.h"
#include "scan/FilmParts.h"
#include "scan/FolderWalk.h"
#include "scan/FoundFilm.h"

namespace scan {

// What stays the same for every folder of one scan.
struct FolderContext {
    QString discId; // as stored: capitals, 7 characters
    AviLanguage language = AviLanguage::English;
    const CoverStore* covers = nullptr;
    ReadablePaths* paths = nullptr;
    const std::atomic_bool* cancel = nullptr;
};

struct FolderOutcome {
    QList<LeftOutFile> leftOut;
    int otherFiles = 0;
    bool cancelled = false;
};

// Reads the films of `listing`, handing each to `onFilm` as soon as it is read (in the order of its
// first file), and returns the files left out. Stops between two films once `cancel` is set.
FolderOutcome readFolder(const FolderListing& listing, const FolderContext& context,
                         const std::function<void(FoundFilm&&)>& onFilm);

} // namespace scan
