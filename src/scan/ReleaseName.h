#pragma once
// A film's title read from a file or folder name as release groups write them
// ("The.Matrix.1999.1080p.BluRay.x264-GRP" -> "The Matrix"). Pure text: no files are touched.

#include <QString>

namespace scan {

// The title a release name carries, in the case it was written: separators (. _) become blanks;
// the year and everything after it go; bracketed tags go; release tags (resolutions, sources, codecs,
// audio, languages, PROPER...) end the title where they stand after it and go where they stand before
// it; the release group after the last dash goes with the tag it hangs on. A name that starts with
// digits keeps them ("12 Angry Men", "2001 A Space Odyssey 1968" -> "2001 A Space Odyssey").
// Empty when the name is generic: "movie", "film", "video", a part marker alone, or nothing left.
QString titleFromReleaseName(const QString& name);

// True for a name that says nothing of the film (see above); the film's folder is read instead.
bool isGenericName(const QString& name);

} // namespace scan
