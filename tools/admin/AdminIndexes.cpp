// kovalt-admin reindex: the catalogue's named indexes rebuilt to the current definition.

#include "AdminIndexes.h"

#include "platform/EngineConfig.h"
#include "platform/Error.h"
#include "platform/db/Table.h"
#include "store/CatalogueTables.h"

namespace admin {

int reindex(QTextStream& out) {
    const QString folder = EngineConfig::load().aliasFolder(store::kAlias);
    if (folder.isEmpty())
        throw KovaltError(QStringLiteral("Alias not configured: %1").arg(store::kAlias));
    const QString catalogue = folder + u'/' + store::kCatalogueFile;
    const QList<db::IndexDef> wanted = store::catalogueIndexes();
    if (db::Table::check(catalogue).indexes == wanted) {
        out << catalogue << ": indexes up to date\n";
        return 0;
    }
    // One transaction: a failure leaves the former indexes, with which the program works as well.
    db::Table::rebuildIndexes(catalogue, wanted);
    out << catalogue << ": indexes rebuilt\n";
    for (const db::IndexDef& index : wanted)
        out << "    " << index.name << " (" << index.fields.join(u',') << ")\n";
    return 0;
}

} // namespace admin
