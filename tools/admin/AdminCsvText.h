#pragma once
// The character encodings kovalt-admin import reads: UTF-8 (what export writes), the 8-bit code
// pages a spreadsheet on Windows saves in, and UTF-16 (its "Unicode text"). Every byte must decode: a byte sequence that is not text
// of the chosen encoding is refused, never dropped or replaced.

#include <QByteArray>
#include <QString>

#include <optional>

namespace admin::csv {

enum class Encoding { Utf8, Windows1252, Latin1, Utf16 };

// "utf-8", "windows-1252" (also "cp1252"), "latin1" (also "iso-8859-1"), "utf-16", any letter case.
std::optional<Encoding> encodingNamed(const QString& name);
QString encodingName(Encoding encoding);

// The text of `bytes`, or nothing when they are not text of `encoding` (an invalid or unfinished
// UTF-8 sequence, or a byte Windows-1252 leaves undefined). UTF-16 input reaches the fields already
// converted to UTF-8 by the reader (Reader::setUtf16), so its fields decode as UTF-8.
std::optional<QString> decode(const QByteArray& bytes, Encoding encoding);

} // namespace admin::csv
