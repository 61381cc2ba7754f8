#include "platform/db/SchemaCache.h"

#include "platform/FileStampCache.h"
#include "platform/db/TableLayout.h"

namespace db::sql {

TableDef readSchemaCached(sqlite3* db, const QString& path) {
    static FileStampCache<TableDef> cache;
    // readSchema throws for a file that is not a table of this engine; nothing is remembered then.
    return cache.get(path, [db](const QString& file) { return readSchema(db, file); });
}

} // namespace db::sql
