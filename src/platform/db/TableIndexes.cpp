// Rebuilding the named indexes of a table file (see Table::rebuildIndexes).

#include "platform/db/Table.h"
#include "platform/db/TableImpl.h"

namespace db {

TableDef Table::rebuildIndexes(const QString& filePath, const QList<IndexDef>& indexes) {
    if (registry::usedByOthers(filePath, nullptr))
        throw EngineError(QStringLiteral("Table is in use: %1").arg(filePath), EngineError::Kind::InUse);
    sql::Connection conn = sql::open(filePath, sql::OpenMode::ReadWrite);
    const TableDef def = sql::readSchema(conn.get(), filePath);
    sql::replaceIndexes(conn.get(), def, indexes, filePath);
    return sql::readSchema(conn.get(), filePath);
}

} // namespace db
