// The connection layer over SQLite: opening with the engine's settings, time budgets, errors turned
// into EngineErrors, statements and transactions (see Sqlite.h).

#include "platform/db/Sqlite.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <iterator>

#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include "platform/BusyWait.h"
#include "platform/db/InterruptedWrites.h"
#include "platform/db/TextOrder.h"

namespace db::sql {

namespace {

qint64 nowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// "file:" URI of a path that opens it read-only and immutable.
QString immutableUri(const QString& path) {
    return QStringLiteral("file:") + QString::fromLatin1(QUrl::toPercentEncoding(path, "/")) +
           QStringLiteral("?mode=ro&immutable=1");
}

// SQLite's busy handler: called while another connection holds the lock a statement needs, with how
// many times it was called for this wait. Sleeps a little each time (short at first: a post commits
// in milliseconds) until the process's bound has passed, then gives up and the statement fails as
// busy. Connections are used by one thread at a time, and a thread waits in one statement at a time.
int waitWhileBusy(void*, int calls) {
    thread_local qint64 startedNs = 0;
    thread_local qint64 boundNs = 0;
    thread_local bool told = false;
    const qint64 now = nowNs();
    if (calls == 0) {
        if (busywait::refusingAtOnce())
            return 0;
        startedNs = now;
        boundNs = qint64(busywait::bound().count()) * 1000000;
        told = false;
    }
    const qint64 waited = now - startedNs;
    if (waited >= boundNs) {
        busywait::waitRanOut();
        return 0;
    }
    if (!told && waited >= qint64(busywait::kNoticeAfter.count()) * 1000000) {
        told = true;
        busywait::waitIsLong();
    }
    static constexpr int kSleepsMs[] = {1, 2, 5, 10, 20, 50};
    const int step = kSleepsMs[std::min<int>(calls, int(std::size(kSleepsMs)) - 1)];
    const qint64 leftMs = (boundNs - waited + 999999) / 1000000;
    sqlite3_sleep(int(std::min<qint64>(step, leftMs)));
    return 1;
}

} // namespace

[[noreturn]] void notOurs(const QString& path, const QString& why) {
    throw EngineError(QStringLiteral("Not a table of this engine: %1 (%2)").arg(path, why),
                      EngineError::Kind::NotOurs);
}

void ConnectionCloser::operator()(sqlite3* db) const {
    sqlite3_close_v2(db);
}

void harden(sqlite3* raw) {
    sqlite3_extended_result_codes(raw, 1);
    sqlite3_db_config(raw, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(raw, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(raw, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
    sqlite3_db_config(raw, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
    sqlite3_db_config(raw, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
    sqlite3_busy_handler(raw, &waitWhileBusy, nullptr);
    registerCollation(raw);
}

Connection open(const QString& path, OpenMode mode) {
    int flags = SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_PRIVATECACHE;
    switch (mode) {
    case OpenMode::ReadWrite:
        flags |= SQLITE_OPEN_READWRITE;
        break;
    case OpenMode::ReadOnly:
        flags |= SQLITE_OPEN_READONLY;
        break;
    case OpenMode::Foreign:
        flags |= SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
        break;
    case OpenMode::Create:
        flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
        break;
    }
    if (mode != OpenMode::Create && !QFileInfo(path).isFile())
        throw EngineError(QStringLiteral("Table does not exist: %1").arg(path));
    if (mode == OpenMode::Foreign)
        refuseInterrupted(path);
    const QByteArray name = mode == OpenMode::Foreign ? immutableUri(path).toUtf8() : QFile::encodeName(path);
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(name.constData(), &raw, flags, nullptr);
    Connection db(raw);
    if (rc != SQLITE_OK) {
        const QString why = raw ? errorText(raw) : QStringLiteral("out of memory");
        throw EngineError(QStringLiteral("Cannot open table: %1 (%2)").arg(path, why));
    }
    harden(raw);
    // Every table is read through ordinary I/O, never memory-mapped. A fresh cursor's first lookup
    // walks a third of an index or more, and a page fault on each newly mapped page costs several
    // times the read of the same page (a first find at a million records: 50 ms mapped, 19 ms read);
    // a file from elsewhere that shrinks under a mapping would end the program with SIGBUS.
    exec(raw, QStringLiteral("PRAGMA mmap_size=0"), path);
    if (mode == OpenMode::Foreign) {
        exec(raw, QStringLiteral("PRAGMA query_only=1"), path);
        // No value of a crafted file is read into memory beyond what the longest memo takes.
        sqlite3_limit(raw, SQLITE_LIMIT_LENGTH, kMaxForeignValueBytes);
    }
    return db;
}

TimeBudget::TimeBudget(sqlite3* db, int milliseconds)
    : m_db(db), m_deadlineNs(nowNs() + qint64(milliseconds) * 1000000) {
    sqlite3_progress_handler(db, 1000, &TimeBudget::expired, this);
}

TimeBudget::~TimeBudget() {
    sqlite3_progress_handler(m_db, 0, nullptr, nullptr);
}

int TimeBudget::expired(void* self) {
    return nowNs() > static_cast<TimeBudget*>(self)->m_deadlineNs ? 1 : 0;
}

int changes(sqlite3* db) {
    return sqlite3_changes(db);
}

QString errorText(sqlite3* db) {
    return QString::fromUtf8(sqlite3_errmsg(db));
}

void fail(sqlite3* db, int code, const QString& what, const QString& path) {
    const int primary = code & 0xff;
    const QString why = db ? errorText(db) : QString::fromUtf8(sqlite3_errstr(code));
    if (primary == SQLITE_NOTADB)
        notOurs(path, why);
    if (primary == SQLITE_INTERRUPT)
        throw EngineError(
            QStringLiteral("Reading %1 was stopped: it took longer than the time allowed").arg(path));
    if (primary == SQLITE_CORRUPT)
        throw EngineError(QStringLiteral("Table is damaged: %1 (%2)").arg(path, why));
    if (primary == SQLITE_FULL)
        throw EngineError(QStringLiteral("%1: %2 (No space left on device)").arg(what, path),
                          EngineError::Kind::DiskFull);
    if (primary == SQLITE_TOOBIG)
        throw EngineError(QStringLiteral("Table is damaged: %1 (a value is longer than %2 bytes)")
                              .arg(path)
                              .arg(kMaxForeignValueBytes));
    // Only a unique key refuses a duplicate; any other constraint is a failure of its own.
    if (code == SQLITE_CONSTRAINT_UNIQUE || code == SQLITE_CONSTRAINT_PRIMARYKEY)
        throw EngineError(QStringLiteral("Key violation (%1)").arg(path), EngineError::Kind::KeyViolation);
    if (primary == SQLITE_BUSY)
        throw EngineError(QString::fromUtf8(kChangedElsewhere), EngineError::Kind::Busy,
                          QStringLiteral("%1: %2").arg(path, why));
    if (primary == SQLITE_LOCKED)
        throw EngineError(QStringLiteral("Table is in use: %1 (%2)").arg(path, why),
                          EngineError::Kind::InUse);
    throw EngineError(QStringLiteral("%1: %2 (%3)").arg(what, path, why));
}

void exec(sqlite3* db, const QString& sqlText, const QString& path) {
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sqlText.toUtf8().constData(), nullptr, nullptr, &message);
    sqlite3_free(message);
    if (rc != SQLITE_OK)
        fail(db, rc, QStringLiteral("Table operation failed"), path);
}

void cacheForWholeWalk(sqlite3* db, const char* schema, const QString& path) {
    const qint64 kib = std::min(QFileInfo(path).size(), kMaxWalkCache) / 1024;
    // A negative size is in KiB; the default (2 MiB) is kept for a smaller file.
    if (kib > 2048)
        exec(db, QStringLiteral("PRAGMA %1.cache_size=-%2").arg(QLatin1String(schema)).arg(kib), path);
}

QString quoted(const QString& identifier) {
    QString inner = identifier;
    inner.replace(u'"', QStringLiteral("\"\""));
    return u'"' + inner + u'"';
}

Statement::Statement(sqlite3* db, const QString& sqlText, const QString& path) : m_db(db), m_path(path) {
    const QByteArray text = sqlText.toUtf8();
    const int rc = sqlite3_prepare_v2(db, text.constData(), int(text.size()), &m_stmt, nullptr);
    if (rc != SQLITE_OK)
        fail(db, rc, QStringLiteral("Table operation failed"), path);
}

Statement::~Statement() {
    sqlite3_finalize(m_stmt);
}

Statement& Statement::bind(int index, const QVariant& value) {
    int rc = SQLITE_OK;
    if (!value.isValid() || value.isNull()) {
        rc = sqlite3_bind_null(m_stmt, index);
    } else {
        switch (value.typeId()) {
        case QMetaType::Bool:
            rc = sqlite3_bind_int(m_stmt, index, value.toBool() ? 1 : 0);
            break;
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::ULongLong:
            rc = sqlite3_bind_int64(m_stmt, index, value.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            rc = sqlite3_bind_double(m_stmt, index, value.toDouble());
            break;
        default: {
            const QByteArray text = value.toString().toUtf8();
            rc = sqlite3_bind_text(m_stmt, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        }
        }
    }
    if (rc != SQLITE_OK)
        fail(m_db, rc, QStringLiteral("Table operation failed"), m_path);
    return *this;
}

bool Statement::step() {
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    sqlite3_reset(m_stmt);
    fail(m_db, rc, QStringLiteral("Table operation failed"), m_path);
}

void Statement::reset() {
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
}

int Statement::columnCount() const {
    return sqlite3_column_count(m_stmt);
}

QVariant Statement::column(int index) const {
    switch (sqlite3_column_type(m_stmt, index)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(m_stmt, index)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(m_stmt, index));
    case SQLITE_NULL:
        return QVariant();
    case SQLITE_BLOB: {
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(m_stmt, index));
        return QVariant(QByteArray(bytes, sqlite3_column_bytes(m_stmt, index)));
    }
    default: {
        // The whole text, by its length: a NUL inside it is part of it.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, index));
        return QVariant(QString::fromUtf8(text, sqlite3_column_bytes(m_stmt, index)));
    }
    }
}

QString Statement::columnName(int index) const {
    return QString::fromUtf8(sqlite3_column_name(m_stmt, index));
}

QString Statement::columnDeclType(int index) const {
    return QString::fromUtf8(sqlite3_column_decltype(m_stmt, index));
}

Transaction::Transaction(sqlite3* db, const QString& path)
    : m_db(db), m_path(path), m_nested(sqlite3_get_autocommit(db) == 0) {
    exec(db, m_nested ? QStringLiteral("SAVEPOINT kovalt_step") : QStringLiteral("BEGIN IMMEDIATE"), path);
}

Transaction::~Transaction() {
    if (!m_open)
        return;
    if (m_nested)
        sqlite3_exec(m_db, "ROLLBACK TO kovalt_step; RELEASE kovalt_step", nullptr, nullptr, nullptr);
    else
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
}

void Transaction::commit() {
    exec(m_db, m_nested ? QStringLiteral("RELEASE kovalt_step") : QStringLiteral("COMMIT"), m_path);
    m_open = false;
}

} // namespace db::sql
