// Windows-1252 and the test for valid UTF-8.
#include "scan/LegacyText.h"

#include <QStringDecoder>

namespace scan {

QString fromWindows1252(const QByteArray& bytes) {
    // Indexed by byte minus 0x80; the five bytes Windows-1252 leaves undefined give U+FFFD.
    static const char16_t windows1252[32] = {
        0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};
    // Latin-1 gives each byte the code point of its own value, so only 0x80..0x9F need swapping:
    // 0x93 is index 19, U+201C.
    QString text = QString::fromLatin1(bytes);
    for (QChar& c : text)
        if (c.unicode() >= 0x80 && c.unicode() <= 0x9F)
            c = QChar(windows1252[c.unicode() - 0x80]);
    return text;
}

bool isValidUtf8(const QByteArray& bytes) {
    // Stateless makes a character broken off at the end count as an error instead of waiting for
    // more bytes.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes); // the decoder runs only when its result is taken
    return !utf8.hasError();
}

QString nameText(const QByteArray& raw) {
    return isValidUtf8(raw) ? QString::fromUtf8(raw) : fromWindows1252(raw);
}

} // namespace scan
