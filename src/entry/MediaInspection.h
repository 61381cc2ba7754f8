#pragma once
// Reading a film's technical data from a Matroska, WebM, MP4 or QuickTime file; no widgets. The
// headers are read by the FFmpeg module (loaded at the first such file, see MediaModule.h); this part
// turns what it found into the texts of the AVI inspection, in the same forms, and keeps the running
// totals of a film in several files under the same rule as AVI parts.

#include "entry/AviInspection.h"
#include "entry/ffmpeg/MediaProbeAbi.h"

#include <QString>

#include <optional>

class ProbeClient;

// What the window keeps between files of one film in these containers. A default-constructed value
// is a new film.
struct MediaTotals {
    bool firstPart = true;
    int parts = 0;
    // Values of the first part (codecs, frame size and channels are compared with each further part):
    QString videoCodec; // FFmpeg's codec names, e.g. "h264", "aac"
    QString audioCodec; // empty for a film without sound
    quint16 channels = 0;
    quint32 width = 0;
    quint32 height = 0;
    qint32 fpsNum = 0;
    qint32 fpsDen = 0;
    quint32 sampleRate = 0;
    // Summed or averaged over the parts:
    quint64 sizeTotal = 0;      // bytes
    quint64 durationMicros = 0; // a part whose length is unknown adds nothing
    quint32 byteRate =
        0; // audio bytes per second: the first known, then the rounded mean with each further part
    // Derived after every successful inspection:
    quint64 durationSeconds = 0; // halves to even

    bool operator==(const MediaTotals&) const = default;
};

struct MediaResult {
    MediaTotals totals;
    AviTexts texts; // audioTag stays empty: these containers carry no WAVE format tag
};

// True for the names the title entry reads through FFmpeg: .mkv .mp4 .m4v .mov .webm, any letter case.
// Every other name is read as an AVI file, exactly as before.
bool isMediaFile(const QString& path);

// Inspects the file at `path` as the next part of the film described by `totals`. The headers are
// read by the film-reading helper of `client` (ProbeClient.h); the first form uses the program's
// shared one.
//  - std::nullopt: the file cannot be opened (missing, not permitted, a folder); nothing changed.
//  - throws AviError: NotFilm, DamagedFilm, FilmTooSlow, IncompleteFilm, a Different... mismatch,
//    FilmUnreadable (the helper failed on this file), or FilmModuleMissing (a read error: the helper
//    cannot be started); nothing changed.
// With KOVALT_PROBE_IN_PROCESS=1 in the environment the headers are read in this process through the
// FFmpeg module instead, unconfined: only for measuring what the helper costs (bench/bench_inspect.sh).
std::optional<MediaResult> inspectMedia(const MediaTotals& totals, const QString& path, AviLanguage language);
std::optional<MediaResult> inspectMedia(const MediaTotals& totals, const QString& path, AviLanguage language,
                                        ProbeClient& client);

// The step after the header read, on facts the module returned (status OK): checks a further part,
// adds it and forms the texts. Throws a Different... AviError on a mismatch.
MediaResult addMediaPart(const MediaTotals& totals, const KovaltMediaFacts& facts, const QString& path,
                         AviLanguage language);

// The failure a header read reported (any status but OK and CANNOT_OPEN), in the window's words:
// the message, for a file cut short with how much of it is there, and the detail, both in `language`.
AviError mediaFailure(const KovaltMediaFacts& facts, AviLanguage language);

// The bounds of one header read: 1 MiB to recognise the container, 64 MiB read in all, 5 seconds
// (a disc spinning up), and 5 seconds of audio packets when the bit rate must be derived.
KovaltMediaLimits mediaLimits();

namespace media {
// FFmpeg's codec name to the window's text: "h264" -> "H264", "mpeg2video" -> "MPEG2"; "Unknown".
QString videoCodecText(const QString& codec);
// "aac" -> "AAC", "pcm_s16le" -> "PCM"; "Unknown" / "Sconosciuto" by the language.
QString audioCodecText(const QString& codec, AviLanguage language);
// How much of a file cut short is there: "2 KB of 248 KB present (0.7%)" / "presenti 2 KB su
// 248 KB (0,7%)", in MB with one decimal from 1 MB on, regional separators; the share is cut down,
// never rounded up to a whole file.
QString presentText(quint64 present, quint64 expected, AviLanguage language);
} // namespace media
