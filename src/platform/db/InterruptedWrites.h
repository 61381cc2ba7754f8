#pragma once
// Files a write cut short leaves beside a table file.

#include <QString>

struct sqlite3;

namespace db::sql {

// Throws EngineError when a journal or write-ahead log beside `path` still holds a transaction: the
// copy was interrupted while it was written.
void refuseInterrupted(const QString& path);
// Deletes a journal no transaction needs (see the definition); a connection opened read-write.
void removeStaleJournal(sqlite3* db, const QString& path);

} // namespace db::sql
