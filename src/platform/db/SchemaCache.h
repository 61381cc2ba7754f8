#pragma once
// The table definition of the program's own table files, parsed once per state of the file: opening
// a table asks for it every time, and reading and checking it costs more than the rest of an open.

#include <QString>

#include "platform/db/TableDef.h"

struct sqlite3;

namespace db::sql {

// readSchema's answer, remembered per file while the file on disk is unchanged (see FileStamp).
// Only for the program's own tables: files from elsewhere are checked every time.
TableDef readSchemaCached(sqlite3* db, const QString& path);

} // namespace db::sql
