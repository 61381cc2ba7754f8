#pragma once
// A table file opened the way an outsider opens it: a raw SQLite connection of its own, with the
// engine's collation registered so indexes on the titles still work, for tests that damage a file,
// craft one or hold a write open beside the engine. Include as "support/TableFileTamper.h".
//
//   support::tamper(file, "CREATE VIEW v AS SELECT * FROM records;");
//   support::RawTableFile raw(file); raw.run("BEGIN; UPDATE records SET Kind = 'X';"); ...

#include <QString>

struct sqlite3;

namespace support {

class RawTableFile {
public:
    // Opens (or creates) `path`; a failure fails the running test.
    explicit RawTableFile(const QString& path);
    ~RawTableFile();
    RawTableFile(const RawTableFile&) = delete;
    RawTableFile& operator=(const RawTableFile&) = delete;

    // Runs one or more SQL statements; an SQLite error fails the running test with its message.
    void run(const QString& sqlText);

private:
    sqlite3* m_db = nullptr;
};

// Runs raw SQL on the table file at `path` through a connection of its own, closed afterwards.
void tamper(const QString& path, const QString& sqlText);

} // namespace support
