// UTF-16 input for kovalt-admin import: recognising it, and converting it strictly (an unpaired
// surrogate or a half character at the end stops the text, never becomes a replacement character).

#include "AdminCsvUtf16.h"

#include <QString>

namespace admin::csv {

namespace {

bool isAsciiText(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 0x20 && byte < 0x7F;
}

bool isHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool isLowSurrogate(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

} // namespace

bool looksLikeUtf16(QByteArrayView start) {
    if (start.size() < 2)
        return false;
    if (start.startsWith("\xFF\xFE") || start.startsWith("\xFE\xFF"))
        return true;
    return (start[0] == '\0' && isAsciiText(start[1])) || (isAsciiText(start[0]) && start[1] == '\0');
}

Utf16ToUtf8::Result Utf16ToUtf8::convert(QByteArrayView bytes, bool atEnd) {
    QByteArray input = m_carry + bytes.toByteArray();
    m_carry.clear();
    qsizetype at = 0;
    if (!m_bigEndian && input.size() >= 2) {
        if (input.startsWith("\xFF\xFE")) {
            m_bigEndian = false;
            at = 2;
        } else if (input.startsWith("\xFE\xFF")) {
            m_bigEndian = true;
            at = 2;
        } else {
            m_bigEndian = input[0] == '\0' && input[1] != '\0';
        }
    }
    const bool big = m_bigEndian.value_or(false);
    auto unitAt = [&](qsizetype i) {
        const auto first = static_cast<unsigned char>(input[i]);
        const auto second = static_cast<unsigned char>(input[i + 1]);
        return char16_t(big ? (first << 8 | second) : (second << 8 | first));
    };
    QString text;
    text.reserve((input.size() - at) / 2);
    Result result;
    while (at + 1 < input.size()) {
        const char16_t unit = unitAt(at);
        if (isLowSurrogate(unit)) {
            result.broken = true;
            break;
        }
        if (isHighSurrogate(unit)) {
            if (at + 3 >= input.size())
                break; // its pair is in the next part, or missing at the end
            const char16_t low = unitAt(at + 2);
            if (!isLowSurrogate(low)) {
                result.broken = true;
                break;
            }
            text += QChar(unit);
            text += QChar(low);
            at += 4;
            continue;
        }
        text += QChar(unit);
        at += 2;
    }
    if (!result.broken && at < input.size()) {
        if (atEnd)
            result.broken = true; // half a character, or a high surrogate, ends the file
        else
            m_carry = input.mid(at);
    }
    result.utf8 = text.toUtf8();
    return result;
}

} // namespace admin::csv
