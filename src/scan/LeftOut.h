#pragma once
// Which film files are not films of their own: samples, trailers, extras and episodes of series.
// Pure text rules on the file name and the folders above it.

#include <QString>
#include <QStringList>

#include <optional>

#include "scan/FoundFilm.h"

namespace scan {

// Why the film file `fileName` (no folder) inside the folders `trail` (below the scan's root) is left
// out, or nullopt for a film.
std::optional<LeftOutReason> leftOutReason(const QString& fileName, const QStringList& trail);

} // namespace scan
