#pragma once
// The on-disk layout of a table file: the records table, its indexes, and the metadata that
// describes its fields and keys and keeps its record count; written, rebuilt, read back and checked.

#include "platform/db/Sqlite.h"
#include "platform/db/TableDef.h"

namespace db::sql {

// The table that holds the records inside a table file.
inline constexpr char kRecords[] = "records";

// A key field as an SQL column: its quoted name, text in `collation`.
QString keyColumn(const FieldDef& field, const char* collation);
// The column type a field is declared with in the records table (chosen for its SQLite affinity).
QString declaredType(const FieldDef& field);

// Writes the layout of a new table file (in one transaction).
void createSchema(sqlite3* db, const TableDef& def, const QString& path);
// Replaces the named secondary indexes of a table file and rebuilds the primary key's index (the
// key fields stay), all in the current text order, in one transaction.
void replaceIndexes(sqlite3* db, const TableDef& def, const QList<IndexDef>& indexes, const QString& path);
// Reads and checks the layout: throws EngineError(Kind::NotOurs) unless the file is a table of
// the engine whose metadata and record columns agree. With `exact` (files from elsewhere) every
// object of the file must also be exactly what createSchema makes for the fields it describes:
// the same tables, columns and indexes with the same SQL, so no CHECK clause, generated column,
// expression index or extra object of a crafted file is ever evaluated.
TableDef readSchema(sqlite3* db, const QString& path, bool exact = false);
// The record count kept in the metadata, changed in the same transaction as the records, so a
// cursor learns the size of a large table without counting it. -1 when the file keeps none.
qint64 storedCount(sqlite3* db, const QString& path);
void adjustCount(sqlite3* db, qint64 delta, const QString& path);
void recount(sqlite3* db, const QString& path); // sets the stored count from the records
// SQLite's integrity check (and the stored count); throws naming the file and the first problem.
void integrityCheck(sqlite3* db, const QString& path);

} // namespace db::sql
