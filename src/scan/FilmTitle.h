#pragma once
// The title a scanned film is stored under, and where it came from: the NFO's <title>, else the
// film's name read as a release name, else (the name being generic) its folder's name read the same
// way. Stored as the title entry stores it: capitals, cut to the Title field's size.

#include <QString>

#include "scan/FoundFilm.h"

namespace scan {

struct ChosenTitle {
    QString title; // as stored
    TitleFrom from = TitleFrom::Name;
};

// `nfoTitle` may be empty; `name` is the film's file name without extension (for parts, with the
// part marker taken out); `folderName` the name of the folder holding it. Never empty unless all
// three are.
ChosenTitle chooseTitle(const QString& nfoTitle, const QString& name, const QString& folderName);

// A text as a record's field stores it: control characters dropped (line ends kept in Trama only),
// capitals when asked, cut to the field's size.
QString asStored(const QString& text, const QString& field, bool capitals);
// The size of a catalogue field in characters (0 for a field without one).
int storedSize(const QString& field);

} // namespace scan
