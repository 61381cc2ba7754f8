// Backup and restore of the catalogue on the command line, through the same copy and merge as the
// record editor's buttons.

#include "AdminBackup.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>

#include "platform/EngineConfig.h"
#include "platform/WinPath.h"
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
    if (!folder.isEmpty())
        return QFileInfo(folder).absoluteFilePath();
    try {
        return winpath::resolve(store::kFloppyFolder, QString(), EngineConfig::load());
    } catch (const KovaltError&) {
        return store::kFloppyFolder;
    }
}

// Why a backup into `folder` failed, in the system's words where the system has them.
QString backupFailure(const db::EngineError& error, const QString& folder) {
    if (error.kind() == db::EngineError::Kind::DiskFull)
        return QString::fromLocal8Bit(std::strerror(ENOSPC));
    const QFileInfo info(folder);
    if (!info.exists())
        return QString::fromLocal8Bit(std::strerror(ENOENT));
    if (!info.isDir())
        return QString::fromLocal8Bit(std::strerror(ENOTDIR));
    if (::access(QFile::encodeName(folder).constData(), W_OK) != 0)
        return QString::fromLocal8Bit(std::strerror(errno)); // "Permission denied", "Read-only file system"
    return error.message();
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
        count = store::backupCatalogue(catalogue, location(folder));
    } catch (const db::EngineError& e) {
        throw KovaltError(QStringLiteral("Cannot back up to %1: %2").arg(shown, backupFailure(e, shown)));
    }
    out << "backed up " << count << " records to " << shown << '\n';
    return 0;
}

int restore(const QString& folder, QTextStream& out) {
    db::Table catalogue;
    nameCatalogue(catalogue);
    const int count = store::restoreCatalogue(catalogue, location(folder));
    out << "restored " << count << " records from " << shownFolder(folder) << '\n';
    return 0;
}

} // namespace admin
