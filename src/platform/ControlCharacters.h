#pragma once
// Control characters (C0, DEL and C1) in texts that come from outside: file names, NFO files,
// imported catalogues. Stored, they are dropped, so no record carries a terminal's escape sequence;
// printed on a terminal, they are shown escaped as `ls -b` shows them, so a name can neither drive
// the terminal nor split a line of output.

#include <QString>

namespace controlchars {

bool isControl(char16_t c);

enum class LineEnds {
    Blank, // tabs, line and page ends become blanks (a one-line field)
    Keep,  // line ends (CR, LF) stay: a text of several lines (the plot); tabs still become blanks
};

// The text as a record field stores it: control characters dropped, whitespace ones as said above.
QString dropped(const QString& text, LineEnds lineEnds = LineEnds::Blank);

// The text for a terminal: `\n`, `\t`, `\r`, `\a`, `\b`, `\f`, `\v`, other controls as the octal of
// their UTF-8 bytes (`\033`, `\302\233`), and the backslash doubled so the escapes cannot be forged.
QString escaped(const QString& text);

// A JSON document's text with DEL and the C1 characters written as \u escapes (Qt's writer escapes
// only those below 0x20); they can only stand inside its strings.
QString jsonEscaped(const QString& json);

} // namespace controlchars
