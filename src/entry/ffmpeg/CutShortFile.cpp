// A film file cut short, found from what the headers promise: Matroska declares its segment's size
// at the start (FFmpeg keeps it to itself, so it is read here from the first bytes) and lists its
// clusters in cues; MP4 and QuickTime give every sample's place in the file, which FFmpeg turns into
// the streams' index.
#include "entry/ffmpeg/CutShortFile.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace media {

namespace {

constexpr uint32_t ebmlHeaderId = 0x1A45DFA3;
constexpr uint32_t segmentId = 0x18538067;
// Elements allowed before the segment (the EBML header, Void padding) before the search gives up.
constexpr int maxLeadingElements = 8;

void setCutShort(KovaltMediaFacts& facts, int detailCode, const char* detail, int64_t expected) {
    facts.status = KOVALT_MEDIA_INCOMPLETE;
    facts.detailCode = detailCode;
    facts.expectedSize = uint64_t(expected);
    std::snprintf(facts.detail, sizeof facts.detail, "%s", detail);
}

} // namespace

int vintLength(uint8_t first, int maxLength) {
    for (int length = 1; length <= maxLength; ++length)
        if (first & (0x80 >> (length - 1)))
            return length;
    return 0;
}

bool readEbmlHead(const ReadAt& read, int64_t at, EbmlHead& head) {
    uint8_t bytes[12] = {};
    const int got = read(at, bytes, int(sizeof bytes));
    if (got <= 0)
        return false;
    const int idLength = vintLength(bytes[0], 4);
    if (idLength == 0 || idLength >= got)
        return false;
    head.id = 0;
    for (int i = 0; i < idLength; ++i)
        head.id = (head.id << 8) | bytes[i];
    const int sizeLength = vintLength(bytes[idLength], 8);
    if (sizeLength == 0 || idLength + sizeLength > got)
        return false;
    // The marker bit is dropped; a size whose every remaining bit is set means "unknown".
    uint64_t size = bytes[idLength] & (0xFFu >> sizeLength);
    uint64_t allOnes = 0xFFu >> sizeLength;
    for (int i = 1; i < sizeLength; ++i) {
        size = (size << 8) | bytes[idLength + i];
        allOnes = (allOnes << 8) | 0xFF;
    }
    head.size = size;
    head.unknownSize = size == allOnes;
    head.idLength = idLength;
    head.sizeLength = sizeLength;
    head.dataStart = at + idLength + sizeLength;
    return true;
}

bool findMatroskaSegment(const ReadAt& read, EbmlHead& segment) {
    int64_t at = 0;
    for (int i = 0; i < maxLeadingElements; ++i) {
        EbmlHead head;
        if (!readEbmlHead(read, at, head))
            return false;
        if (i == 0 && head.id != ebmlHeaderId)
            return false;
        if (head.id == segmentId) {
            segment = head;
            return true;
        }
        if (head.unknownSize || head.size > uint64_t(INT64_MAX - head.dataStart))
            return false;
        at = head.dataStart + int64_t(head.size);
    }
    return false;
}

int64_t matroskaSegmentEnd(const ReadAt& read) {
    EbmlHead segment;
    if (!findMatroskaSegment(read, segment) || segment.unknownSize ||
        segment.size > uint64_t(INT64_MAX - segment.dataStart))
        return -1;
    return segment.dataStart + int64_t(segment.size);
}

int64_t furthestIndexedByte(const AVFormatContext* context, bool withSize) {
    int64_t furthest = -1;
    for (unsigned s = 0; s < context->nb_streams; ++s) {
        AVStream* stream = context->streams[s];
        const int count = avformat_index_get_entries_count(stream);
        for (int i = 0; i < count; ++i) {
            const AVIndexEntry* entry = avformat_index_get_entry(stream, i);
            if (!entry || entry->pos < 0)
                continue;
            int64_t end = entry->pos;
            if (withSize && entry->size > 0 && end <= INT64_MAX - entry->size)
                end += entry->size;
            furthest = std::max(furthest, end);
        }
    }
    return furthest;
}

bool findCutShort(const AVFormatContext* context, int64_t fileSize, const ReadAt& read,
                  KovaltMediaFacts& facts) {
    const char* format = context->iformat ? context->iformat->name : "";
    if (std::strcmp(format, "matroska,webm") == 0) {
        const int64_t segmentEnd = matroskaSegmentEnd(read);
        if (segmentEnd > fileSize) {
            setCutShort(facts, KOVALT_DETAIL_SEGMENT_BEYOND_END,
                        "the Matroska segment's declared size goes beyond the end of the file", segmentEnd);
            return true;
        }
        // A cue's cluster starts at its position: a cluster starting at the end or after it is missing.
        const int64_t lastCluster = furthestIndexedByte(context, false);
        if (lastCluster >= fileSize) {
            setCutShort(facts, KOVALT_DETAIL_CUE_CLUSTER_BEYOND_END,
                        "the cluster of the last cue point lies beyond the end of the file", lastCluster + 1);
            return true;
        }
        return false;
    }
    const int64_t samplesEnd = furthestIndexedByte(context, true);
    if (samplesEnd > fileSize) {
        setCutShort(facts, KOVALT_DETAIL_SAMPLE_BEYOND_END, "a sample lies beyond the end of the file",
                    samplesEnd);
        return true;
    }
    return false;
}

} // namespace media
