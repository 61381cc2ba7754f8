// kovalt-admin upgrade: the catalogue's Videoformat widened in place.

#include "AdminUpgrade.h"

#include "platform/EngineConfig.h"
#include "platform/Error.h"
#include "platform/db/TableLayout.h"
#include "store/CatalogueTables.h"

namespace admin {

namespace {

// The size of Videoformat in `def`, or -1 when it has no such string field.
int videoformatSize(const db::TableDef& def) {
    const int i = def.fieldIndex(store::field::Videoformat);
    // The index is tested first, since a negative one must not reach def.fields; callers take the
    // -1 as "not applicable", as no real size is negative.
    if (i < 0 || def.fields[i].type != db::FieldType::String)
        return -1;
    return def.fields[i].size;
}

} // namespace

QString oldWidthNotice(const QString& file, const db::TableDef& def, bool catalogue) {
    const int size = videoformatSize(def);
    // A table without the field gives -1 and one at or above today's size passes the second test,
    // so both yield an empty notice.
    if (size < 0 || size >= store::kVideoformatSize)
        return {};
    // The inner string fills its own %1 with the new size before it becomes the outer %3.
    return QStringLiteral("%1: old width: Videoformat string(%2) cuts frame sizes such as 1920x1080; %3")
        .arg(file)
        .arg(size)
        .arg(catalogue ? QStringLiteral("`kovalt-admin upgrade` widens it to string(%1)")
                             .arg(store::kVideoformatSize)
                       : QStringLiteral("a new backup writes it at string(%1)").arg(store::kVideoformatSize));
}

int upgrade(QTextStream& out) {
    const QString folder = EngineConfig::load().aliasFolder(store::kAlias);
    if (folder.isEmpty())
        throw KovaltError(QStringLiteral("Alias not configured: %1").arg(store::kAlias));
    const QString file = folder + u'/' + store::kCatalogueFile;
    db::sql::Connection conn = db::sql::open(file, db::sql::OpenMode::ReadWrite);
    const db::TableDef before = db::sql::readSchema(conn.get(), file);
    const int size = videoformatSize(before);
    if (size < 0)
        throw KovaltError(QStringLiteral("Not a catalogue table: %1 (no Videoformat field)").arg(file));
    // A second run ends here before a transaction is opened, and a wider field is never narrowed.
    if (size >= store::kVideoformatSize) {
        out << file << ": Videoformat is string(" << size << "), nothing to upgrade\n";
        return 0;
    }
    // Field sizes live in the table's field list; the records keep their values as they are.
    db::sql::Transaction tx(conn.get(), file);
    db::sql::Statement widen(conn.get(), QStringLiteral("UPDATE kovalt_fields SET size = ? WHERE name = ?"),
                             file);
    // The earlier size check rules out an index of -1 here; the name bound is the one the table
    // itself gave.
    widen.bind(1, store::kVideoformatSize)
        .bind(2, before.fields[before.fieldIndex(store::field::Videoformat)].name);
    widen.step();
    // An UPDATE that matches no row is no error in SQL, so the schema is read again on the same
    // connection, which sees the change before it is committed.
    const db::TableDef after = db::sql::readSchema(conn.get(), file);
    if (videoformatSize(after) != store::kVideoformatSize)
        throw KovaltError(QStringLiteral("Cannot widen Videoformat: %1").arg(file));
    // Counted before the commit, so an exception here also leaves the commit unreached.
    const qint64 records = db::sql::storedCount(conn.get(), file);
    tx.commit();
    out << file << ": Videoformat string(" << size << ") -> string(" << store::kVideoformatSize << "), "
        << records << " records kept\n";
    return 0;
}

} // namespace admin
