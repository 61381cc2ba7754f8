#pragma once
// The films of one folder: its film files grouped into films, the parts of one film being the files
// whose names are equal apart from a part marker (PartMarker.h), letter case and the separators
// around the marker not counting. Pure: names in, groups out.

#include <QList>
#include <QString>

#include "scan/FolderWalk.h"

namespace scan {

struct PartGroup {
    QList<DiskName> files; // the parts in number order (one file: a film of one part)
    QString name;          // the name the title is read from: the file's name without extension, or
                           // for parts the name with the marker taken out (may be empty: "CD1.avi")
    QList<int> missing;    // part numbers below the highest that no file carries
    int repeatedNumber = 0; // above 0: two files carry this part number (the film cannot be read)
};

// The name of `file` without its folder and its extension.
QString baseNameOf(const DiskName& file);

// Groups `files` (the film files of one folder, in name order) into films, in the order of each
// film's first file. A lone file whose marker is the word "part" or "pt" ("Kill Bill Part 2") is a
// film of its own named in full; a lone "CD2" or "CD1of2" is a film with a missing part. A file of a
// part subfolder ("CD2/movie.avi", DiskName::folderPart) without a marker of its own takes its
// folder's number, when another file of the same name is a part too.
QList<PartGroup> groupParts(const QList<DiskName>& files);

} // namespace scan
