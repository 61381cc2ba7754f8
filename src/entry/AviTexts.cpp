// The texts of the AVI inspection: codec and bit-rate tables, rounding and regional number forms.
#include "entry/AviInspection.h"

#include <QLocale>

#include "platform/ControlCharacters.h"

namespace avi {

namespace {

using u128 = unsigned __int128;

quint64 pow10(int n) {
    quint64 p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

int digitCount(quint64 v) {
    int n = 0;
    for (; v > 0; v /= 10)
        ++n;
    return n;
}

// ASCII digits of `v` with the locale's group separator every three digits, unless the locale
// omits it.
QString grouped(quint64 v, const QLocale& locale) {
    const QString digits = QString::number(v);
    if (locale.numberOptions().testFlag(QLocale::OmitGroupSeparator))
        return digits;
    const QString separator = locale.groupSeparator();
    QString out;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += separator;
        out += digits[i];
    }
    return out;
}

QString twoDigits(quint64 v) {
    return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
}

} // namespace

QString videoCodecText(std::array<char, 4> handler) {
    struct Row {
        const char* code;
        const char* text;
    };
    static constexpr Row table[] = {
        {"divx", "DIVX5"},
        {"div4", "DIVX3"},
        {"div3", "DIVX3"},
        {"div2", "MPEG4"},
        {"mp43", "MPEG4"},
        {"mp42", "MPEG4"},
        {"mpg4", "MPEG4"},
        {"dx50", "DIVX 5"},
        {"xvid", "XVID"},
        {"cvid", "Cinepak"},
        {"iyuv", "Intel"},
        {"hfyu", "Huffyuv"},
        {"i420", "Intel"},
        {"i263", "Intel"},
        {"iv32", "Indeo"},
        {"m261", "Microsoft"},
        {"m263", "Microsoft"},
        // Codecs of films written since: MPEG-4 AVC, HEVC, MPEG-4 Visual by FFmpeg, Motion JPEG.
        {"h264", "H264"},
        {"x264", "H264"},
        {"avc1", "H264"},
        {"hevc", "HEVC"},
        {"h265", "HEVC"},
        {"hev1", "HEVC"},
        {"mp4v", "MPEG4"},
        {"fmp4", "MPEG4"},
        {"mjpg", "MJPEG"},
    };
    // Only A to Z are lowered: the handler is raw bytes, not text in any code page.
    for (char& c : handler)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    for (const Row& row : table)
        if (std::equal(handler.begin(), handler.end(), row.code))
            return QString::fromLatin1(row.text);
    return QStringLiteral("Unknown");
}

QString audioCodecText(quint16 formatTag, AviLanguage language) {
    switch (formatTag) {
    case 0x0001:
        return QStringLiteral("PCM");
    case 0x0055:
        return QStringLiteral("MP3");
    case 0x0161:
        return QStringLiteral("DIVX AUDIO");
    case 0x2000:
        return QStringLiteral("AC3");
    case 0x0050:
        return QStringLiteral("MP2");
    case 0x00FF: // raw AAC
    case 0x1610: // AAC with ADTS headers
        return QStringLiteral("AAC");
    case 0x2001:
        return QStringLiteral("DTS");
    default:
        return language == AviLanguage::English ? QStringLiteral("Unknown") : QStringLiteral("Sconosciuto");
    }
}

quint32 kbitPerSecond(quint32 byteRate) {
    // byteRate / 1024 * 8 = byteRate / 128, halves to even.
    quint32 q = byteRate >> 7;
    const quint32 r = byteRate & 127;
    if (r > 64 || (r == 64 && (q & 1)))
        ++q;
    return q;
}

QString bitrateText(quint32 byteRate) {
    static constexpr quint32 standard[][2] = {{60, 64},   {90, 96},   {106, 112}, {122, 128},
                                              {152, 160}, {184, 192}, {216, 224}, {248, 256}};
    const quint32 kbit = kbitPerSecond(byteRate);
    for (const auto& range : standard)
        if (kbit >= range[0] && kbit <= range[1])
            return QString::number(range[1]);
    return QString::number(kbit) + QStringLiteral(" Kbit/s");
}

QString fpsText(quint32 microSecPerFrame) {
    return fpsText(1'000'000, microSecPerFrame);
}

QString fpsText(quint64 numerator, quint64 denominator) {
    const QLocale locale;
    quint64 hundredths = 0;
    if (denominator != 0) {
        // The rate is numerator / denominator exactly; it is rounded once, halves away from zero,
        // at 4 significant digits or at 2 decimals, whichever keeps fewer digits.
        const int wholeDigits = digitCount(numerator / denominator);
        const int decimals = std::min(2, 4 - wholeDigits); // negative: rounds to tens, hundreds...
        u128 num = numerator;
        u128 den = denominator;
        if (decimals >= 0)
            num *= pow10(decimals);
        else
            den *= pow10(-decimals);
        u128 q = num / den;
        if (2 * (num % den) >= den)
            ++q;
        hundredths = quint64(q) * pow10(2 - decimals);
    }
    return grouped(hundredths / 100, locale) + locale.decimalPoint() + twoDigits(hundredths % 100);
}

QString durationText(quint64 seconds) {
    const quint64 hours = seconds / 3600;
    const quint64 rest = seconds % 3600;
    return twoDigits(hours) + u':' + twoDigits(rest / 60) + u':' + twoDigits(rest % 60);
}

QString sizeMbText(quint64 bytes) {
    // bytes / 1024 / 1024 with no decimals, halves away from zero.
    quint64 mb = bytes >> 20;
    if ((bytes & 0xFFFFF) >= 0x80000)
        ++mb;
    return QString::number(mb);
}

QString proposedTitle(const QString& path) {
    // The folder part ends at the last '\' or '/'; a drive ("C:") counts as a folder. A ':' elsewhere
    // is part of a file name on this system.
    qsizetype start = std::max(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/')) + 1;
    if (start == 0 && path.size() >= 2 && path[1] == u':' && path[0].isLetter() && path[0].unicode() < 128)
        start = 2;
    const QString name = path.mid(start);
    const qsizetype dot = name.lastIndexOf(u'.');
    // A file name may hold a terminal's escape sequences: a title never does.
    return controlchars::dropped(dot < 0 ? name : name.left(dot));
}

QString openNextPartCaption(AviLanguage language) {
    return language == AviLanguage::English ? QStringLiteral("Open next part")
                                            : QStringLiteral("Apri 2° Tempo");
}

} // namespace avi

AviTexts AviTexts::shown() const {
    AviTexts s = *this;
    for (QString* box : {&s.sizeMb, &s.duration, &s.parts, &s.videoCodec, &s.width, &s.height, &s.fps,
                         &s.audioBitrate, &s.sampleRate, &s.title})
        *box = box->toUpper();
    return s;
}
