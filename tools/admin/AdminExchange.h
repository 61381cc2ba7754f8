#pragma once
// kovalt-admin exchange DIR...: the exchange window's comparison for scripts.

#include <QStringList>
#include <QTextStream>

namespace admin {

// Empties the exchange table, loads each friend's copy "Kovalt.DB" found in `folders` (none: the
// A folder) by append-update, removes the titles the catalogue holds and prints how many remain.
// A folder without a readable copy is named on `err`, the exchange table is left as it was, and the
// result is 1.
int exchange(const QStringList& folders, QTextStream& out, QTextStream& err);

} // namespace admin
