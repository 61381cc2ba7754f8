#pragma once
// The pick list files (kinds, actors, ratings): their byte format, reading and writing them beside
// the program, and loading them into drop-down and multi-line text boxes.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace picklist {

// Where each list lives, appended to the program's folder.
inline const QString kindsList = QStringLiteral("TxtFiles\\Kinds.txt");
inline const QString actorsList = QStringLiteral("TxtFiles\\Actors.txt");
inline const QString rateList = QStringLiteral("TxtFiles\\Rate.txt");

// The full path of a list literal, resolved beside the executable.
QString pathOf(const QString& literal);

// Splits file bytes into entries in one pass: CR LF, lone CR and lone LF each end a line (LF CR is
// two line ends), a trailing line end adds no entry, an empty line is an empty entry, a NUL ends the
// list, a UTF-8 byte order mark at the start is dropped. Each line is decoded on its own: UTF-8
// when valid, Windows-1252 otherwise. parseEntries(formatEntries(x)) == x for every list read.
QStringList parseEntries(const QByteArray& bytes);
// The file text as one string with '\n' line ends (the form a multi-line text box holds);
// parseText(formatText(t)) == t for every text read.
QString parseText(const QByteArray& bytes);

// Entries -> bytes: every entry followed by CR LF, UTF-8.
QByteArray formatEntries(const QStringList& entries);
// Text of a multi-line box -> bytes: unchanged except that line ends (CR LF, CR, LF, as on
// reading) become CR LF, UTF-8.
QByteArray formatText(const QString& text);

// Alphabetical without regard to letter case; equal entries all stay, in their former order.
QStringList sortedEntries(QStringList entries);

// Whole-file reads and writes; `path` is a full path. A read failure throws KovaltError
// "Cannot open file <path>", followed by the reason when the file is there (a list over 16 MB is
// refused before a byte of it is read); a write creates a missing folder, and a write failure throws
// "Cannot create file <path>" and leaves the former content in place (the new file is written beside
// and renamed over only when complete).
QStringList readEntries(const QString& path);
QString readText(const QString& path);
void writeEntries(const QString& path, const QStringList& entries);
void writeText(const QString& path, const QString& text);
void writeBytes(const QString& path, const QByteArray& bytes);

} // namespace picklist
