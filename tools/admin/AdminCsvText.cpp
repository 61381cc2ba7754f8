// Strict decoding of imported CSV fields.

#include "AdminCsvText.h"

#include <QStringDecoder>

#include <array>

namespace admin::csv {

namespace {

// Windows-1252 differs from Latin-1 only in 0x80..0x9F; 0 marks the five bytes it leaves undefined.
constexpr std::array<char16_t, 32> kWindows1252High = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

std::optional<QString> decodeUtf8(const QByteArray& bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder(bytes);
    // The decoder keeps an unfinished sequence at the end as state instead of flagging it (a Latin-1
    // "ò" at the end of a field is the start of a 4-byte sequence); only text that encodes back to
    // the very same bytes was UTF-8 throughout.
    if (decoder.hasError() || text.toUtf8() != bytes)
        return std::nullopt;
    return text;
}

std::optional<QString> decodeWindows1252(const QByteArray& bytes) {
    QString text(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        char16_t unit = byte;
        if (byte >= 0x80 && byte <= 0x9F) {
            unit = kWindows1252High[byte - 0x80];
            if (unit == 0)
                return std::nullopt;
        }
        text[i] = QChar(unit);
    }
    return text;
}

} // namespace

std::optional<Encoding> encodingNamed(const QString& name) {
    const QString n = name.toLower();
    if (n == QLatin1String("utf-8") || n == QLatin1String("utf8"))
        return Encoding::Utf8;
    if (n == QLatin1String("windows-1252") || n == QLatin1String("cp1252"))
        return Encoding::Windows1252;
    if (n == QLatin1String("latin1") || n == QLatin1String("latin-1") || n == QLatin1String("iso-8859-1"))
        return Encoding::Latin1;
    if (n == QLatin1String("utf-16") || n == QLatin1String("utf16"))
        return Encoding::Utf16;
    return std::nullopt;
}

QString encodingName(Encoding encoding) {
    switch (encoding) {
    case Encoding::Utf8:
        return QStringLiteral("UTF-8");
    case Encoding::Windows1252:
        return QStringLiteral("Windows-1252");
    case Encoding::Latin1:
        return QStringLiteral("Latin-1");
    case Encoding::Utf16:
        return QStringLiteral("UTF-16");
    }
    return {};
}

std::optional<QString> decode(const QByteArray& bytes, Encoding encoding) {
    switch (encoding) {
    case Encoding::Utf8:
    case Encoding::Utf16:
        return decodeUtf8(bytes);
    case Encoding::Windows1252:
        return decodeWindows1252(bytes);
    case Encoding::Latin1:
        return QString::fromLatin1(bytes);
    }
    return std::nullopt;
}

} // namespace admin::csv
