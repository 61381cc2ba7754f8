#pragma once
// The header read of a Matroska, WebM, MP4 or QuickTime film through libavformat, from a file or
// from bytes in memory (the fuzz target). Part of the FFmpeg module; the program never links it.

#include "entry/ffmpeg/MediaProbeAbi.h"

#include <cstddef>
#include <cstdint>

namespace media {

// Both always fill `facts` and return facts.status.
int probeFile(const char* path, const KovaltMediaLimits& limits, KovaltMediaFacts& facts);
int probeBytes(const std::uint8_t* data, std::size_t size, const KovaltMediaLimits& limits,
               KovaltMediaFacts& facts);

} // namespace media
