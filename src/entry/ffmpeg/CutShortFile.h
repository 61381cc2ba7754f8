#pragma once
// Whether a film file ends before the data its headers describe: an interrupted download or copy
// leaves headers that open well (and give the whole film's length) over a file that stops early.
// Part of the FFmpeg module, used by the header read once the headers are open.

#include "entry/ffmpeg/MediaProbeAbi.h"

extern "C" {
#include <libavformat/avformat.h>
}

#include <cstdint>
#include <functional>

namespace media {

// Up to `wanted` bytes of the file at `position` into `into`: the count read, 0 at its end, an
// AVERROR on failure.
using ReadAt = std::function<int(int64_t position, uint8_t* into, int wanted)>;

// One EBML element's head: its ID (marker kept), its data size, the lengths of both fields and where
// its data starts.
struct EbmlHead {
    uint32_t id = 0;
    uint64_t size = 0;
    bool unknownSize = false;
    int idLength = 0;
    int sizeLength = 0;
    int64_t dataStart = 0;
};

// The length in bytes of an EBML variable-size integer from its first byte (1 to `maxLength`), or 0.
int vintLength(uint8_t first, int maxLength);

// The head of the element at `at`; false when it cannot be read or is no EBML element head.
bool readEbmlHead(const ReadAt& read, int64_t at, EbmlHead& head);

// The head of a Matroska or WebM file's segment (after the EBML header and any padding); false when
// the file does not start so.
bool findMatroskaSegment(const ReadAt& read, EbmlHead& segment);

// The end of a Matroska or WebM file's segment as its header declares it (the segment's data start
// plus its size); -1 when the size is unknown (a live stream written without going back) or the
// header cannot be read.
int64_t matroskaSegmentEnd(const ReadAt& read);

// The furthest byte the index FFmpeg built for the streams reaches: each entry's position, plus its
// size when `withSize` (a sample of MP4 or QuickTime; a Matroska entry is a cluster's start).
// -1 when there is no entry.
int64_t furthestIndexedByte(const AVFormatContext* context, bool withSize);

// True, with facts.status INCOMPLETE, detailCode, detail and expectedSize set, when the file of
// `fileSize` bytes holding the opened `context` ends before what its headers describe:
//  - Matroska/WebM: the segment's declared end, or the cluster of the last cue, beyond the end;
//  - MP4/QuickTime: a sample's bytes beyond the end.
// A Matroska segment of unknown size is not judged by its size.
bool findCutShort(const AVFormatContext* context, int64_t fileSize, const ReadAt& read,
                  KovaltMediaFacts& facts);

} // namespace media
