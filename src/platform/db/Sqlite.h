#pragma once
// The engine's thin layer over SQLite: owned connections and statements, the key collation, the
// on-disk layout of a table file (records plus the metadata that describes them) and its checks.
// Private to the engine, tools and test fixtures; the windows never include it.

#include <memory>

#include <QString>
#include <QVariant>

#include "platform/db/EngineError.h"
#include "platform/db/TableDef.h"

struct sqlite3;
struct sqlite3_stmt;

namespace db::sql {

// Text order of the title key and the named indexes: letter case ignored, an accented letter beside
// its base letter (É with E, Ü with U, Œ as OE), texts that differ only in accents next to each other
// and still distinct. Independent of the machine's locale.
inline constexpr char kCollation[] = "KOVALT_TITLE";
// The order of catalogues made before: letter case ignored, accented letters after Z. Still
// registered, so such files read right until `kovalt-admin reindex` rebuilds them in kCollation.
inline constexpr char kOldCollation[] = "KOVALT_NOCASE";
// The table that holds the records inside a table file.
inline constexpr char kRecords[] = "records";

// The order of `collation` (kCollation or kOldCollation), for C++ callers.
int compareKeyText(const QString& a, const QString& b, const char* collation = kCollation);
// The collation the key and named indexes of the table file on `db` order text by: kOldCollation
// for a file made before, kCollation otherwise.
const char* textCollation(sqlite3* db, const QString& path);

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
// For a connection the engine did not open itself (tests, benchmarks).
void registerCollation(sqlite3* db);

QString errorText(sqlite3* db);
int changes(sqlite3* db); // rows changed by the last statement
// Throws an EngineError for an SQLite result code, classifying damaged and foreign files.
[[noreturn]] void fail(sqlite3* db, int code, const QString& what, const QString& path);

void exec(sqlite3* db, const QString& sqlText, const QString& path);
QString quoted(const QString& identifier);
QString declaredType(const FieldDef& field);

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

// BEGIN IMMEDIATE ... COMMIT; rolled back unless committed.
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
};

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
// Deletes a journal no transaction needs (see the definition); a connection opened read-write.
void removeStaleJournal(sqlite3* db, const QString& path);

} // namespace db::sql
