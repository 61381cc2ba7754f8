#pragma once
// Parts of a Matroska or WebM file the header read hands to FFmpeg as EBML Void elements, which its
// demuxer skips by seeking, without reading or keeping them:
//  - attachments (fonts for subtitles, pictures): often hundreds of megabytes, never needed for the
//    film's fields (the scan takes a cover from them by its own bounded walk);
//  - tags beyond what any film carries (more than kMaxSimpleTags simple tags, or more than
//    kMaxTagsBytes in one Tags element): FFmpeg stores each in a dictionary whose every insertion
//    looks through the ones before, a cost that grows with the square of their number.
// The elements are found where the demuxer looks for them: the segment's elements up to its first
// cluster, and the places its seek heads name.

#include "entry/ffmpeg/CutShortFile.h" // ReadAt

#include <cstdint>
#include <vector>

namespace media {

inline constexpr int kMaxSimpleTags = 2000;
inline constexpr int64_t kMaxTagsBytes = 1 << 20;

// Bytes to put over the file's own at `position` when FFmpeg reads there.
struct BytePatch {
    int64_t position = 0;
    std::vector<uint8_t> bytes;
};

struct MatroskaSkips {
    std::vector<BytePatch> patches; // one per element hidden: its head rewritten as a Void's
    int attachments = 0;             // Attachments elements hidden
    int tags = 0;                    // Tags elements hidden for their size or their count
};

// The elements to hide in the Matroska file read through `read`; none for another container or a
// head that cannot be read (FFmpeg then says what is wrong).
MatroskaSkips findMatroskaSkips(const ReadAt& read);

// Lays the patches that meet [position, position + got) over `into` (the bytes read there).
void applyPatches(const std::vector<BytePatch>& patches, int64_t position, uint8_t* into, int got);

} // namespace media
