#pragma once
// UTF-16 CSV files, as Windows programs save "Unicode text": recognised by their first bytes, and read
// as the UTF-8 the CSV reader takes, one chunk at a time.

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

namespace admin::csv {

// True when a file starting with `start` is UTF-16: a byte order mark, or a first character of
// ASCII with a NUL byte beside it (UTF-16 without a mark; no text file of another encoding starts so).
bool looksLikeUtf16(QByteArrayView start);

class Utf16ToUtf8 {
public:
    struct Result {
        QByteArray utf8;
        bool broken = false; // the text stopped before a unit that is no character; `utf8` ends there
    };
    // The UTF-8 of the next part of the input; `atEnd` when nothing follows it. A character split
    // across two parts is finished with the next one. The byte order is the mark's (which is not
    // passed on); without a mark it is told by the first character, else little-endian.
    Result convert(QByteArrayView bytes, bool atEnd);

private:
    std::optional<bool> m_bigEndian;
    QByteArray m_carry; // an odd byte or a lone high surrogate left from the part before
};

} // namespace admin::csv
