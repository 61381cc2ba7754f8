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

// Case-insensitive text order of the title key and the named indexes.
inline constexpr char kCollation[] = "KOVALT_NOCASE";
// The table that holds the records inside a table file.
inline constexpr char kRecords[] = "records";

int compareKeyText(const QString& a, const QString& b); // the collation's order, for C++ callers

struct ConnectionCloser {
    void operator()(sqlite3* db) const;
};
using Connection = std::unique_ptr<sqlite3, ConnectionCloser>;

enum class OpenMode {
    ReadWrite, // an existing table file of the program's own
    Foreign,   // a file from elsewhere: read-only
    Create     // a new file
};

// Opens with the engine's settings: the collation registered, defensive mode, no trusted schema,
// no triggers or views. Never creates a file unless asked. Throws EngineError naming `path`.
Connection open(const QString& path, OpenMode mode);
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
    QVariant column(int index) const; // null, qlonglong, double or QString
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
// Replaces the named secondary indexes of a table file (the primary key stays), in one transaction.
void replaceIndexes(sqlite3* db, const TableDef& def, const QList<IndexDef>& indexes, const QString& path);
// Reads and checks the layout: throws EngineError(Kind::NotOurs) unless the file is a table of
// the engine whose metadata and record columns agree.
TableDef readSchema(sqlite3* db, const QString& path);
// The record count kept in the metadata, changed in the same transaction as the records, so a
// cursor learns the size of a large table without counting it. -1 when the file keeps none.
qint64 storedCount(sqlite3* db, const QString& path);
void adjustCount(sqlite3* db, qint64 delta, const QString& path);
void recount(sqlite3* db, const QString& path); // sets the stored count from the records
// SQLite's integrity check (and the stored count); throws naming the file and the first problem.
void integrityCheck(sqlite3* db, const QString& path);

} // namespace db::sql
