#pragma once
// kovalt-admin erase [--yes]: the record editor's "Erase DB" after its confirmations, for scripts.

#include <QTextStream>

namespace admin {

// Empties the catalogue (its fields, key and indexes stay), refused while another process has it
// open. Without `confirmed` the user is asked on the terminal; when standard input is not a
// terminal, `confirmed` (--yes) is required.
int erase(bool confirmed, QTextStream& out, QTextStream& err);

} // namespace admin
