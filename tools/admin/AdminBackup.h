#pragma once
// kovalt-admin backup [DIR] / restore [DIR]: the record editor's "Save DB" and "Load DB" for scripts.
// DIR defaults to the folder the engine configuration maps to drive A.

#include <QTextStream>

namespace admin {

int backup(const QString& folder, QTextStream& out);
int restore(const QString& folder, QTextStream& out);

} // namespace admin
