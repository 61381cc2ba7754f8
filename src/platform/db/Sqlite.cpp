// SQLite handles, the key collation and the table file layout (see Sqlite.h).

#include "platform/db/Sqlite.h"

#include <sqlite3.h>

#include <chrono>

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QUrl>

namespace db::sql {

namespace {

constexpr char kFormat[] = "kovalt-table";
constexpr char kVersion[] = "1";

// Old order: plain ASCII decides byte by byte; anything else goes through Qt's case folding, which
// agrees with this fast path on every ASCII prefix.
// The first `common` bytes compared as ASCII with letter case ignored, as both orders begin: -1 or 1
// at the first difference, 0 when they are equal, kNotAscii when a byte of a longer UTF-8 sequence
// comes first (the caller then compares the whole texts).
constexpr int kNotAscii = 2;
int compareFoldedAscii(const unsigned char* a, const unsigned char* b, int common) {
    for (int i = 0; i < common; ++i) {
        unsigned char ca = a[i];
        unsigned char cb = b[i];
        if ((ca | cb) & 0x80)
            return kNotAscii;
        if (ca >= 'A' && ca <= 'Z')
            ca = ca - 'A' + 'a';
        if (cb >= 'A' && cb <= 'Z')
            cb = cb - 'A' + 'a';
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    return 0;
}

QString utf8Text(const unsigned char* data, int length) {
    return QString::fromUtf8(reinterpret_cast<const char*>(data), length);
}

int collateOld(void*, int lengthA, const void* dataA, int lengthB, const void* dataB) {
    const auto* a = static_cast<const unsigned char*>(dataA);
    const auto* b = static_cast<const unsigned char*>(dataB);
    const int prefix = compareFoldedAscii(a, b, std::min(lengthA, lengthB));
    if (prefix == kNotAscii) {
        const int r = utf8Text(a, lengthA).compare(utf8Text(b, lengthB), Qt::CaseInsensitive);
        return r < 0 ? -1 : (r > 0 ? 1 : 0);
    }
    if (prefix != 0)
        return prefix;
    return lengthA == lengthB ? 0 : (lengthA < lengthB ? -1 : 1);
}

// A text's letters without accents and letter case: decomposed, marks dropped, case folded, and the
// letters that do not decompose written as their base letters (Œ -> oe, ß -> ss, Ø -> o).
QString baseLetters(const QString& text) {
    const QString decomposed = text.normalized(QString::NormalizationForm_KD);
    QString base;
    base.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (c.isMark())
            continue;
        switch (c.unicode()) {
        case 0x0152:
        case 0x0153:
            base += QLatin1String("oe");
            continue; // Œ œ
        case 0x00C6:
        case 0x00E6:
            base += QLatin1String("ae");
            continue; // Æ æ
        case 0x00DF:
        case 0x1E9E:
            base += QLatin1String("ss");
            continue; // ß ẞ
        case 0x00D8:
        case 0x00F8:
            base += u'o';
            continue; // Ø ø
        case 0x0110:
        case 0x0111:
            base += u'd';
            continue; // Đ đ
        case 0x0141:
        case 0x0142:
            base += u'l';
            continue; // Ł ł
        case 0x0131:
            base += u'i';
            continue; // ı
        default:
            base += c.toCaseFolded();
        }
    }
    return base;
}

// New order: the base letters first, then the old order, so texts equal but for accents stay
// distinct and next to each other, and two texts are equal exactly when the old order says so.
int collate(void*, int lengthA, const void* dataA, int lengthB, const void* dataB) {
    const auto* a = static_cast<const unsigned char*>(dataA);
    const auto* b = static_cast<const unsigned char*>(dataB);
    const int common = std::min(lengthA, lengthB);
    const int prefix = compareFoldedAscii(a, b, common);
    if (prefix != kNotAscii && prefix != 0)
        return prefix;
    // One is an ASCII prefix of the other: longer is greater, unless what follows may be a mark
    // that counts as no letter.
    if (prefix == 0) {
        if (lengthA == lengthB)
            return 0;
        if (!((lengthA < lengthB ? b[common] : a[common]) & 0x80))
            return lengthA < lengthB ? -1 : 1;
    }
    const int r = QString::compare(baseLetters(utf8Text(a, lengthA)), baseLetters(utf8Text(b, lengthB)),
                                   Qt::CaseSensitive);
    if (r != 0)
        return r < 0 ? -1 : 1;
    if (prefix == 0)
        return lengthA < lengthB ? -1 : 1;
    return collateOld(nullptr, lengthA, dataA, lengthB, dataB);
}

QString typeName(FieldType type) {
    switch (type) {
    case FieldType::String:
        return QStringLiteral("string");
    case FieldType::Float:
        return QStringLiteral("float");
    case FieldType::Boolean:
        return QStringLiteral("boolean");
    case FieldType::Memo:
        return QStringLiteral("memo");
    case FieldType::Integer:
        return QStringLiteral("integer");
    }
    return QString();
}

bool typeFromName(const QString& name, FieldType* type) {
    for (FieldType t :
         {FieldType::String, FieldType::Float, FieldType::Boolean, FieldType::Memo, FieldType::Integer}) {
        if (typeName(t) == name) {
            *type = t;
            return true;
        }
    }
    return false;
}

[[noreturn]] void notOurs(const QString& path, const QString& why) {
    throw EngineError(QStringLiteral("Not a table of this engine: %1 (%2)").arg(path, why),
                      EngineError::Kind::NotOurs);
}

QString indexSqlName(const QString& indexName) {
    return indexName.isEmpty() ? QStringLiteral("key") : QStringLiteral("ix_") + indexName;
}

// The key fields of an index as SQL columns, texts in the key collation.
QString keyColumns(const TableDef& def, const QStringList& keyFields) {
    QStringList parts;
    for (const QString& name : keyFields) {
        const FieldDef& f = def.fields[def.fieldIndex(name)];
        QString part = quoted(f.name);
        if (f.type == FieldType::String || f.type == FieldType::Memo)
            part += QStringLiteral(" COLLATE ") + QLatin1String(kCollation);
        parts << part;
    }
    return parts.join(u',');
}

// Records an index's key fields in the metadata (an empty name is the primary key).
void describeKey(sqlite3* db, const TableDef& def, const QString& indexName, const QStringList& keyFields,
                 const QString& path) {
    Statement key(db, QStringLiteral("INSERT INTO kovalt_keys VALUES(?, ?, ?)"), path);
    for (int i = 0; i < keyFields.size(); ++i) {
        key.bind(1, indexName).bind(2, i).bind(3, def.fields[def.fieldIndex(keyFields[i])].name).step();
        key.reset();
    }
}

void createIndex(sqlite3* db, const TableDef& def, const IndexDef& index, const QString& path) {
    describeKey(db, def, index.name, index.fields, path);
    // An index on exactly the key fields is served by the key's own b-tree.
    if (index.fields == def.primaryKey)
        return;
    exec(db,
         QStringLiteral("CREATE INDEX %1 ON %2(%3)")
             .arg(quoted(indexSqlName(index.name)), QLatin1String(kRecords), keyColumns(def, index.fields)),
         path);
}

qint64 nowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// A file beside the table that SQLite would replay or merge before reading: present, not empty, and
// not zeroed at its start (a zeroed journal header means the transaction had finished).
bool pendingSideFile(const QString& file) {
    QFile side(file);
    if (!side.exists())
        return false;
    if (!side.open(QIODevice::ReadOnly))
        return true; // there, but unreadable: it cannot be shown to be harmless
    const QByteArray head = side.read(32);
    return head.size() > 0 && head.count('\0') != head.size();
}

void refuseInterrupted(const QString& path) {
    for (const char* suffix : {"-journal", "-wal"}) {
        if (pendingSideFile(path + QLatin1String(suffix)))
            throw EngineError(QStringLiteral("The copy %1 was interrupted while it was written (%2 is "
                                             "still beside it); make the copy again")
                                  .arg(path, QFileInfo(path).fileName() + QLatin1String(suffix)));
    }
}

// "file:" URI of a path that opens it read-only and immutable.
QString immutableUri(const QString& path) {
    return QStringLiteral("file:") + QString::fromLatin1(QUrl::toPercentEncoding(path, "/")) +
           QStringLiteral("?mode=ro&immutable=1");
}

} // namespace

int compareKeyText(const QString& a, const QString& b, const char* collation) {
    const QByteArray ua = a.toUtf8();
    const QByteArray ub = b.toUtf8();
    const auto compare = qstrcmp(collation, kOldCollation) == 0 ? &collateOld : &collate;
    return compare(nullptr, int(ua.size()), ua.constData(), int(ub.size()), ub.constData());
}

const char* textCollation(sqlite3* db, const QString& path) {
    Statement st(
        db,
        QStringLiteral("SELECT 1 FROM sqlite_schema WHERE type = 'index' AND sql LIKE '% COLLATE %1%'")
            .arg(QLatin1String(kOldCollation)),
        path);
    return st.step() ? kOldCollation : kCollation;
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
    sqlite3_busy_timeout(raw, 2000);
    registerCollation(raw);
}

void registerCollation(sqlite3* db) {
    sqlite3_create_collation_v2(db, kCollation, SQLITE_UTF8, nullptr, &collate, nullptr);
    sqlite3_create_collation_v2(db, kOldCollation, SQLITE_UTF8, nullptr, &collateOld, nullptr);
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
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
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

QString quoted(const QString& identifier) {
    QString inner = identifier;
    inner.replace(u'"', QStringLiteral("\"\""));
    return u'"' + inner + u'"';
}

QString declaredType(const FieldDef& field) {
    // Declared types chosen for their SQLite affinity: text stays text, numbers stay numbers.
    switch (field.type) {
    case FieldType::String:
        return QStringLiteral("TEXT");
    case FieldType::Float:
        return QStringLiteral("FLOAT");
    case FieldType::Boolean:
        return QStringLiteral("BOOLEAN");
    case FieldType::Memo:
        return QStringLiteral("MEMO_TEXT");
    case FieldType::Integer:
        return QStringLiteral("INTEGER");
    }
    return QString();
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

Transaction::Transaction(sqlite3* db, const QString& path) : m_db(db), m_path(path) {
    exec(db, QStringLiteral("BEGIN IMMEDIATE"), path);
}

Transaction::~Transaction() {
    if (m_open)
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
}

void Transaction::commit() {
    exec(m_db, QStringLiteral("COMMIT"), m_path);
    m_open = false;
}

void createSchema(sqlite3* db, const TableDef& def, const QString& path) {
    if (def.fields.isEmpty())
        throw EngineError(QStringLiteral("A table needs at least one field: %1").arg(path));
    QSet<QString> names;
    for (const FieldDef& field : def.fields) {
        if (field.name.isEmpty() || names.contains(field.name.toLower()))
            throw EngineError(QStringLiteral("Invalid field name '%1': %2").arg(field.name, path));
        names.insert(field.name.toLower());
    }
    auto checkKey = [&](const QStringList& keyFields, const QString& what) {
        for (const QString& name : keyFields) {
            if (def.fieldIndex(name) < 0)
                throw EngineError(QStringLiteral("Field not found: %1 in %2 (%3)").arg(name, what, path));
        }
    };
    checkKey(def.primaryKey, QStringLiteral("the primary key"));
    for (const IndexDef& index : def.indexes) {
        if (index.name.isEmpty() || index.fields.isEmpty())
            throw EngineError(QStringLiteral("Invalid index '%1': %2").arg(index.name, path));
        checkKey(index.fields, index.name);
    }

    // The journal is a rollback journal: a foreign copy must be readable without a -shm file.
    exec(db, QStringLiteral("PRAGMA journal_mode=DELETE"), path);
    Transaction tx(db, path);
    exec(db,
         QStringLiteral("CREATE TABLE kovalt_meta(key TEXT PRIMARY KEY, value TEXT NOT NULL);"
                        "CREATE TABLE kovalt_fields(position INTEGER PRIMARY KEY, name TEXT NOT NULL,"
                        " type TEXT NOT NULL, size INTEGER NOT NULL);"
                        "CREATE TABLE kovalt_keys(index_name TEXT NOT NULL, position INTEGER NOT NULL,"
                        " field TEXT NOT NULL, PRIMARY KEY(index_name, position));"),
         path);
    {
        Statement meta(db, QStringLiteral("INSERT INTO kovalt_meta(key, value) VALUES(?, ?)"), path);
        meta.bind(1, QStringLiteral("format")).bind(2, QString::fromLatin1(kFormat)).step();
        meta.reset();
        meta.bind(1, QStringLiteral("version")).bind(2, QString::fromLatin1(kVersion)).step();
        meta.reset();
        meta.bind(1, QStringLiteral("records")).bind(2, QStringLiteral("0")).step();
    }
    QStringList columns;
    {
        Statement field(db, QStringLiteral("INSERT INTO kovalt_fields VALUES(?, ?, ?, ?)"), path);
        for (int i = 0; i < def.fields.size(); ++i) {
            const FieldDef& f = def.fields[i];
            field.bind(1, i).bind(2, f.name).bind(3, typeName(f.type)).bind(4, f.size).step();
            field.reset();
            columns << quoted(f.name) + u' ' + declaredType(f);
        }
    }
    exec(db, QStringLiteral("CREATE TABLE %1(%2)").arg(QLatin1String(kRecords), columns.join(u',')), path);

    if (!def.primaryKey.isEmpty()) {
        describeKey(db, def, QString(), def.primaryKey, path);
        exec(db,
             QStringLiteral("CREATE UNIQUE INDEX %1 ON %2(%3)")
                 .arg(quoted(indexSqlName(QString())), QLatin1String(kRecords),
                      keyColumns(def, def.primaryKey)),
             path);
    }
    for (const IndexDef& index : def.indexes)
        createIndex(db, def, index, path);
    tx.commit();
}

void replaceIndexes(sqlite3* db, const TableDef& def, const QList<IndexDef>& indexes, const QString& path) {
    for (const IndexDef& index : indexes) {
        if (index.name.isEmpty() || index.fields.isEmpty())
            throw EngineError(QStringLiteral("Invalid index '%1': %2").arg(index.name, path));
        for (const QString& name : index.fields) {
            if (def.fieldIndex(name) < 0)
                throw EngineError(
                    QStringLiteral("Field not found: %1 in %2 (%3)").arg(name, index.name, path));
        }
    }
    Transaction tx(db, path);
    // The key's own index too, so a file made in the old text order is ordered in the current one.
    if (!def.primaryKey.isEmpty()) {
        exec(db, QStringLiteral("DROP INDEX IF EXISTS %1").arg(quoted(indexSqlName(QString()))), path);
        exec(db,
             QStringLiteral("CREATE UNIQUE INDEX %1 ON %2(%3)")
                 .arg(quoted(indexSqlName(QString())), QLatin1String(kRecords),
                      keyColumns(def, def.primaryKey)),
             path);
    }
    for (const IndexDef& index : def.indexes)
        exec(db, QStringLiteral("DROP INDEX IF EXISTS %1").arg(quoted(indexSqlName(index.name))), path);
    exec(db, QStringLiteral("DELETE FROM kovalt_keys WHERE index_name <> ''"), path);
    for (const IndexDef& index : indexes)
        createIndex(db, def, index, path);
    tx.commit();
}

namespace {

// One row of sqlite_schema: type, name, table and the SQL text SQLite keeps for the object.
using SchemaObject = QStringList;

QList<SchemaObject> schemaObjects(sqlite3* db, const QString& path) {
    Statement st(
        db, QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_schema ORDER BY type, name"), path);
    QList<SchemaObject> objects;
    while (st.step())
        objects << SchemaObject{st.column(0).toString(), st.column(1).toString(), st.column(2).toString(),
                                st.column(3).toString()};
    return objects;
}

// What createSchema writes for `def`, made in memory and read back the way a file is read.
QList<SchemaObject> expectedObjects(const TableDef& def, const QString& path) {
    sqlite3* raw = nullptr;
    sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                    nullptr);
    Connection memory(raw);
    if (!raw)
        throw EngineError(QStringLiteral("Cannot check table: %1 (out of memory)").arg(path));
    harden(raw);
    try {
        createSchema(raw, def, path);
    } catch (const EngineError& e) {
        notOurs(path, e.message());
    }
    return schemaObjects(raw, path);
}

bool isMetadata(const SchemaObject& object) {
    return object[2].startsWith(QLatin1String("kovalt_"));
}

} // namespace

TableDef readSchema(sqlite3* db, const QString& path, bool exact) {
    if (exact) {
        // The metadata tables are read below: their own SQL must be ours before a row of them is.
        QList<SchemaObject> expected =
            expectedObjects(TableDef{{FieldDef{QStringLiteral("x")}}, {}, {}}, path);
        QList<SchemaObject> found = schemaObjects(db, path);
        expected.removeIf([](const SchemaObject& o) { return !isMetadata(o); });
        found.removeIf([](const SchemaObject& o) { return !isMetadata(o); });
        if (found != expected)
            notOurs(path, QStringLiteral("metadata tables differ from the engine's"));
    }
    const QSet<QString> expectedTables{QStringLiteral("kovalt_meta"), QStringLiteral("kovalt_fields"),
                                       QStringLiteral("kovalt_keys"), QString::fromLatin1(kRecords)};
    QSet<QString> tables;
    {
        Statement schema(db, QStringLiteral("SELECT type, name, tbl_name FROM sqlite_schema"), path);
        while (schema.step()) {
            const QString type = schema.column(0).toString();
            const QString name = schema.column(1).toString();
            if (type == QLatin1String("table")) {
                if (!expectedTables.contains(name))
                    notOurs(path, QStringLiteral("unexpected table %1").arg(name));
                tables.insert(name);
            } else if (type != QLatin1String("index")) {
                notOurs(path, QStringLiteral("unexpected %1 %2").arg(type, name));
            }
        }
    }
    if (tables != expectedTables)
        notOurs(path, QStringLiteral("metadata missing"));

    {
        Statement meta(db, QStringLiteral("SELECT key, value FROM kovalt_meta"), path);
        QString format, version;
        while (meta.step()) {
            if (meta.column(0).toString() == QLatin1String("format"))
                format = meta.column(1).toString();
            else if (meta.column(0).toString() == QLatin1String("version"))
                version = meta.column(1).toString();
        }
        if (format != QLatin1String(kFormat))
            notOurs(path, QStringLiteral("no format marker"));
        if (version != QLatin1String(kVersion))
            notOurs(path, QStringLiteral("unknown version %1").arg(version));
    }

    TableDef def;
    {
        Statement fields(
            db, QStringLiteral("SELECT position, name, type, size FROM kovalt_fields ORDER BY position"),
            path);
        QSet<QString> names;
        while (fields.step()) {
            FieldDef f;
            const QVariant position = fields.column(0);
            f.name = fields.column(1).toString();
            const QVariant size = fields.column(3);
            if (position.toLongLong() != def.fields.size() || f.name.isEmpty() ||
                names.contains(f.name.toLower()) || !typeFromName(fields.column(2).toString(), &f.type) ||
                size.typeId() != QMetaType::LongLong || size.toLongLong() < 0 || size.toLongLong() > 1000000)
                notOurs(path, QStringLiteral("invalid field list"));
            f.size = int(size.toLongLong());
            names.insert(f.name.toLower());
            def.fields << f;
        }
    }
    if (def.fields.isEmpty())
        notOurs(path, QStringLiteral("no fields"));

    {
        // The record columns must be exactly the described fields, in order, with their types.
        Statement info(
            db, QStringLiteral("SELECT name, type FROM pragma_table_info('%1')").arg(QLatin1String(kRecords)),
            path);
        int i = 0;
        while (info.step()) {
            if (i >= def.fields.size() || info.column(0).toString() != def.fields[i].name ||
                info.column(1).toString() != declaredType(def.fields[i]))
                notOurs(path, QStringLiteral("record columns disagree with the field list"));
            ++i;
        }
        if (i != def.fields.size())
            notOurs(path, QStringLiteral("record columns disagree with the field list"));
    }

    {
        Statement keys(db, QStringLiteral("SELECT index_name, field FROM kovalt_keys ORDER BY rowid"), path);
        while (keys.step()) {
            const QString indexName = keys.column(0).toString();
            const QString field = keys.column(1).toString();
            if (def.fieldIndex(field) < 0)
                notOurs(path, QStringLiteral("index %1 names an unknown field").arg(indexName));
            if (indexName.isEmpty()) {
                def.primaryKey << field;
                continue;
            }
            if (def.indexes.isEmpty() || def.indexes.last().name != indexName)
                def.indexes << IndexDef{indexName, {}};
            def.indexes.last().fields << field;
        }
    }
    if (exact) {
        // A copy made before orders its key and indexes in the old text order: as the engine made it.
        const QList<SchemaObject> found = schemaObjects(db, path);
        QList<SchemaObject> expected = expectedObjects(def, path);
        if (found != expected) {
            for (SchemaObject& object : expected)
                object[3].replace(QStringLiteral(" COLLATE %1").arg(QLatin1String(kCollation)),
                                  QStringLiteral(" COLLATE %1").arg(QLatin1String(kOldCollation)));
            if (found != expected)
                notOurs(path, QStringLiteral("tables or indexes differ from the ones the engine makes"));
        }
    }
    return def;
}

qint64 storedCount(sqlite3* db, const QString& path) {
    Statement st(db, QStringLiteral("SELECT value FROM kovalt_meta WHERE key = 'records'"), path);
    if (!st.step())
        return -1;
    bool ok = false;
    const qint64 n = st.column(0).toString().toLongLong(&ok);
    return ok && n >= 0 ? n : -1;
}

void adjustCount(sqlite3* db, qint64 delta, const QString& path) {
    Statement st(db,
                 QStringLiteral("UPDATE kovalt_meta SET value = CAST(CAST(value AS INTEGER) + ? AS TEXT) "
                                "WHERE key = 'records'"),
                 path);
    st.bind(1, delta);
    st.step();
}

void recount(sqlite3* db, const QString& path) {
    exec(db,
         QStringLiteral("INSERT OR REPLACE INTO kovalt_meta(key, value) "
                        "SELECT 'records', CAST(COUNT(*) AS TEXT) FROM %1")
             .arg(QLatin1String(kRecords)),
         path);
}

void integrityCheck(sqlite3* db, const QString& path) {
    Statement check(db, QStringLiteral("PRAGMA integrity_check"), path);
    QStringList problems;
    while (check.step())
        problems << check.column(0).toString();
    if (problems != QStringList{QStringLiteral("ok")})
        throw EngineError(
            QStringLiteral("Table is damaged: %1 (%2)").arg(path, problems.join(QStringLiteral("; "))));
    const qint64 stored = storedCount(db, path);
    Statement count(db, QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(kRecords)), path);
    if (stored >= 0 && count.step() && count.column(0).toLongLong() != stored)
        throw EngineError(QStringLiteral("Table is damaged: %1 (record count %2, %3 stored)")
                              .arg(path)
                              .arg(count.column(0).toLongLong())
                              .arg(stored));
}

// A writer killed just after it made its journal leaves one with an empty header: not hot, so
// nothing to roll back, but SQLite leaves the file there. Switching the journal mode away from
// PERSIST deletes the journal under a reserved lock, so one that a live writer holds is never
// touched (the lock is refused and the file stays).
void removeStaleJournal(sqlite3* db, const QString& path) {
    if (!QFileInfo::exists(path + QStringLiteral("-journal")))
        return;
    try {
        Statement(db, QStringLiteral("PRAGMA journal_mode=PERSIST"), path).step();
        Statement(db, QStringLiteral("PRAGMA journal_mode=DELETE"), path).step();
    } catch (const EngineError&) {
        // Busy: a live writer owns the journal. Only a tidy-up, so the check's answer stands.
    }
}

} // namespace db::sql
