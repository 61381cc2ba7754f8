#pragma once
// Reading a film's technical data from an AVI file's headers; no widgets, so the title entry window
// and kovalt-inspect share it and tests drive it without a window.
//
// The inspection is a pure step: (running totals, path, language) -> (new totals, the texts the
// window's boxes get), or an error that leaves the caller's totals and boxes exactly as they were.

#include <QByteArray>
#include <QString>

#include <array>
#include <optional>

#include "platform/Error.h"

enum class AviLanguage { English, Italian };

// A text in the language of a message: the English or the Italian given (UTF-8).
inline QString inLanguage(AviLanguage language, const char* english, const char* italian) {
    return QString::fromUtf8(language == AviLanguage::Italian ? italian : english);
}
inline QString inLanguage(AviLanguage language, const QString& english, const QString& italian) {
    return language == AviLanguage::Italian ? italian : english;
}

// What the window keeps between files of one film. A default-constructed value is a new film: the
// window's reset (FormCreate, "Reset All") is `totals = AviTotals{}`.
struct AviTotals {
    bool firstPart = true; // set: the next successful inspection starts a new film
    int parts = 0;         // files inspected successfully for the current film
    // Values of the first part (compared with each further part):
    std::array<char, 4> handler{}; // fccHandler of the first stream header, raw bytes
    quint16 formatTag = 0;
    quint16 channels = 0;
    quint32 width = 0;
    quint32 height = 0;
    quint32 microSecPerFrame = 0;
    quint32 sampleRate = 0;
    // Summed or averaged over the parts; 64 bits so films past 2 GiB or 2^32 frames never wrap.
    quint64 sizeTotal = 0;  // bytes
    quint64 frameTotal = 0; // frames
    quint32 byteRate = 0;   // first part's nAvgBytesPerSec, then the rounded mean with each further part
    // Derived after every successful inspection.
    double frameRate = 0;        // 1,000,000 / microSecPerFrame; 0 when microSecPerFrame is 0
    quint64 durationSeconds = 0; // 0 when microSecPerFrame is 0

    bool operator==(const AviTotals&) const = default;
};

// The texts a successful inspection writes, in the order the window writes them. Each replaces the
// whole text of its box. The comment names the box and the case conversion that box applies to what
// it is given; shown() applies those conversions (what the user sees and what is later stored).
struct AviTexts {
    QString sizeMb;       // BOXFILESIZE    upper case   e.g. "700"
    QString duration;     // BOXLENGHT      upper case   e.g. "01:05:09"
    QString parts;        // boxnumcd       upper case   e.g. "2"
    QString videoCodec;   // boxVideoCodec  upper case   e.g. "Cinepak" (shown CINEPAK)
    QString width;        // boxWidth       upper case
    QString height;       // BOXHEIGHT      upper case
    QString fps;          // BOXFPS         upper case   e.g. "23.98", regional separators
    QString audioTag;     // AUDIOID        none (hidden) e.g. "85"
    QString audioCodec;   // BOXAUDIOCODEC  none         e.g. "MP3", "Unknown", "Sconosciuto"
    QString audioBitrate; // BOXAUDIOBIT    upper case   e.g. "128", "312 Kbit/s" (shown 312 KBIT/S)
    QString sampleRate;   // BOXSAMPLE      upper case   e.g. "44100 Hz" (shown 44100 HZ)
    QString openButton;   // Button1 caption, no conversion: "Open next part" / "Apri 2° Tempo"
    QString title;        // Edit1          upper case   proposed from the file name

    AviTexts shown() const;
    bool operator==(const AviTexts&) const = default;
};

struct AviResult {
    AviTotals totals;
    AviTexts texts;
};

// Every failure that is reported. message() is the window's text in the language of the inspection.
class AviError : public KovaltError {
public:
    enum class Kind {
        NotAvi,                 // "This file is no avi" / "Il file non è un Avi"
        DifferentCodecs,        // "Files have different codecs" / ...
        DifferentResolutions,   // "Files have different resolutions" / ...
        DifferentAudioCodecs,   // "Files have different audio codecs" / ...
        DifferentAudioChannels, // "Files have different audio channels" / ...
        DifferentKinds,         // "The parts are files of different kinds" / ...: AVI and another container
        ReadBeyondEnd,          // "Read beyond end of file" (both languages): a header field past the end
        ReadFailed,             // a device error: the system's text for it (both languages)
        // Films in other containers (MediaInspection.h):
        NotFilm,           // "This file is no film" / "Il file non è un film"
        DamagedFilm,       // "This film file is damaged" / "Il file del film è danneggiato"
        FilmTooSlow,       // "This film file takes too long to read" / ...: the read budget ran out
        IncompleteFilm,    // "This film file is incomplete" / ...: the file ends before its data does
        FilmModuleMissing, // the FFmpeg module or the film-reading helper is missing: raised like a read error
        FilmUnreadable,    // "This film file could not be read" / ...: the helper crashed, was stopped by
                           // one of its limits or did not answer in time; detail() names which
        Folder,            // "This is a folder, not a film file" / ...: a folder given as a film
    };
    AviError(Kind kind, QString message, QString detail = QString())
        : KovaltError(std::move(message)), m_kind(kind), m_detail(std::move(detail)) {}
    Kind kind() const noexcept { return m_kind; }
    // What the reading library found, in the language of message(), when there is more to say; the
    // window does not show it, kovalt-inspect does.
    const QString& detail() const noexcept { return m_detail; }
    // A read error is raised through the handler (its guard shows it in the standard error box and
    // the rest of Button1Click does not run). The other kinds are the inspection's own messages: the
    // window shows message() in an error box and Button1Click carries on.
    bool isReadError() const noexcept {
        return m_kind == Kind::ReadBeyondEnd || m_kind == Kind::ReadFailed ||
               m_kind == Kind::FilmModuleMissing;
    }

private:
    Kind m_kind;
    QString m_detail;
};

// Inspects the AVI file at `path` as the next part of the film described by `totals`.
//  - std::nullopt: the file cannot be opened (missing, not permitted, a folder). The window shows
//    nothing and changes nothing.
//  - throws AviError (see isReadError() for how the window reports each kind); nothing changed.
//  - otherwise the new totals and the texts for the boxes.
// Reads only header fields: one open, one positioned read of the header block (further positioned
// reads only for fields the header sizes place beyond it), one close. A large file written in several
// RIFF chunks (its header list holds the "odml" extended header and the file is longer than its first
// chunk) counts with the file's length and the extended header's frame total, not the first chunk's.
// A file cut short (a chunk of its first RIFF chunk, the film's data or its index, runs past the end
// of the file) is IncompleteFilm, as a cut-short film of the other kinds is.
std::optional<AviResult> inspectAvi(const AviTotals& totals, const QString& path, AviLanguage language);

// The same inspection on a whole file already in memory (its length is bytes.size()); `path` only
// gives the proposed title. Used by the fuzz target.
AviResult inspectAviBytes(const AviTotals& totals, const QByteArray& bytes, const QString& path,
                          AviLanguage language);

// Pieces of the inspection that are worth checking on their own.
namespace avi {
QString videoCodecText(std::array<char, 4> handler);
QString audioCodecText(quint16 formatTag, AviLanguage language);
quint32 kbitPerSecond(quint32 byteRate);   // byteRate / 1024 * 8, halves to even
QString bitrateText(quint32 byteRate);     // through the bit-rate table (the window's Check is always on)
QString fpsText(quint32 microSecPerFrame); // 4 significant digits, 2 decimals, QLocale() separators
QString fpsText(quint64 numerator, quint64 denominator); // the same for a rate given as a fraction
quint32 meanHalfEven(quint32 a, quint32 b);              // (a + b) / 2, halves to even
// The refusal of a further part that does not match the film (one of the Different... kinds).
AviError partMismatch(AviError::Kind kind, AviLanguage language);
QString durationText(quint64 seconds);
QString sizeMbText(quint64 bytes);
QString proposedTitle(const QString& path);
QString openNextPartCaption(AviLanguage language);
} // namespace avi
