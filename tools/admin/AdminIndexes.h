#pragma once
// kovalt-admin reindex: brings the catalogue's named indexes up to the program's definition.

#include <QTextStream>

namespace admin {

// Rebuilds the catalogue's indexes when they differ from the current definition (a catalogue made
// when "gen", "att", "giu" and "tim" had one key field); says what it did. Returns the exit code.
int reindex(QTextStream& out);

} // namespace admin
