// kovalt-admin reindex: the catalogue's named indexes rebuilt to the current definition, and the keyed
// tables (catalogue and exchange table) brought to the current text order.

#include "AdminIndexes.h"
#include "ProgressLine.h"

#include <QFileInfo>

#include "platform/EngineConfig.h"
#include "platform/Error.h"
#include "platform/db/Sqlite.h"
#include "platform/db/TextOrder.h"
#include "platform/db/Table.h"
#include "store/CatalogueTables.h"

namespace admin {

namespace {

bool oldTextOrder(const QString& file) {
    db::sql::Connection conn = db::sql::open(file, db::sql::OpenMode::ReadOnly);
    return qstrcmp(db::sql::textCollation(conn.get(), file), db::sql::kOldCollation) == 0;
}

} // namespace

QString oldOrderNotice(const QString& file) {
    if (!oldTextOrder(file))
        return {};
    return QStringLiteral("%1: old order: titles with accented letters sort after Z; "
                          "`kovalt-admin reindex` sorts them beside their base letters")
        .arg(file);
}

int reindex(QTextStream& out) {
    const QString folder = EngineConfig::load().aliasFolder(store::kAlias);
    if (folder.isEmpty())
        throw KovaltError(QStringLiteral("Alias not configured: %1").arg(store::kAlias));
    const QString catalogue = folder + u'/' + store::kCatalogueFile;
    const QList<db::IndexDef> wanted = store::catalogueIndexes();
    if (db::Table::check(catalogue).indexes == wanted && !oldTextOrder(catalogue)) {
        out << catalogue << ": indexes up to date\n";
    } else {
        // One transaction: a failure leaves the former indexes, with which the program works as well.
        {
            ProgressLine progress(QStringLiteral("reindex"));
            db::Table::rebuildIndexes(catalogue, wanted);
        }
        out << catalogue << ": indexes rebuilt\n";
        for (const db::IndexDef& index : wanted)
            out << "    " << index.name << " (" << index.fields.join(u',') << ")\n";
    }
    // The exchange table has only its key, whose order the wanted list prints in.
    const QString exchange = folder + u'/' + store::kExchangeFile;
    if (QFileInfo::exists(exchange) && oldTextOrder(exchange)) {
        db::Table::rebuildIndexes(exchange, {});
        out << exchange << ": key rebuilt in the current order\n";
    }
    return 0;
}

} // namespace admin
