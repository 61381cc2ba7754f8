#pragma once
// The FFmpeg module (kovalt_media_ffmpeg beside the executable), loaded when the first film that is
// no AVI is inspected: FFmpeg's libraries stay out of the program's start-up.

#include "entry/AviInspection.h"
#include "entry/ffmpeg/MediaProbeAbi.h"

#include <QString>

namespace media {
// The folder of the running executable, where the module and the film-reading helper sit.
QString programFolder();
} // namespace media

// The module's header read. Loads the module at the first call; throws AviError(FilmModuleMissing)
// when it cannot be loaded (the next call tries again).
KovaltMediaProbeFn mediaProbe(AviLanguage language);
