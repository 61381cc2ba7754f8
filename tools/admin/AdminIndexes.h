#pragma once
// kovalt-admin reindex: brings the catalogue's named indexes up to the program's definition, and the
// keyed tables to the current text order.

#include <QString>
#include <QTextStream>

namespace admin {

// A line naming `file` as a table whose key and indexes are in the old text order (accented
// letters after Z), which `reindex` converts; empty when its order is current.
QString oldOrderNotice(const QString& file);

// Rebuilds the catalogue's indexes when they differ from the current definition (a catalogue made
// when "gen", "att", "giu" and "tim" had one key field) or are in the old text order, and the
// exchange table's key when it is; says what it did. Returns the exit code.
int reindex(QTextStream& out);

} // namespace admin
