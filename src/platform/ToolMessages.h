#pragma once
// What Qt itself says in a command-line tool (a picture library's warning on a damaged picture, a
// plugin's notice): its debug, info and warning lines are dropped, as the tool reports every
// failure in its own words; a critical or fatal message keeps one line, named after the tool, with
// its control characters escaped.

#include <QString>

namespace program {

// Installs the handler for the process; `name` prefixes the lines kept ("kovalt-admin").
void keepQtMessagesOffTheTerminal(const QString& name);

} // namespace program
