// The AVI inspection: reads the header fields, checks a further part against the film, updates the
// running totals and forms the texts of the title entry window's boxes.
#include "entry/AviInspection.h"

#include "entry/AviReader.h"
#include "entry/MediaInspection.h" // presentText

#include <algorithm>

namespace {

using u128 = unsigned __int128;

struct Header {
    quint64 size = 0;   // RIFF chunk size, or the file's length for a large (OpenDML) file
    quint64 frames = 0; // avih total frames, or the extended header's total for a large file
    quint32 microSecPerFrame = 0;
    quint32 width = 0;
    quint32 height = 0;
    std::array<char, 4> handler{};
    quint16 formatTag = 0;
    quint16 channels = 0;
    quint32 sampleRate = 0;
    quint32 byteRate = 0;
};

constexpr std::array<char, 4> tag(const char (&s)[5]) {
    return {s[0], s[1], s[2], s[3]};
}

// The total frame count of the extended header ("LIST" "odml" holding "dmlh"), looked for among the
// chunks of the header list. Anything unexpected ends the search quietly: the header list stays
// usable without it.
std::optional<quint32> extendedFrameTotal(avi::HeaderReader& reader) {
    constexpr int maxChunks = 64;
    const std::optional<quint32> hdrlSize = reader.tryU32(16);
    if (!hdrlSize)
        return std::nullopt;
    const quint64 end = 20 + quint64(*hdrlSize);
    quint64 at = 24;
    for (int i = 0; i < maxChunks && at + 8 <= end; ++i) {
        const auto id = reader.tryFourcc(at);
        const auto size = reader.tryU32(at + 4);
        if (!id || !size)
            return std::nullopt;
        if (*id == tag("LIST") && reader.tryFourcc(at + 8) == tag("odml")) {
            const quint64 listEnd = at + 8 + *size;
            quint64 sub = at + 12;
            for (int j = 0; j < maxChunks && sub + 8 <= listEnd; ++j) {
                const auto subId = reader.tryFourcc(sub);
                const auto subSize = reader.tryU32(sub + 4);
                if (!subId || !subSize)
                    return std::nullopt;
                if (*subId == tag("dmlh"))
                    return *subSize >= 4 ? reader.tryU32(sub + 8) : std::nullopt;
                sub += 8 + quint64(*subSize) + (*subSize & 1);
            }
            return std::nullopt;
        }
        at += 8 + quint64(*size) + (*size & 1);
    }
    return std::nullopt;
}

// A file cut short (a download or copy that stopped): one of the first RIFF chunk's own chunks (the
// header list, the film's data list, the index) runs past the end of the file. Only their headers
// are read, a few small reads.
void throwIfCutShort(avi::HeaderReader& reader, quint32 riffSize, AviLanguage language) {
    constexpr int maxChunks = 64;
    const quint64 length = reader.fileLength();
    const quint64 end = std::min(quint64(riffSize) + 8, length);
    quint64 at = 12;
    for (int i = 0; i < maxChunks && at + 8 <= end; ++i) {
        const std::optional<quint32> size = reader.tryU32(at + 4);
        if (!size)
            return;
        const quint64 chunkEnd = at + 8 + quint64(*size);
        if (chunkEnd > length) {
            const quint64 expected = std::max(chunkEnd, quint64(riffSize) + 8);
            throw AviError(AviError::Kind::IncompleteFilm,
                           inLanguage(language, "This film file is incomplete", "Il file del film è incompleto") +
                               QStringLiteral(": ") + media::presentText(length, expected, language));
        }
        at = chunkEnd + (*size & 1);
    }
}

Header readHeader(avi::HeaderReader& reader, AviLanguage language) {
    if (reader.fourcc(8) != tag("AVI "))
        throw AviError(AviError::Kind::NotAvi, inLanguage(language, "This file is no avi", "Il file non è un Avi"));
    Header h;
    // The header sizes are the unsigned 32-bit values of the layout; offsets are 64-bit.
    const quint32 riffSize = reader.u32(4);
    const quint64 a = reader.u32(28);
    h.microSecPerFrame = reader.u32(32);
    const quint32 avihFrames = reader.u32(48);
    h.width = reader.u32(64);
    h.height = reader.u32(68);
    const quint64 l = reader.u32(a + 36);
    h.handler = reader.fourcc(a + 56);
    const quint64 hs = reader.u32(a + l + 56);
    h.formatTag = reader.u16(a + l + hs + 68);
    h.channels = reader.u16(a + l + hs + 70);
    h.sampleRate = reader.u32(a + l + hs + 72);
    h.byteRate = reader.u32(a + l + hs + 76);
    h.size = riffSize;
    h.frames = avihFrames;

    throwIfCutShort(reader, riffSize, language);

    // A large file continues in further RIFF chunks: its first chunk's size and the avih frame count
    // cover only that chunk. The extended header holds the whole film's frame count; some muxers add
    // the MP3 audio packets into it, so the video stream's own length (dwLength of the first strh)
    // caps it when that length is plausible.
    if (const std::optional<quint32> total = extendedFrameTotal(reader); total && *total != 0) {
        const quint64 length = reader.fileLength();
        if (length > quint64(riffSize) + 8) {
            h.size = length;
            h.frames = *total;
            const std::optional<quint32> videoLength = reader.tryU32(a + 84);
            if (videoLength && *videoLength >= avihFrames && *videoLength < *total)
                h.frames = *videoLength;
        }
    }
    return h;
}

AviTotals addPart(const AviTotals& before, const Header& h, AviLanguage language) {
    AviTotals t = before;
    if (before.firstPart) {
        t.sizeTotal = h.size;
        t.frameTotal = h.frames;
        t.byteRate = h.byteRate;
        t.handler = h.handler;
        t.formatTag = h.formatTag;
        t.channels = h.channels;
        t.width = h.width;
        t.height = h.height;
        t.microSecPerFrame = h.microSecPerFrame;
        t.sampleRate = h.sampleRate;
    } else {
        using K = AviError::Kind;
        if (h.handler != before.handler)
            throw avi::partMismatch(K::DifferentCodecs, language);
        if (h.height != before.height || h.width != before.width)
            throw avi::partMismatch(K::DifferentResolutions, language);
        if (h.formatTag != before.formatTag)
            throw avi::partMismatch(K::DifferentAudioCodecs, language);
        if (h.channels != before.channels)
            throw avi::partMismatch(K::DifferentAudioChannels, language);
        t.sizeTotal += h.size;
        t.frameTotal += h.frames;
        t.byteRate = avi::meanHalfEven(before.byteRate, h.byteRate);
    }
    t.parts = before.parts + 1;
    if (t.microSecPerFrame == 0) {
        // No frame time: no rate and no duration rather than a division by zero.
        t.frameRate = 0;
        t.durationSeconds = 0;
    } else {
        t.frameRate = 1'000'000.0 / t.microSecPerFrame;
        // frames / (1,000,000 / usec) computed exactly, halves to even.
        const u128 n = u128(t.frameTotal) * t.microSecPerFrame;
        u128 q = n / 1'000'000;
        const u128 r = n % 1'000'000;
        if (r > 500'000 || (r == 500'000 && (q & 1)))
            ++q;
        t.durationSeconds = quint64(q);
    }
    t.firstPart = false;
    return t;
}

AviResult inspect(const AviTotals& totals, avi::ByteSource& source, const QString& path,
                  AviLanguage language) {
    avi::HeaderReader reader(source);
    const Header h = readHeader(reader, language);
    AviResult result;
    result.totals = addPart(totals, h, language);
    const AviTotals& t = result.totals;
    AviTexts& x = result.texts;
    x.sizeMb = avi::sizeMbText(t.sizeTotal);
    x.duration = avi::durationText(t.durationSeconds);
    x.parts = QString::number(t.parts);
    x.videoCodec = avi::videoCodecText(t.handler);
    x.width = QString::number(t.width);
    x.height = QString::number(t.height);
    x.fps = avi::fpsText(t.microSecPerFrame);
    x.audioTag = QString::number(t.formatTag);
    x.audioCodec = avi::audioCodecText(t.formatTag, language);
    x.audioBitrate = avi::bitrateText(t.byteRate);
    x.sampleRate = QString::number(t.sampleRate) + QStringLiteral(" Hz");
    x.openButton = avi::openNextPartCaption(language);
    x.title = avi::proposedTitle(path);
    return result;
}

} // namespace

namespace avi {

quint32 meanHalfEven(quint32 a, quint32 b) {
    const quint64 sum = quint64(a) + b;
    quint64 q = sum / 2;
    if ((sum & 1) && (q & 1))
        ++q;
    return quint32(q);
}

AviError partMismatch(AviError::Kind kind, AviLanguage language) {
    using K = AviError::Kind;
    switch (kind) {
    case K::DifferentResolutions:
        return AviError(kind, inLanguage(language, "Files have different resolutions",
                                   "Questo file ha una risoluzione diversa!"));
    case K::DifferentAudioCodecs:
        return AviError(kind, inLanguage(language, "Files have different audio codecs",
                                   "Questo file ha un codec audio diverso!"));
    case K::DifferentAudioChannels:
        return AviError(kind, inLanguage(language, "Files have different audio channels",
                                   "Questo file ha canali audio differenti!"));
    case K::DifferentKinds:
        return AviError(kind, inLanguage(language, "The parts are files of different kinds",
                                   "Le parti sono file di tipo diverso"));
    default:
        return AviError(K::DifferentCodecs,
                        inLanguage(language, "Files have different codecs", "Questo file ha un codec diverso!"));
    }
}

} // namespace avi

std::optional<AviResult> inspectAvi(const AviTotals& totals, const QString& path, AviLanguage language) {
    avi::FileSource file(path);
    if (!file.isOpen())
        return std::nullopt;
    try {
        return inspect(totals, file, path, language);
    } catch (const AviError&) {
        if (file.isFolder())
            return std::nullopt;
        throw;
    }
}

AviResult inspectAviBytes(const AviTotals& totals, const QByteArray& bytes, const QString& path,
                          AviLanguage language) {
    avi::MemorySource memory(bytes);
    return inspect(totals, memory, path, language);
}
