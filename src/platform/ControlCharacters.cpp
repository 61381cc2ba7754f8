// Dropping and escaping control characters (see ControlCharacters.h).
#include "platform/ControlCharacters.h"

namespace controlchars {

// Testing single UTF-16 units is enough: surrogates start at 0xd800, so no half of a pair is taken
// for a control.
bool isControl(char16_t c) {
    return c < 0x20 || (c >= 0x7f && c <= 0x9f);
}

// Only the control itself goes: ESC followed by "[0m" leaves "[0m" as plain text.
QString dropped(const QString& text, LineEnds lineEnds) {
    QString out;
    out.reserve(text.size());
    for (const QChar qc : text) {
        const char16_t c = qc.unicode();
        if (!isControl(c)) {
            out += qc;
        } else if (lineEnds == LineEnds::Keep && (c == u'\n' || c == u'\r')) {
            out += qc;
        } else if (c == u'\t' || c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f' || c == 0x85) {
            // Each character gives its own blank, so CR LF becomes two. With Keep, vertical tab,
            // form feed and 0x85 still end up here.
            out += u' ';
        }
    }
    return out;
}

QString escaped(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar qc : text) {
        const char16_t c = qc.unicode();
        if (c == u'\\') {
            out += QStringLiteral("\\\\");
            continue;
        }
        if (!isControl(c)) {
            out += qc;
            continue;
        }
        switch (c) {
        case u'\a': out += QStringLiteral("\\a"); break;
        case u'\b': out += QStringLiteral("\\b"); break;
        case u'\t': out += QStringLiteral("\\t"); break;
        case u'\n': out += QStringLiteral("\\n"); break;
        case u'\v': out += QStringLiteral("\\v"); break;
        case u'\f': out += QStringLiteral("\\f"); break;
        case u'\r': out += QStringLiteral("\\r"); break;
        default:
            // The cast keeps bytes above 0x7f from turning negative where char is signed. U+0085
            // is C2 85 in UTF-8 and gives \302\205.
            for (const char byte : QString(qc).toUtf8())
                out += QStringLiteral("\\%1").arg(uint(static_cast<unsigned char>(byte)), 3, 8, QLatin1Char('0'));
        }
    }
    return out;
}

QString jsonEscaped(const QString& json) {
    QString out;
    out.reserve(json.size());
    for (const QChar qc : json) {
        const char16_t c = qc.unicode();
        if (c >= 0x7f && c <= 0x9f)
            out += QStringLiteral("\\u%1").arg(uint(c), 4, 16, QLatin1Char('0'));
        else
            out += qc;
    }
    return out;
}

} // namespace controlchars
