#pragma once
// kovalt-admin export FILE.csv / import [--update] [--encoding NAME] FILE.csv: the catalogue as CSV
// (UTF-8, a header of the fourteen field names in table order, records in key order, Saw as
// true/false, Filesize with a full stop). "-" is standard output / standard input.

#include <QTextStream>

#include "AdminCsvText.h"

namespace admin {

struct ImportOptions {
    bool update = false; // a title already in the catalogue replaces its record instead of failing
    csv::Encoding encoding = csv::Encoding::Utf8;
};

int exportCsv(const QString& file, QTextStream& out);
// One transaction: the first bad row prints "FILE:LINE: reason" on `err`, returns 1, imports nothing.
int importCsv(const QString& file, const ImportOptions& options, QTextStream& out, QTextStream& err);

} // namespace admin
