// libFuzzer target for the header read of films that are no AVI: any bytes as a whole Matroska, WebM,
// MP4 or QuickTime file, read through FFmpeg with the program's budget, then turned into the window's
// texts as the first part of a film and again as its further part.
#include "entry/MediaInspection.h"
#include "entry/ffmpeg/FfmpegProbe.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

bool terminated(const char* text, size_t size) {
    return std::memchr(text, 0, size) != nullptr;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    // The first byte picks the language of the texts.
    const AviLanguage language = (data[0] & 1) ? AviLanguage::Italian : AviLanguage::English;
    KovaltMediaFacts facts;
    const int status = media::probeBytes(data + 1, size - 1, mediaLimits(), facts);
    if (status != facts.status || status < KOVALT_MEDIA_OK || status > KOVALT_MEDIA_INCOMPLETE ||
        status == KOVALT_MEDIA_CANNOT_OPEN || !terminated(facts.detail, sizeof facts.detail) ||
        !terminated(facts.container, sizeof facts.container) ||
        !terminated(facts.videoCodec, sizeof facts.videoCodec) ||
        !terminated(facts.audioCodec, sizeof facts.audioCodec))
        __builtin_trap();
    // A file called incomplete is shorter than what its headers describe.
    if (status == KOVALT_MEDIA_INCOMPLETE && facts.expectedSize <= facts.fileSize)
        __builtin_trap();
    if (status != KOVALT_MEDIA_OK) {
        if (mediaFailure(facts, language).message().isEmpty())
            __builtin_trap();
        return 0;
    }
    if (facts.width <= 0 || facts.height <= 0 || facts.fileSize != size - 1)
        __builtin_trap();
    const MediaResult first = addMediaPart({}, facts, QStringLiteral("C:\\films\\A.film.mkv"), language);
    const MediaResult second = addMediaPart(first.totals, facts, QStringLiteral("/films/b.mp4"), language);
    if (second.totals.parts != 2 || second.totals.sizeTotal != 2 * first.totals.sizeTotal ||
        second.totals.byteRate != first.totals.byteRate)
        __builtin_trap();
    (void)second.texts.shown();
    return 0;
}
