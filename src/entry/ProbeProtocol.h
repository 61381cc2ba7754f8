#pragma once
// What the program and the film-reading helper (kovalt-probe, tools/probe) say to each other over the
// helper's standard input and output, and the limits it reads under. Plain types and fixed layouts:
// both sides are built from this header in the same build, and the helper links no Qt.
//
//   helper -> program, once, after it has confined itself:  Hello
//   program -> helper, per file:  RequestHead, then pathLength bytes of the path (no terminator),
//                                  in one write; a few requests may be on their way at once
//   helper -> program, per file:  Answer (AnswerHead, then the KovaltMediaFacts struct as it is in
//                                  memory), in one write, in the order the requests came
//
// Nothing else is ever written on these pipes. A helper that ends instead of answering has failed on
// that file; its exit status or signal tells the program why (see the limits below).

#include "entry/ffmpeg/MediaProbeAbi.h"

#include <cstdint>

namespace probe {

// Changes whenever a message's layout or meaning does; sizes alone miss a field moved or renamed.
constexpr uint32_t protocolVersion = 4;

struct Hello {
    uint32_t version;    // protocolVersion of the helper's build: a helper of another build is refused
    uint32_t factsSize;  // sizeof(KovaltMediaFacts) in the helper
    uint32_t limitsSize; // sizeof(KovaltMediaLimits)
    uint32_t filtered;   // 1 when the system call filter is in place, 0 when the kernel refused it
};

struct RequestHead {
    KovaltMediaLimits limits;
    uint32_t pathLength; // 1 to maxPathLength; the helper ends on anything else
    uint32_t sequence;   // the program's number for this request, given back with its answer
};

struct AnswerHead {
    uint32_t factsSize; // sizeof(KovaltMediaFacts): the facts follow whole
    uint32_t sequence;  // the request's own number: an answer out of turn is refused
};

struct Answer {
    AnswerHead head;
    KovaltMediaFacts facts;
};
static_assert(sizeof(Answer) == sizeof(AnswerHead) + sizeof(KovaltMediaFacts), "no padding on the pipe");

// The longest path a request carries (the system's own PATH_MAX); a longer one is never sent.
constexpr uint32_t maxPathLength = 4096;

// The helper's address space, where the build allows it (see Confinement.cpp): a header read that
// needs more has met a hostile file.
constexpr uint64_t addressSpaceMegabytes = 512;
// Open files: standard input, output and error, the film, and a few to spare (the system's own reads
// of /proc and of locale files).
constexpr uint64_t openFiles = 16;
// The exit status of a helper one of whose allocations its address-space limit refused.
constexpr int memoryLimitExit = 86;
// The exit status of a helper given a request it cannot take (a path too long or empty, a short read).
constexpr int badRequestExit = 87;

// The read's own time limit in whole seconds, rounded up; at least one.
inline int64_t readSeconds(const KovaltMediaLimits& limits) {
    const int64_t micros = limits.timeLimitMicros > 0 ? limits.timeLimitMicros : 1;
    return kovalt_whole_seconds(micros);
}
// Processor time one file may take in the helper: the read's own time limit and one second more.
// Stops the work FFmpeg does between two reads, where the read's own clock is never looked at.
// The system's processor-time limit counts the helper's whole life, so the helper sets it afresh
// before each file to the time used so far plus this.
inline int64_t processorSeconds(const KovaltMediaLimits& limits) {
    return readSeconds(limits) + 1;
}
// Wall-clock time the program waits for one answer: the read's own time limit and two seconds more,
// so the helper's own limits speak first and this one catches a helper that sleeps or is stopped.
inline int64_t waitSeconds(const KovaltMediaLimits& limits) {
    return readSeconds(limits) + 2;
}

} // namespace probe
