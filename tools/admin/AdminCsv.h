#pragma once
// kovalt-admin export FILE.csv / import [--update] FILE.csv: the catalogue as CSV (UTF-8, a header of
// the fourteen field names in table order, records in key order, Saw as true/false, Filesize with a
// full stop). "-" is standard output / standard input.

#include <QTextStream>

namespace admin {

int exportCsv(const QString& file, QTextStream& out);
// One transaction: the first bad row prints "FILE:LINE: reason" on `err`, returns 1, imports nothing.
int importCsv(const QString& file, bool update, QTextStream& out, QTextStream& err);

} // namespace admin
