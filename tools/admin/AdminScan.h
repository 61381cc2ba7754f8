#pragma once
// kovalt-admin scan [--disc ID] [--dry-run] [--json] DIR...: the whole-folder scan for scripts.

#include <QStringList>
#include <QTextStream>

namespace admin {

// Scans the folders, marks each film against the catalogue and (unless --dry-run) inserts the new
// ones in one transaction. Prints one line per film and per file left out and a summary, or with
// --json one JSON object per line. Returns 0 when it ran, 1 on an error (a DIR that is no folder,
// the catalogue cannot be opened or written: nothing inserted then), 2 when the arguments do not
// parse.
int scan(const QStringList& arguments, QTextStream& out, QTextStream& err);

} // namespace admin
