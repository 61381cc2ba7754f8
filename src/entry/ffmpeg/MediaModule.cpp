// The entry point of the FFmpeg module: the program loads it when the first film that is no AVI is
// inspected (see entry/MediaModule.cpp), so start-up never loads FFmpeg's libraries.
#include "entry/ffmpeg/FfmpegProbe.h"

extern "C" __attribute__((visibility("default"))) int
kovalt_media_probe(const char* path, const KovaltMediaLimits* limits, KovaltMediaFacts* facts) {
    return media::probeFile(path, *limits, *facts);
}
