#pragma once
// The one entry point of the FFmpeg module and the facts it hands back. Plain C types only: the
// program loads the module at the first film that is no AVI and must not share more than this.

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum KovaltMediaStatus {
    KOVALT_MEDIA_OK = 0,
    KOVALT_MEDIA_CANNOT_OPEN = 1, // missing, not permitted, a folder: the window passes over it
    KOVALT_MEDIA_NOT_FILM = 2,    // no Matroska, WebM, MP4 or QuickTime file, or no video stream in it
    KOVALT_MEDIA_DAMAGED = 3,     // such a file whose headers are cut short or broken
    KOVALT_MEDIA_TOO_SLOW = 4,    // the read budget (bytes or time) ran out before the headers did
};

// How the audio stream's bit rate was found (see FfmpegProbe.cpp for the order).
enum KovaltBitRateSource {
    KOVALT_BITRATE_UNKNOWN = 0,
    KOVALT_BITRATE_HEADER = 1,     // the container's own figure for the stream
    KOVALT_BITRATE_STATISTICS = 2, // Matroska statistics tags (BPS, or NUMBER_OF_BYTES over DURATION)
    KOVALT_BITRATE_PCM = 3,        // sample rate x channels x bits per sample
    KOVALT_BITRATE_PACKETS = 4,    // the stream's packets over its first seconds, summed and timed
};

struct KovaltMediaLimits {
    int64_t probeBytes;      // most bytes read to recognise the container
    int64_t readBytes;       // most bytes read in all, headers and sampled packets together
    int64_t timeLimitMicros; // wall-clock time after which the read is abandoned
    int64_t sampleMicros;    // media time of audio packets summed when the bit rate must be derived
};

struct KovaltMediaFacts {
    int status;             // enum KovaltMediaStatus
    char detail[160];       // for a failure: FFmpeg's own text or what was missing (English)
    char container[48];     // the demuxer's name, e.g. "matroska,webm"
    uint64_t fileSize;      // bytes
    int64_t durationMicros; // the film's length; -1 when the headers do not give it
    char videoCodec[32];    // FFmpeg's codec name, e.g. "h264", "hevc", "vp9"
    int32_t width;
    int32_t height;
    int32_t fpsNum; // frame rate as a fraction; 0/0 when unknown
    int32_t fpsDen;
    int32_t hasAudio;
    char audioCodec[32]; // e.g. "aac", "opus", "pcm_s16le"
    int32_t channels;
    int32_t sampleRate;
    int64_t audioBitRate;  // bits per second; 0 when it could not be found
    int32_t bitRateSource; // enum KovaltBitRateSource
};

// Reads the headers of the file at `path` (UTF-8, a plain file name: no protocol is ever opened).
// Never decodes a frame. Always fills `facts`; returns facts->status.
typedef int (*KovaltMediaProbeFn)(const char* path, const struct KovaltMediaLimits* limits,
                                  struct KovaltMediaFacts* facts);
#define KOVALT_MEDIA_PROBE_SYMBOL "kovalt_media_probe"

#ifdef __cplusplus
}
#endif
