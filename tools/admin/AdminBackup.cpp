// Backup and restore of the catalogue on the command line, through the same copy and merge as the
// record editor's buttons.

#include "AdminBackup.h"
#include "ProgressLine.h"

#include <QFileInfo>

#include "platform/db/EngineError.h"
#include "platform/db/Table.h"
#include "store/CatalogueTables.h"
#include "store/FloppyCopy.h"

namespace admin {

namespace {

// A folder given on the command line is a path of this system; none means drive A.
QString location(const QString& folder) {
    return folder.isEmpty() ? store::kFloppyFolder : QFileInfo(folder).absoluteFilePath();
}

// The folder as the user knows it: drive A is named by the folder the configuration maps it to.
QString shownFolder(const QString& folder) {
    return folder.isEmpty() ? store::floppyFolderPath(store::kFloppyFolder) : QFileInfo(folder).absoluteFilePath();
}

void nameCatalogue(db::Table& table) {
    table.setDatabaseName(store::kAlias);
    table.setTableName(store::kCatalogueFile);
}

} // namespace

int backup(const QString& folder, QTextStream& out) {
    db::Table catalogue;
    nameCatalogue(catalogue);
    const QString shown = shownFolder(folder);
    int count = 0;
    try {
        // The copy is made inside SQLite in one step: the line shows the time it has taken so far.
        ProgressLine progress(QStringLiteral("backup"));
        count = store::backupCatalogue(catalogue, location(folder));
    } catch (const db::EngineError& e) {
        throw KovaltError(store::backupFailureText(e, shown));
    }
    out << "backed up " << count << " records to " << shown << '\n';
    return 0;
}

int restore(const QString& folder, QTextStream& out) {
    db::Table catalogue;
    nameCatalogue(catalogue);
    const int count = [&] {
        ProgressLine progress(QStringLiteral("restore"));
        return store::restoreCatalogue(catalogue, location(folder));
    }();
    out << "restored " << count << " records from " << shownFolder(folder) << '\n';
    return 0;
}

} // namespace admin
