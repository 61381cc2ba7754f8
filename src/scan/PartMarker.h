#pragma once
// The part marker of a film split over several files: cd, dvd, part, pt, disc or disk followed by a
// number, with or without a separator (blank . - _), "CD1of2" too, any letter case; in capitals also
// glued to the word before it ("DogvilleCD1").

#include <QString>

#include <optional>

namespace scan {

struct PartMarker {
    int number = 0;
    int total = 0;            // "CD1of2": 2; 0 when the name does not say
    bool spelledPart = false; // "part" or "pt": words that titles use too ("... Part 2")
    QString stem; // the name with the marker (and the separator before it) taken out
};

// The last marker in `baseName` (a file name without its extension); nullopt when there is none.
// "DVD5" and "DVD9" written as one word are the disc formats release names carry, not parts.
std::optional<PartMarker> partMarker(const QString& baseName);

} // namespace scan
