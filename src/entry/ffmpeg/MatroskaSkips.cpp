// Finding the Matroska elements the header read hides from FFmpeg (see MatroskaSkips.h).
#include "entry/ffmpeg/MatroskaSkips.h"

#include <algorithm>
#include <cstring>

namespace media {

namespace {

constexpr uint32_t seekHeadId = 0x114D9B74;
constexpr uint32_t seekId = 0x4DBB;
constexpr uint32_t seekIdId = 0x53AB;
constexpr uint32_t seekPositionId = 0x53AC;
constexpr uint32_t clusterId = 0x1F43B675;
constexpr uint32_t attachmentsId = 0x1941A469;
constexpr uint32_t tagsId = 0x1254C367;
constexpr uint32_t simpleTagId = 0x67C8;
constexpr uint8_t voidId = 0xEC;
// Bounds on the walk itself: a real file has a handful of elements before its first cluster and a
// seek head of a few dozen entries.
constexpr int maxTopElements = 64;
// Used twice: as the cap on targets taken from one seek head, and as the cap on positions the
// Finder looks at in total, however many seek heads name them.
constexpr int maxSeekEntries = 256;
constexpr int64_t maxSeekHeadBytes = 64 * 1024;

// The size is compared with the bytes left, not added to dataStart, because a huge declared size
// would overflow that sum. An element of unknown size never fits, so callers may use head.size as
// a real length once this has returned true.
bool fits(const EbmlHead& head, int64_t end) {
    return !head.unknownSize && head.size <= uint64_t(end - head.dataStart);
}

// The head of an element rewritten as a Void's of the same total length.
bool voidHead(const EbmlHead& head, int64_t position, std::vector<BytePatch>& patches) {
    // Example: a 4-byte ID with an 8-byte size field makes a head of 12. The Void takes 1 + 8
    // bytes of it and its size becomes head.size + 3, so the element still ends at the same offset
    // and no later position in the file moves.
    const int headLength = head.idLength + head.sizeLength;
    // A Void's ID takes one byte: its size field takes the rest of the head, up to 8 bytes, and
    // when the head is longer the Void's data begins with the bytes left over.
    const int sizeLength = std::min(headLength - 1, 8);
    const uint64_t size = head.size + uint64_t(headLength - 1 - sizeLength);
    // An n-byte EBML size holds 7n bits, and all ones is reserved for "unknown", hence the minus
    // one. With a 5-byte head n is 4 and the largest size that can be written is 2^28 - 2;
    // anything beyond is refused and the element stays visible.
    if (sizeLength < 1 || size >= (uint64_t(1) << (7 * sizeLength)) - 1)
        return false;
    BytePatch patch{position, std::vector<uint8_t>(size_t(1 + sizeLength))};
    patch.bytes[0] = voidId;
    for (int i = 0; i < sizeLength; ++i)
        patch.bytes[size_t(1 + i)] = uint8_t(size >> (8 * (sizeLength - 1 - i)));
    // The length marker: 0x02 for a 7-byte field, 0x01 for 8 bytes. The check above keeps the size
    // below this bit, so the OR cannot change its value.
    patch.bytes[1] |= uint8_t(0x80 >> (sizeLength - 1));
    patches.push_back(std::move(patch));
    return true;
}

// Big-endian, as EBML stores integers: 0x01 0x02 gives 258, and a length of 0 gives 0.
uint64_t unsignedValue(const uint8_t* bytes, uint64_t length) {
    uint64_t value = 0;
    for (uint64_t i = 0; i < length && i < 8; ++i)
        value = (value << 8) | bytes[i];
    return value;
}

// The simple tags in `bytes` (a Tags element's data), at any depth; stops counting past `limit`.
int countSimpleTags(const uint8_t* bytes, int64_t length, int limit) {
    int count = 0;
    int64_t at = 0;
    const ReadAt read = [&](int64_t position, uint8_t* into, int wanted) {
        // At or past the end this comes to 0 bytes, so a head cut off by the end of the data is
        // seen as a short read and memcpy never runs past the buffer.
        const int n = int(std::clamp<int64_t>(length - position, 0, wanted));
        std::memcpy(into, bytes + position, size_t(n));
        return n;
    };
    // Master elements are entered (their data is the next element), the others are stepped over.
    while (at < length && count <= limit) {
        EbmlHead head;
        if (!readEbmlHead(read, at, head) || !fits(head, length))
            break;
        if (head.id == simpleTagId)
            ++count;
        const bool master = head.id == 0x7373 /* Tag */ || head.id == simpleTagId || head.id == 0x63C0 /* Targets */;
        // Entering a master only moves to its first child, so no stack of open elements is needed:
        // after the last child, the next offset is already the master's next sibling. That is how
        // nested simple tags are counted too.
        at = master ? head.dataStart : head.dataStart + int64_t(head.size);
    }
    return count;
}

class Finder {
public:
    Finder(const ReadAt& read, int64_t segmentStart, int64_t segmentEnd)
        : m_read(read), m_start(segmentStart), m_end(segmentEnd) {}

    void look(int64_t position) {
        // Seek heads may name each other, themselves, or an element the walk has already met.
        // Noting each position before it is read ends such loops and keeps an element from being
        // patched and counted twice.
        if (std::find(m_seen.begin(), m_seen.end(), position) != m_seen.end() || m_seen.size() > size_t(maxSeekEntries))
            return;
        m_seen.push_back(position);
        EbmlHead head;
        if (!readEbmlHead(m_read, position, head) || !fits(head, m_end))
            return;
        // The count rises only when voidHead has really added a patch, so the counters and the
        // patch list stay in step.
        if (head.id == attachmentsId && voidHead(head, position, m_skips.patches))
            ++m_skips.attachments;
        else if (head.id == tagsId && tooManyTags(head) && voidHead(head, position, m_skips.patches))
            ++m_skips.tags;
        else if (head.id == seekHeadId)
            readSeekHead(head);
    }

    // The segment's elements in order up to the first cluster.
    void walk() {
        // An element of unknown size ends the walk as well, since there is no telling where the
        // next one starts. Elements after the first cluster are reached only through a seek head,
        // by way of look().
        int64_t at = m_start;
        for (int i = 0; i < maxTopElements && at < m_end; ++i) {
            EbmlHead head;
            if (!readEbmlHead(m_read, at, head) || head.id == clusterId || !fits(head, m_end))
                return;
            look(at);
            at = head.dataStart + int64_t(head.size);
        }
    }

    // Callable only on a Finder that is being given up, because it moves the result out.
    MatroskaSkips skips() && { return std::move(m_skips); }

private:
    bool tooManyTags(const EbmlHead& tags) {
        // Tested before anything is allocated: the buffer below stays within kMaxTagsBytes and its
        // length fits the int that the read takes.
        if (tags.size > uint64_t(kMaxTagsBytes))
            return true;
        std::vector<uint8_t> bytes(size_t(tags.size));
        if (m_read(tags.dataStart, bytes.data(), int(bytes.size())) != int(bytes.size()))
            return false; // a short read: FFmpeg finds the fault itself
        return countSimpleTags(bytes.data(), int64_t(bytes.size()), kMaxSimpleTags) > kMaxSimpleTags;
    }

    void readSeekHead(const EbmlHead& seekHead) {
        if (seekHead.size > uint64_t(maxSeekHeadBytes))
            return;
        std::vector<uint8_t> bytes(size_t(seekHead.size));
        if (m_read(seekHead.dataStart, bytes.data(), int(bytes.size())) != int(bytes.size()))
            return;
        const int64_t length = int64_t(bytes.size());
        const ReadAt inside = [&](int64_t position, uint8_t* into, int wanted) {
            const int n = int(std::clamp<int64_t>(length - position, 0, wanted));
            std::memcpy(into, bytes.data() + position, size_t(n));
            return n;
        };
        std::vector<int64_t> targets;
        int64_t at = 0;
        while (at < length && targets.size() < size_t(maxSeekEntries)) {
            EbmlHead entry;
            if (!readEbmlHead(inside, at, entry) || !fits(entry, length))
                break;
            if (entry.id == seekId) {
                // These starting values mark a field as not found. An entry lacking its ID or its
                // position fails the test below and is dropped, as is a position so large that it
                // turns negative as int64_t.
                uint32_t id = 0;
                int64_t position = -1;
                for (int64_t in = entry.dataStart; in < entry.dataStart + int64_t(entry.size);) {
                    EbmlHead field;
                    if (!readEbmlHead(inside, in, field) || !fits(field, entry.dataStart + int64_t(entry.size)))
                        break;
                    if (field.id == seekIdId && field.size <= 4)
                        id = uint32_t(unsignedValue(bytes.data() + field.dataStart, field.size));
                    else if (field.id == seekPositionId && field.size <= 8)
                        position = int64_t(unsignedValue(bytes.data() + field.dataStart, field.size));
                    in = field.dataStart + int64_t(field.size);
                }
                // Seek positions count from the start of the segment's data, not of the file: with
                // m_start 48, position 1000 means offset 1048. The upper bound also keeps that sum
                // from overflowing.
                if ((id == attachmentsId || id == tagsId || id == seekHeadId) && position >= 0 &&
                    position < m_end - m_start)
                    targets.push_back(m_start + position);
            }
            at = entry.dataStart + int64_t(entry.size);
        }
        for (const int64_t target : targets)
            look(target);
    }

    const ReadAt& m_read;
    int64_t m_start;
    int64_t m_end;
    std::vector<int64_t> m_seen;
    MatroskaSkips m_skips;
};

} // namespace

MatroskaSkips findMatroskaSkips(const ReadAt& read) {
    EbmlHead segment;
    if (!findMatroskaSegment(read, segment))
        return {};
    // A segment of unknown size, or one whose end would overflow, is taken as open-ended; the
    // reads themselves then stop at the end of the file.
    const int64_t end = segment.unknownSize || segment.size > uint64_t(INT64_MAX - segment.dataStart)
                            ? INT64_MAX
                            : segment.dataStart + int64_t(segment.size);
    Finder finder(read, segment.dataStart, end);
    finder.walk();
    return std::move(finder).skips();
}

void applyPatches(const std::vector<BytePatch>& patches, int64_t position, uint8_t* into, int got) {
    for (const BytePatch& patch : patches) {
        // The overlap of the read and the patch. For 50 bytes read at 100 and an 8-byte patch at
        // 96, it is 100 to 104, so into[0..3] receives patch bytes 4 to 7. Without an overlap
        // `from` is not below `to` and nothing is written.
        const int64_t from = std::max(position, patch.position);
        const int64_t to = std::min(position + got, patch.position + int64_t(patch.bytes.size()));
        for (int64_t at = from; at < to; ++at)
            into[at - position] = patch.bytes[size_t(at - patch.position)];
    }
}

} // namespace media
