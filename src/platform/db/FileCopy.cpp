// The copy mode's new file and the two ways of filling it. Mostly SQLite copies the records itself:
// the source file attached to the new table's connection and read by one INSERT ... SELECT in the
// order of the source's view, so no value passes through Qt. That is used only when the record path
// would write every value unchanged, which a check called on each record in the same statement makes
// sure of; any other case goes record by record.

#include "platform/db/BatchMove.h"

#include <cstdint>
#include <cstring>

#include <sqlite3.h>

#include "platform/db/StoredValue.h"
#include "platform/db/TableImpl.h"

namespace db {

namespace {

// The record path reads each value into a Qt value by the field's type and binds it back. It writes
// the same value again exactly when the value is already what that conversion gives: a text the
// UTF-8 round trip keeps and the copy's reader takes (no NUL, a memo within its limit), a float, a
// 0 or 1 boolean, a whole number, or null.
struct PlainCheck {
    QList<FieldType> types;
    bool changed = false; // a record held a value the record path would change or refuse
};

// No NUL and no byte above 0x7F, read eight bytes at a time: the common text, checked in one pass.
bool asciiWithoutNul(const unsigned char* text, int bytes) {
    constexpr std::uint64_t ones = 0x0101010101010101u;
    constexpr std::uint64_t highs = 0x8080808080808080u;
    int i = 0;
    for (; i + 8 <= bytes; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, text + i, sizeof word);
        if ((word & highs) || ((word - ones) & ~word & highs))
            return false;
    }
    for (; i < bytes; ++i) {
        if (text[i] == 0 || (text[i] & 0x80))
            return false;
    }
    return true;
}

bool plainText(sqlite3_value* value, bool memo) {
    // The bytes as stored, UTF-8 (a source in another encoding cannot be attached to the new UTF-8
    // file, and goes record by record); sqlite3_value_text would copy every text that is not
    // NUL-terminated in the page to add the terminator.
    const auto* text = static_cast<const unsigned char*>(sqlite3_value_blob(value));
    const int bytes = sqlite3_value_bytes(value);
    if (bytes == 0)
        return true;
    if (!text)
        return false;
    if (asciiWithoutNul(text, bytes))
        return !memo || bytes <= sql::kMaxForeignMemo;
    if (std::memchr(text, 0, size_t(bytes)))
        return false;
    const QByteArray raw = QByteArray::fromRawData(reinterpret_cast<const char*>(text), bytes);
    const QString decoded = QString::fromUtf8(raw);
    return (!memo || decoded.size() <= sql::kMaxForeignMemo) && decoded.toUtf8() == raw;
}

bool plainValue(FieldType type, sqlite3_value* value) {
    const int stored = sqlite3_value_type(value);
    if (stored == SQLITE_NULL)
        return true;
    switch (type) {
    case FieldType::String:
    case FieldType::Memo:
        return stored == SQLITE_TEXT && plainText(value, type == FieldType::Memo);
    case FieldType::Float:
        return stored == SQLITE_FLOAT;
    case FieldType::Boolean:
        return stored == SQLITE_INTEGER && (sqlite3_value_int64(value) == 0 || sqlite3_value_int64(value) == 1);
    case FieldType::Integer:
        return stored == SQLITE_INTEGER;
    }
    return false;
}

// kovalt_plain_record(field values...): 1, or an error that stops the copy.
void plainRecord(sqlite3_context* context, int count, sqlite3_value** values) {
    auto* check = static_cast<PlainCheck*>(sqlite3_user_data(context));
    for (int i = 0; i < count; ++i) {
        if (!plainValue(check->types[i], values[i])) {
            check->changed = true;
            sqlite3_result_error(context, "a value the record copy would change", -1);
            return;
        }
    }
    sqlite3_result_int(context, 1);
}

constexpr char kCheckFunction[] = "kovalt_plain_record";
constexpr char kSourceSchema[] = "kovalt_source";

// BEGIN ... COMMIT, deferred: the attached source is only read, so it is only share-locked (an
// immediate transaction would take the write lock of every attached file).
class DeferredTransaction {
public:
    DeferredTransaction(sqlite3* db, const QString& path) : m_db(db) { sql::exec(db, QStringLiteral("BEGIN"), path); }
    ~DeferredTransaction() {
        if (m_open)
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    DeferredTransaction(const DeferredTransaction&) = delete;
    DeferredTransaction& operator=(const DeferredTransaction&) = delete;
    void commit(const QString& path) {
        sql::exec(m_db, QStringLiteral("COMMIT"), path);
        m_open = false;
    }

private:
    sqlite3* m_db;
    bool m_open = true;
};

// The new copy, empty, on a connection of its own. Nothing reads the scratch file before it is
// complete and renamed over the old copy (a copy cut short is removed as abandoned), so its
// transactions keep their journal in memory and write without syncing; renameDurably syncs the whole
// file once before the rename.
sql::Connection openNewCopy(const QString& temp, const TableDef& def) {
    // Opened as a new file: written through plain I/O, never mapped (it may be on a floppy).
    sql::Connection conn = sql::open(temp, sql::OpenMode::Create);
    sql::exec(conn.get(), QStringLiteral("PRAGMA synchronous=OFF"), temp);
    sql::createSchema(conn.get(), def, temp);
    sql::exec(conn.get(), QStringLiteral("PRAGMA journal_mode=MEMORY"), temp);
    return conn;
}

} // namespace

// Each record read through the cursor in the view's order, its values checked as the copy's reader
// checks them, and inserted with one bound statement, in one transaction.
int BatchMove::copyRecordByRecord(const QString& temp, const TableDef& def) const {
    const Table::Impl& src = *m_source->d;
    const QList<FieldDef>& fields = src.def.fields;
    sql::Connection conn = openNewCopy(temp, def);
    QStringList columns, marks;
    for (const FieldDef& f : fields) {
        columns << sql::quoted(f.name);
        marks << QStringLiteral("?");
    }
    sql::Transaction tx(conn.get(), temp);
    sql::Statement insert(conn.get(),
                          QStringLiteral("INSERT INTO %1(%2) VALUES(%3)")
                              .arg(recordsTable(), columns.join(u','), marks.join(u',')),
                          temp);
    int moved = 0;
    src.forEachRecord([&](const QVariantList& record) {
        // A copy its reader would refuse is not written: the old one stays.
        for (int i = 0; i < record.size(); ++i) {
            if (const QString why = stored::unreadable(fields[i], record[i]); !why.isEmpty())
                throw EngineError(QStringLiteral("Cannot copy %1: %2: %3")
                                      .arg(src.path, stored::recordName(fields[0], record.value(0), moved + 1),
                                           why),
                                  EngineError::Kind::Conversion);
            insert.bind(i + 1, record[i]);
        }
        insert.step();
        insert.reset();
        ++moved;
    });
    sql::recount(conn.get(), temp);
    tx.commit();
    return moved;
}

std::optional<int> BatchMove::copyInsideSqlite(const QString& temp, const TableDef& def) const {
    const Table::Impl& src = *m_source->d;
    // A view narrowed by a filter callback, a copy from elsewhere (its values cut and checked as they
    // are read) and a table wider than an SQL function takes go record by record.
    if (src.filtered || src.materialised || src.foreign)
        return std::nullopt;
    PlainCheck check;
    for (const FieldDef& f : src.def.fields)
        check.types << f.type;
    try {
        sql::Connection conn = openNewCopy(temp, def);
        if (check.types.size() > sqlite3_limit(conn.get(), SQLITE_LIMIT_FUNCTION_ARG, -1) ||
            sqlite3_create_function_v2(conn.get(), kCheckFunction, int(check.types.size()),
                                       SQLITE_UTF8 | SQLITE_DIRECTONLY, &check, &plainRecord, nullptr,
                                       nullptr, nullptr) != SQLITE_OK)
            return std::nullopt;
        {
            sql::Statement attach(conn.get(), QStringLiteral("ATTACH ? AS %1").arg(QLatin1String(kSourceSchema)),
                                  temp);
            attach.bind(1, src.path);
            attach.step();
        }
        sql::cacheForWholeWalk(conn.get(), kSourceSchema, src.path);
        QStringList columns;
        for (const FieldDef& f : src.def.fields)
            columns << sql::quoted(f.name);
        const QString list = columns.join(u',');
        int moved = 0;
        {
            DeferredTransaction tx(conn.get(), temp);
            // The source view's range and order (key fields in the file's collation, then rowid), so
            // the new rowids follow the order the record path writes them in.
            sql::Statement copy(conn.get(),
                                QStringLiteral("INSERT INTO main.%1(%2) SELECT %2 FROM %3.%1")
                                        .arg(QLatin1String(sql::kRecords), list, QLatin1String(kSourceSchema)) +
                                    src.where(QStringLiteral("%1(%2)").arg(QLatin1String(kCheckFunction), list)) +
                                    src.orderClause(),
                                temp);
            src.bindRange(copy, 1);
            copy.step();
            moved = sql::changes(conn.get());
            // The count the record path's recount stores, without reading the new table again.
            sql::Statement count(conn.get(),
                                 QStringLiteral("INSERT OR REPLACE INTO kovalt_meta(key, value) VALUES('records', ?)"),
                                 temp);
            count.bind(1, QString::number(moved));
            count.step();
            tx.commit(temp);
        }
        sql::exec(conn.get(), QStringLiteral("DETACH %1").arg(QLatin1String(kSourceSchema)), temp);
        return moved;
    } catch (const EngineError&) {
        return std::nullopt;
    }
}

} // namespace db
