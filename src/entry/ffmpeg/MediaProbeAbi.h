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
    KOVALT_MEDIA_INCOMPLETE = 5,  // such a file ending before the data its headers describe (cut short)
};

// What `detail` says, so the program can put it in the user's language: the library's own words are
// classed, the probe's own findings named one by one.
enum KovaltMediaDetail {
    KOVALT_DETAIL_LIBRARY_OTHER = 0, // FFmpeg's words for an error of none of the classes below
    KOVALT_DETAIL_INVALID_DATA = 1,  // FFmpeg: the bytes are not what the format requires
    KOVALT_DETAIL_END_OF_FILE = 2,   // FFmpeg: the file ended inside a header
    KOVALT_DETAIL_OUT_OF_MEMORY = 3,
    KOVALT_DETAIL_INPUT_OUTPUT = 4,  // a read of the file failed
    KOVALT_DETAIL_REFUSED = 5,       // the file names another file or address, which is never opened
    KOVALT_DETAIL_UNSUPPORTED = 6,   // a feature of the format FFmpeg does not read
    KOVALT_DETAIL_INTERRUPTED = 7,   // the read was stopped (its budget ran out)
    KOVALT_DETAIL_FORMAT_NAME = 8,   // `detail` is the name of the format found instead of a film's
    KOVALT_DETAIL_NOT_CONTAINER = 9, // no format was recognised at all
    // 10: no longer given (the budget's end is named by READ_BYTES_SPENT or READ_TIME_SPENT)
    KOVALT_DETAIL_NO_VIDEO = 11,
    KOVALT_DETAIL_NO_FRAME_SIZE = 12,
    KOVALT_DETAIL_NOT_PLAIN_FILE = 13, // a device, a pipe, a socket
    KOVALT_DETAIL_FOLDER = 14,
    KOVALT_DETAIL_SYSTEM = 15,                 // CANNOT_OPEN: the system's words (errno)
    KOVALT_DETAIL_SEGMENT_BEYOND_END = 16,     // INCOMPLETE: the Matroska segment's declared size
    KOVALT_DETAIL_CUE_CLUSTER_BEYOND_END = 17, // INCOMPLETE: the cluster of the last Matroska cue
    KOVALT_DETAIL_SAMPLE_BEYOND_END = 18,      // INCOMPLETE: an MP4 or QuickTime sample's bytes
    KOVALT_DETAIL_READ_BYTES_SPENT = 19,       // TOO_SLOW: more than detailFigure bytes of headers
    KOVALT_DETAIL_READ_TIME_SPENT = 20,        // TOO_SLOW: longer than detailFigure microseconds
    KOVALT_DETAIL_TOO_MANY_STREAMS = 21,       // DAMAGED: more than detailFigure tracks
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
    char detail[160];       // for a failure: FFmpeg's own text or what was missing (English);
                            // detailCode below says which, for the other language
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
    int32_t detailCode;    // enum KovaltMediaDetail, for a failure
    uint64_t expectedSize; // INCOMPLETE: the least length in bytes the headers give the file
    int64_t detailFigure;  // the limit a detail names (bytes, microseconds, tracks); 0 for none
};

// Reads the headers of the file at `path` (UTF-8, a plain file name: no protocol is ever opened).
// Never decodes a frame. Always fills `facts`; returns facts->status.
typedef int (*KovaltMediaProbeFn)(const char* path, const struct KovaltMediaLimits* limits,
                                  struct KovaltMediaFacts* facts);
#define KOVALT_MEDIA_PROBE_SYMBOL "kovalt_media_probe"

// A time limit in whole seconds, rounded up, as the messages that name it say it.
static inline int64_t kovalt_whole_seconds(int64_t micros) {
    return (micros + 999999) / 1000000;
}

#ifdef __cplusplus
}
#endif
