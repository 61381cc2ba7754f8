#pragma once
// The commands of kovalt-admin, the engine's administrator: each writes what it did to `out`,
// problems to `err`, and returns the process exit code (0 done, 1 failed, 2 usage error).

#include <QStringList>
#include <QTextStream>

class KovaltError;

namespace admin {

int run(const QStringList& arguments, QTextStream& out, QTextStream& err);

// The usage text: printed on standard error after a command line that does not parse, and on
// standard output for --help.
QString usageText();

} // namespace admin
