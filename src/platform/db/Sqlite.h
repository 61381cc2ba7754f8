#pragma once
// The engine's thin layer over SQLite: owned connections opened with the engine's settings,
// statements, transactions, and SQLite's failures as EngineErrors. The text orders are in
// TextOrder.h, the layout of a table file in TableLayout.h. Private to the engine, tools and test
// fixtures; the windows never include it.

#include <memory>

#include <QString>
#include <QVariant>

#include "platform/db/EngineError.h"

struct sqlite3;
struct sqlite3_stmt;

namespace db::sql {

struct ConnectionCloser {
    void operator()(sqlite3* db) const;
};
using Connection = std::unique_ptr<sqlite3, ConnectionCloser>;

enum class OpenMode {
    ReadWrite, // an existing table file of the program's own
    ReadOnly,  // an existing table file of the program's own, only read
    Foreign,   // a file from elsewhere (a drive letter): read-only, unmapped, immutable
    Create     // a new file
};

// Opens with the engine's settings: the collation registered, defensive mode, no trusted schema,
// no triggers or views. Never creates a file unless asked. Throws EngineError naming `path`.
// A Foreign file is opened immutable, so reading it writes no byte beside it (no journal rolled
// back, no -shm, no checkpoint), and never memory-mapped, so a file that shrinks while it is read
// gives an error instead of SIGBUS. A copy left with a hot journal or an unmerged write-ahead log
// was interrupted while it was written, and is refused.
Connection open(const QString& path, OpenMode mode);

// A memo of a foreign file longer than this many characters (UTF-16 units) is refused as damaged;
// the program never writes a longer one.
inline constexpr int kMaxForeignMemo = 16 * 1024 * 1024;
// The longest value a foreign file's reader takes into memory: such a memo in UTF-8.
inline constexpr int kMaxForeignValueBytes = 3 * kMaxForeignMemo;

// Stops every statement on `db` that runs past the budget (SQLite's progress handler); the
// statement then fails with an error saying the time allowed was spent. Removed on destruction.
class TimeBudget {
public:
    TimeBudget(sqlite3* db, int milliseconds);
    ~TimeBudget();
    TimeBudget(const TimeBudget&) = delete;
    TimeBudget& operator=(const TimeBudget&) = delete;

private:
    sqlite3* m_db;
    qint64 m_deadlineNs;
    static int expired(void* self);
};
// The same settings for a connection opened elsewhere (local SQL's in-memory connection).
void harden(sqlite3* db);

QString errorText(sqlite3* db);
int changes(sqlite3* db); // rows changed by the last statement
// Throws an EngineError for an SQLite result code, classifying damaged and foreign files.
[[noreturn]] void fail(sqlite3* db, int code, const QString& what, const QString& path);
// Throws EngineError(Kind::NotOurs): the file at `path` is not a table of the engine, for `why`.
[[noreturn]] void notOurs(const QString& path, const QString& why);

void exec(sqlite3* db, const QString& sqlText, const QString& path);

// A page cache on `schema` ("main", or an attached file's name) as large as the table file at `path`,
// up to kMaxWalkCache bytes, for one pass over every record along an index: each record is fetched
// by rowid, from pages all over the file, and the engine's small default cache would read such a
// page from the file again for nearly every record. Pages are only taken as they are read.
inline constexpr qint64 kMaxWalkCache = 256 * 1024 * 1024;
void cacheForWholeWalk(sqlite3* db, const char* schema, const QString& path);
QString quoted(const QString& identifier);

class Statement {
public:
    Statement(sqlite3* db, const QString& sqlText, const QString& path);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& bind(int index, const QVariant& value); // 1-based
    bool step();                                       // true when a row is ready
    void reset();
    int columnCount() const;
    QVariant column(int index) const; // null, qlonglong, double, QString or (a blob) QByteArray
    QString columnName(int index) const;
    QString columnDeclType(int index) const;
    sqlite3_stmt* handle() const { return m_stmt; }

private:
    sqlite3* m_db;
    sqlite3_stmt* m_stmt = nullptr;
    QString m_path;
};

// BEGIN IMMEDIATE ... COMMIT; rolled back unless committed. Inside a transaction already open on the
// connection (Table::startTransaction) it is a savepoint instead: committing releases it into the
// outer transaction, and dropping it uncommitted undoes only its own changes.
class Transaction {
public:
    Transaction(sqlite3* db, const QString& path);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();

private:
    sqlite3* m_db;
    QString m_path;
    bool m_open = true;
    bool m_nested = false;
};

} // namespace db::sql
