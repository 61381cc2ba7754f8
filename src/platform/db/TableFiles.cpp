// Operations on a whole table file rather than through a cursor: creating one from a definition,
// checking one (the program's own, or a copy from elsewhere read immutable, on a time budget), and
// rebuilding its indexes in the current text order.

#include "platform/db/Table.h"

#include <QFile>
#include <QFileInfo>

#include "platform/db/InterruptedWrites.h"
#include "platform/db/TableImpl.h"

namespace db {

void requireAccepted(const TableDef& def, const QList<TableDef>& accepted, const QString& path) {
    if (!accepted.isEmpty() && !accepted.contains(def))
        throw EngineError(
            QStringLiteral("Not a table of this engine: %1 (its fields, key or indexes are not the ones "
                           "expected)")
                .arg(path),
            EngineError::Kind::NotOurs);
}

void Table::create(const QString& filePath, const TableDef& def) {
    if (QFileInfo::exists(filePath))
        throw EngineError(QStringLiteral("Table already exists: %1").arg(filePath));
    try {
        sql::Connection conn = sql::open(filePath, sql::OpenMode::Create);
        sql::createSchema(conn.get(), def, filePath);
    } catch (...) {
        QFile::remove(filePath);
        QFile::remove(filePath + QStringLiteral("-journal"));
        throw;
    }
}

TableDef Table::check(const QString& filePath) {
    // Read-write when possible: a table left by a killed process needs its journal rolled back.
    const bool writable =
        QFileInfo(filePath).isWritable() && QFileInfo(QFileInfo(filePath).absolutePath()).isWritable();
    sql::Connection conn = sql::open(filePath, writable ? sql::OpenMode::ReadWrite : sql::OpenMode::ReadOnly);
    sql::integrityCheck(conn.get(), filePath);
    if (writable)
        sql::removeStaleJournal(conn.get(), filePath);
    return sql::readSchema(conn.get(), filePath);
}

TableDef Table::checkForeign(const QString& filePath, const QList<TableDef>& accepted, int budgetMs) {
    sql::Connection conn = sql::open(filePath, sql::OpenMode::Foreign);
    const sql::TimeBudget budget(conn.get(), budgetMs);
    // The layout first: the integrity check then only evaluates what the engine itself creates.
    const TableDef def = sql::readSchema(conn.get(), filePath, true);
    requireAccepted(def, accepted, filePath);
    sql::integrityCheck(conn.get(), filePath);
    return def;
}


TableDef Table::rebuildIndexes(const QString& filePath, const QList<IndexDef>& indexes) {
    if (registry::usedByOthers(filePath, nullptr))
        throw EngineError(QStringLiteral("Table is in use: %1").arg(filePath), EngineError::Kind::InUse);
    sql::Connection conn = sql::open(filePath, sql::OpenMode::ReadWrite);
    const TableDef def = sql::readSchema(conn.get(), filePath);
    sql::replaceIndexes(conn.get(), def, indexes, filePath);
    return sql::readSchema(conn.get(), filePath);
}

} // namespace db
