#pragma once
// Text written before UTF-8 was everywhere: an old NFO or a file name from a Windows disc. Bytes that
// are not valid UTF-8 are read as Windows-1252 (Latin-1 with its printable 0x80..0x9F).

#include <QByteArray>
#include <QString>

namespace scan {

// Latin-1, with the bytes 0x80..0x9F read as Windows-1252 reads them (curly quotes, the euro sign):
// they are control characters in Latin-1, never text, and editors on Windows wrote them.
QString fromWindows1252(const QByteArray& bytes);

bool isValidUtf8(const QByteArray& bytes);

// A file name's text: UTF-8 when it is valid UTF-8, else Windows-1252.
QString nameText(const QByteArray& raw);

} // namespace scan
