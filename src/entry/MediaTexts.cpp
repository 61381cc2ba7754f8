// The codec texts of films read through FFmpeg, from FFmpeg's stable codec names.
#include "entry/MediaInspection.h"

namespace media {

namespace {

// Codec names become display texts by an exact search through a small constant table that each
// public function holds for its own kind of stream. The search reports a miss as an empty string,
// and each caller then puts in its own word for an unknown codec.
struct Row {
    const char* codec;
    const char* text;
};

// Case counts: "h264" matches, "H264" does not. `end` is one past the last row.
QString lookUp(const QString& codec, const Row* begin, const Row* end) {
    for (const Row* row = begin; row != end; ++row)
        if (codec == QLatin1String(row->codec))
            return QString::fromLatin1(row->text);
    // No row may have an empty text, since callers would take it for a miss.
    return QString();
}

} // namespace

QString videoCodecText(const QString& codec) {
    static constexpr Row table[] = {
        {"h264", "H264"},     {"hevc", "HEVC"},       {"av1", "AV1"},          {"vp9", "VP9"},
        {"vp8", "VP8"},       {"mpeg4", "MPEG4"},     {"mpeg2video", "MPEG2"}, {"mpeg1video", "MPEG1"},
        {"mjpeg", "MJPEG"},   {"msmpeg4v3", "DIVX3"}, {"vc1", "VC1"},          {"theora", "THEORA"},
        {"prores", "PRORES"}, {"h263", "H263"},
    };
    const QString text = lookUp(codec, std::begin(table), std::end(table));
    return text.isEmpty() ? QStringLiteral("Unknown") : text;
}

// An empty codec also gives the unknown word, so addMediaPart skips this call for silent films.
// "adpcm_ms" lacks the "pcm_" prefix and a row, so it is unknown too.
QString audioCodecText(const QString& codec, AviLanguage language) {
    static constexpr Row table[] = {
        {"aac", "AAC"},       {"ac3", "AC3"},   {"eac3", "EAC3"},     {"dts", "DTS"},
        {"opus", "OPUS"},     {"flac", "FLAC"}, {"mp3", "MP3"},       {"mp2", "MP2"},
        {"vorbis", "VORBIS"}, {"alac", "ALAC"}, {"truehd", "TRUEHD"}, {"wmav2", "WMA"},
    };
    // Every PCM variant (pcm_s16le, pcm_s24be, pcm_f32le, ...) is "PCM", as in an AVI.
    if (codec.startsWith(QLatin1String("pcm_")))
        return QStringLiteral("PCM");
    const QString text = lookUp(codec, std::begin(table), std::end(table));
    if (!text.isEmpty())
        return text;
    return language == AviLanguage::English ? QStringLiteral("Unknown") : QStringLiteral("Sconosciuto");
}

} // namespace media
