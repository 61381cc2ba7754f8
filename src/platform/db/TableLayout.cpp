// The layout of a table file: the records table, its indexes and the metadata that describes them
// (format, fields, keys, record count), written for a new file, rebuilt for new index forms, and read
// back and checked, exactly for files from elsewhere (see TableLayout.h).

#include "platform/db/TableLayout.h"

#include <sqlite3.h>

#include <QSet>

#include "platform/db/TextOrder.h"

namespace db::sql {

namespace {

// Turns a TableDef into SQLite tables, indexes and metadata rows, and turns those back into a
// TableDef. createSchema and replaceIndexes check the definition first, then write in one
// transaction through createIndex and describeKey, so an index and its metadata rows come from the
// same names. readSchema rebuilds the definition from the metadata and holds it against the real
// columns; in exact mode it also runs createSchema in memory and compares the SQL text. The SQL
// wording is therefore part of the file format: after a change to it, files written earlier no
// longer match exactly. The stored record count is a separate metadata row with its own functions.
constexpr char kFormat[] = "kovalt-table";
constexpr char kVersion[] = "1";

// Each field type's name in the metadata and its declared column type, chosen for its SQLite
// affinity: text stays text, numbers stay numbers.
struct TypeNames {
    FieldType type;
    const char* name;
    const char* declared;
};
// Both strings end up in files: the name in kovalt_fields, the declared type in the records
// table's SQL. readSchema compares them letter for letter, so changing one makes existing files
// unreadable. SQLite derives affinity from parts of the declared word: MEMO_TEXT contains TEXT and
// gets text affinity, FLOAT gets real, BOOLEAN falls through to numeric.
constexpr TypeNames kTypeNames[] = {
    {FieldType::String, "string", "TEXT"},      {FieldType::Float, "float", "FLOAT"},
    {FieldType::Boolean, "boolean", "BOOLEAN"}, {FieldType::Memo, "memo", "MEMO_TEXT"},
    {FieldType::Integer, "integer", "INTEGER"},
};

const TypeNames* namesOf(FieldType type) {
    for (const TypeNames& names : kTypeNames) {
        if (names.type == type)
            return &names;
    }
    // A type without a row in kTypeNames gives null, which typeName and declaredType turn into an
    // empty string.
    return nullptr;
}

QString typeName(FieldType type) {
    const TypeNames* names = namesOf(type);
    return names ? QString::fromLatin1(names->name) : QString();
}

// The match is case-sensitive, and `*type` is left as it was when the name is unknown.
bool typeFromName(const QString& name, FieldType* type) {
    for (const TypeNames& names : kTypeNames) {
        if (name == QLatin1String(names.name)) {
            *type = names.type;
            return true;
        }
    }
    return false;
}

// The prefix keeps named indexes apart from the primary key's: an index called "key" becomes
// "ix_key" and cannot collide with "key".
QString indexSqlName(const QString& indexName) {
    return indexName.isEmpty() ? QStringLiteral("key") : QStringLiteral("ix_") + indexName;
}

// The key fields of an index as SQL columns, texts in the key collation.
QString keyColumns(const TableDef& def, const QStringList& keyFields) {
    QStringList parts;
    for (const QString& name : keyFields) {
        // The result of fieldIndex is used unchecked, so names must have been verified before;
        // createSchema and replaceIndexes do this before they write anything.
        parts << keyColumn(def.fields[def.fieldIndex(name)], kCollation);
    }
    return parts.join(u',');
}

// Records an index's key fields in the metadata (an empty name is the primary key).
void describeKey(sqlite3* db, const TableDef& def, const QString& indexName, const QStringList& keyFields,
                 const QString& path) {
    Statement key(db, QStringLiteral("INSERT INTO kovalt_keys VALUES(?, ?, ?)"), path);
    for (int i = 0; i < keyFields.size(); ++i) {
        // Positions count from 0 within one index, and an index's rows are inserted one after
        // another; readSchema relies on that insertion order. The name written is the one in the
        // field list, not the caller's spelling.
        key.bind(1, indexName).bind(2, i).bind(3, def.fields[def.fieldIndex(keyFields[i])].name).step();
        key.reset();
    }
}

// The primary key's own index (unique), in the current text order.
void createKeyIndex(sqlite3* db, const TableDef& def, const QString& path) {
    // SQLite treats nulls as distinct in a unique index, so records with a null in a key field do
    // not clash with each other.
    exec(db,
         QStringLiteral("CREATE UNIQUE INDEX %1 ON %2(%3)")
             .arg(quoted(indexSqlName(QString())), QLatin1String(kRecords), keyColumns(def, def.primaryKey)),
         path);
}

// The metadata rows are written even when no b-tree is made, so the index still appears in the
// definition read back. The comparison includes field order: with the key (A, B), an index on (A,
// B) stops after describeKey, while one on (B, A) gets its own b-tree.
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

} // namespace

// SQLite uses an index for a text comparison or sort only when the collations agree, so queries on
// the key have to name the same collation as the index.
QString keyColumn(const FieldDef& field, const char* collation) {
    return isText(field.type) ? quoted(field.name) + QStringLiteral(" COLLATE ") + QLatin1String(collation)
                              : quoted(field.name);
}

QString declaredType(const FieldDef& field) {
    const TypeNames* names = namesOf(field.type);
    return names ? QString::fromLatin1(names->declared) : QString();
}

// All checks on fields and keys come before the first statement, so an invalid definition leaves
// the database untouched. expectedObjects also runs this on an in-memory database to learn what a
// file should contain.
void createSchema(sqlite3* db, const TableDef& def, const QString& path) {
    if (def.fields.isEmpty())
        throw EngineError(QStringLiteral("A table needs at least one field: %1").arg(path));
    QSet<QString> names;
    for (const FieldDef& field : def.fields) {
        // SQLite column names ignore case, so "Title" and "TITLE" would be the same column; the
        // set holds lower-case names to catch this early with a clear message.
        if (field.name.isEmpty() || names.contains(field.name.toLower()))
            throw EngineError(QStringLiteral("Invalid field name '%1': %2").arg(field.name, path));
        names.insert(field.name.toLower());
    }
    // Later steps index def.fields with the result of fieldIndex, so an unknown name has to stop
    // here. An empty list passes, which is how a table without a primary key gets through.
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
    // Begun after the journal mode is set, because SQLite cannot leave WAL mode inside a
    // transaction.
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
        // The row must exist from the start: adjustCount is a plain UPDATE and would change
        // nothing without it, and storedCount would answer -1 instead of 0.
        meta.bind(1, QStringLiteral("records")).bind(2, QStringLiteral("0")).step();
    }
    QStringList columns;
    {
        Statement field(db, QStringLiteral("INSERT INTO kovalt_fields VALUES(?, ?, ?, ?)"), path);
        for (int i = 0; i < def.fields.size(); ++i) {
            const FieldDef& f = def.fields[i];
            // The position is the field's index from 0; readSchema refuses a list with a gap or
            // another starting point.
            field.bind(1, i).bind(2, f.name).bind(3, typeName(f.type)).bind(4, f.size).step();
            field.reset();
            columns << quoted(f.name) + u' ' + declaredType(f);
        }
    }
    exec(db, QStringLiteral("CREATE TABLE %1(%2)").arg(QLatin1String(kRecords), columns.join(u',')), path);

    if (!def.primaryKey.isEmpty()) {
        // The primary key's rows go in before those of the named indexes, which follow in the
        // order of def.indexes; reading by rowid gives the same order back.
        describeKey(db, def, QString(), def.primaryKey, path);
        createKeyIndex(db, def, path);
    }
    for (const IndexDef& index : def.indexes)
        createIndex(db, def, index, path);
    tx.commit();
}

// `def` describes the file as it stands, and its indexes are the ones dropped; `indexes` are the
// ones to create. Names are checked before the transaction begins. Two new indexes with the same
// name would collide on the primary key of kovalt_keys (index_name, position).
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
        createKeyIndex(db, def, path);
    }
    // IF EXISTS is needed because an index on exactly the key fields has metadata rows but no
    // b-tree of its own to drop.
    for (const IndexDef& index : def.indexes)
        exec(db, QStringLiteral("DROP INDEX IF EXISTS %1").arg(quoted(indexSqlName(index.name))), path);
    // Rows with an empty index name describe the primary key, which stays; the others must go
    // before createIndex inserts the new ones, or a reused name would violate the table's key.
    exec(db, QStringLiteral("DELETE FROM kovalt_keys WHERE index_name <> ''"), path);
    for (const IndexDef& index : indexes)
        createIndex(db, def, index, path);
    tx.commit();
}

namespace {

// One row of sqlite_schema: type, name, table and the SQL text SQLite keeps for the object.
using SchemaObject = QStringList;

// Sorting by type and name makes two lists comparable whatever order the objects were created in.
// Automatic indexes have no SQL text, so their last entry is empty on both sides.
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
    // sqlite3_open_v2 leaves the handle null when it cannot allocate one, which is the case tested
    // next.
    Connection memory(raw);
    if (!raw)
        throw EngineError(QStringLiteral("Cannot check table: %1 (out of memory)").arg(path));
    harden(raw);
    try {
        createSchema(raw, def, path);
    } catch (const EngineError& e) {
        // The definition came from the file being read, so an error createSchema raises about it
        // is reported as a fault of that file.
        notOurs(path, e.message());
    }
    return schemaObjects(raw, path);
}

// Judged by the table an object belongs to, not by its own name, so the automatic indexes of the
// metadata tables, named sqlite_autoindex_..., are compared too.
bool isMetadata(const SchemaObject& object) {
    return object[2].startsWith(QLatin1String("kovalt_"));
}

} // namespace

// The checks build on each other: first the set of tables, then format and version, then the
// fields, then the record columns against those fields, and last the keys, whose names are looked
// up in the fields. Moving a step up would make it use data not yet verified.
TableDef readSchema(sqlite3* db, const QString& path, bool exact) {
    // The field "x" is a placeholder, since createSchema refuses a table without fields; the SQL
    // of the metadata tables is the same whatever the fields are.
    if (exact) {
        // The metadata tables are read below: their own SQL must be ours before a row of them is.
        QList<SchemaObject> expected =
            expectedObjects(TableDef{{FieldDef{QStringLiteral("x")}}, {}, {}}, path);
        QList<SchemaObject> found = schemaObjects(db, path);
        // The records table and its indexes depend on fields not read yet, so they are left out on
        // both sides here and compared at the end.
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
            // Views and triggers are neither type and are refused. Tables SQLite adds itself count
            // as unexpected as well: running ANALYZE on a file creates sqlite_stat1, and the file
            // would then be refused here.
            if (type == QLatin1String("table")) {
                if (!expectedTables.contains(name))
                    notOurs(path, QStringLiteral("unexpected table %1").arg(name));
                tables.insert(name);
            } else if (type != QLatin1String("index")) {
                notOurs(path, QStringLiteral("unexpected %1 %2").arg(type, name));
            }
        }
    }
    // Extra tables were refused in the loop, so a difference here means that one of the four is
    // missing.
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
        // A missing row leaves its string empty, which fails these comparisons too. The format
        // comes first, so a file without the marker is not reported as having an unknown version.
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
            // The position must equal the number of fields read so far: 0, 1, 2 passes, while 0, 2
            // fails at the second row. The size's type is tested because SQLite can store text in
            // an INTEGER column, and its upper limit keeps the cast to int below lossless.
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
            // The bound is tested first, so a surplus column is refused before def.fields[i] is
            // touched.
            if (i >= def.fields.size() || info.column(0).toString() != def.fields[i].name ||
                info.column(1).toString() != declaredType(def.fields[i]))
                notOurs(path, QStringLiteral("record columns disagree with the field list"));
            ++i;
        }
        // Catches the opposite case, fewer columns than described fields, which the loop cannot
        // notice.
        if (i != def.fields.size())
            notOurs(path, QStringLiteral("record columns disagree with the field list"));
    }

    {
        // Insertion order restores both the order of the indexes and the order of fields within
        // each, because describeKey writes an index's rows together.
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
            // A change of name starts the next index. Rows ("", K), (a, X), (a, Y), (b, X) give
            // the primary key K, index a on X, Y and index b on X.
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
            // The collation is swapped in all the expected SQL at once, so a file matches when its
            // text keys are all in the current order or all in the old one; a mixture is refused.
            for (SchemaObject& object : expected)
                object[3].replace(QStringLiteral(" COLLATE %1").arg(QLatin1String(kCollation)),
                                  QStringLiteral(" COLLATE %1").arg(QLatin1String(kOldCollation)));
            if (found != expected)
                notOurs(path, QStringLiteral("tables or indexes differ from the ones the engine makes"));
        }
    }
    return def;
}

// Gives -1 when the row is missing, is not a whole number or is negative: "12" gives 12, while
// "12x" and "-3" give -1.
qint64 storedCount(sqlite3* db, const QString& path) {
    Statement st(db, QStringLiteral("SELECT value FROM kovalt_meta WHERE key = 'records'"), path);
    if (!st.step())
        return -1;
    bool ok = false;
    const qint64 n = st.column(0).toString().toLongLong(&ok);
    return ok && n >= 0 ? n : -1;
}

// The value is kept as text, so it is cast to a number for the sum and back again: "10" with a
// delta of -3 becomes "7". Without a stored row nothing is updated, and storedCount keeps
// answering -1.
void adjustCount(sqlite3* db, qint64 delta, const QString& path) {
    Statement st(db,
                 QStringLiteral("UPDATE kovalt_meta SET value = CAST(CAST(value AS INTEGER) + ? AS TEXT) "
                                "WHERE key = 'records'"),
                 path);
    st.bind(1, delta);
    st.step();
}

// REPLACE works through the primary key on `key`, so this corrects an existing count and also adds
// the row to a file that has none.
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
    // SQLite answers with the single row "ok" or with one row per problem, so anything but that
    // one-entry list is damage; the message joins all the rows.
    if (problems != QStringList{QStringLiteral("ok")})
        throw EngineError(
            QStringLiteral("Table is damaged: %1 (%2)").arg(path, problems.join(QStringLiteral("; "))));
    const qint64 stored = storedCount(db, path);
    Statement count(db, QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(kRecords)), path);
    // The stored count is tested first, so a file that keeps none skips the comparison and the
    // COUNT(*) is not run.
    if (stored >= 0 && count.step() && count.column(0).toLongLong() != stored)
        throw EngineError(QStringLiteral("Table is damaged: %1 (record count %2, %3 stored)")
                              .arg(path)
                              .arg(count.column(0).toLongLong())
                              .arg(stored));
}

} // namespace db::sql
