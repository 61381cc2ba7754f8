#pragma once
// Connections to the program's own table files, kept a while after their cursor closes. Every
// window that shows records opens its own cursor, and a fresh connection costs SQLite's open and
// its reading of the file's schema, several times the reading of a page of records; the next open
// of the same file takes the kept connection instead. A kept connection holds no lock and no
// statement, only the file open, and is handed out only for the very file it was opened on (same
// device and inode): a file renamed over or removed and made again gets a fresh connection.

#include <optional>

#include <QString>

#include "platform/FileStamp.h"
#include "platform/db/Sqlite.h"

namespace db::sql::pool {

// A connection and the file it reads, when that could be told for certain.
struct Lease {
    Connection connection;
    std::optional<FileStamp> file;
};

// A kept connection to the file at `path`, or a new one (sql::open, OpenMode::ReadWrite).
Lease take(const QString& path);

// Keeps the connection for the next take of the same file, or closes it: one taken from a file
// that could not be told, in a transaction or with a statement still prepared is closed.
void giveBack(const QString& path, Lease lease);

} // namespace db::sql::pool
