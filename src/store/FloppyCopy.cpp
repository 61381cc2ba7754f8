// Backup to and restore from the floppy copy, through the engine's batch moves.

#include "store/FloppyCopy.h"

#include <QFileInfo>

#include <cerrno>
#include <cstring>

#include "platform/FolderAccess.h"
#include "platform/WinPath.h"
#include "platform/db/BatchMove.h"
#include "platform/db/ScratchFiles.h"
#include "platform/db/Table.h"
#include "store/CatalogueTables.h"

namespace store {

namespace {

// A copy made by another program, or damaged into another shape, must not be merged field by field
// into the wrong fields: the names and types must be the catalogue's, in its order. Sizes may differ
// (an older copy with a narrower field); values are cut to the catalogue's sizes on the way in.
void requireCatalogueFields(const db::Table& floppy, const db::Table& catalogue) {
    const QList<db::FieldDef> theirs = floppy.fields();
    const QList<db::FieldDef> ours = catalogue.fields();
    bool same = theirs.size() == ours.size();
    for (qsizetype i = 0; same && i < ours.size(); ++i)
        same = theirs[i].type == ours[i].type &&
               theirs[i].name.compare(ours[i].name, Qt::CaseInsensitive) == 0;
    if (!same)
        throw db::EngineError(QStringLiteral("Not a copy of the catalogue: %1").arg(floppy.filePath()),
                              db::EngineError::Kind::NotOurs);
}

} // namespace

int backupCatalogue(db::Table& catalogue, const QString& floppyFolder) {
    db::Table floppy;
    floppy.setDatabaseName(floppyFolder);
    floppy.setTableName(kFloppyFile);
    db::BatchMove move;
    move.setSource(&catalogue);
    move.setDestination(&floppy);
    move.setMode(db::BatchMode::Copy);
    move.execute();
    // Killed exchanges leave their scratch lists beside the catalogue; a backup clears them too. The
    // move has opened the catalogue, so its path is known.
    db::scratch::removeAbandoned(QFileInfo(catalogue.filePath()).absolutePath(), kExchangeScratch);
    return move.movedCount();
}

int restoreCatalogue(db::Table& catalogue, const QString& floppyFolder) {
    db::Table floppy;
    floppy.setDatabaseName(floppyFolder);
    floppy.setTableName(kFloppyFile);
    floppy.setReadOnly(true);
    floppy.setAcceptedDefinitions(floppyDefs()); // either Videoformat width
    floppy.open();
    const bool wasOpen = catalogue.active();
    if (!wasOpen)
        catalogue.open();
    try {
        requireCatalogueFields(floppy, catalogue);
        db::BatchMove move;
        move.setSource(&floppy);
        move.setDestination(&catalogue);
        move.setMode(db::BatchMode::AppendUpdate);
        move.execute();
        if (!wasOpen)
            catalogue.close();
        return move.movedCount();
    } catch (...) {
        if (!wasOpen)
            catalogue.close();
        throw;
    }
}

FloppyCopyFound findFloppyCopy(const QString& floppyFolder) {
    FloppyCopyFound found;
    QString path;
    try {
        path = winpath::resolve(kFloppyFile, winpath::resolve(floppyFolder));
    } catch (const KovaltError&) {
        return found; // drive A not mapped: no copy anywhere
    }
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return found;
    found.file = info.fileName();
    try {
        // The whole file is checked first: a copy damaged past its first pages would otherwise be
        // counted from the figure its header keeps.
        db::Table::checkForeign(path, floppyDefs());
        db::Table copy;
        copy.setDatabaseName(info.absolutePath());
        copy.setTableName(info.fileName());
        copy.setReadOnly(true);
        copy.setAcceptedDefinitions(floppyDefs());
        copy.open();
        found.records = copy.recordCount();
        found.state = FloppyCopyFound::State::Copy;
    } catch (const std::exception&) {
        found.state = FloppyCopyFound::State::Damaged;
    }
    return found;
}

QString floppyFolderPath(const QString& floppyFolder) {
    try {
        return winpath::resolve(floppyFolder);
    } catch (const KovaltError&) {
        return floppyFolder;
    }
}

QString backupFailureReason(const db::EngineError& error, const QString& folder) {
    if (error.kind() == db::EngineError::Kind::DiskFull)
        return QString::fromLocal8Bit(std::strerror(ENOSPC));
    const QString why = folderaccess::whyNotWritable(folder);
    return why.isEmpty() ? error.message() : why;
}

QString backupFailureText(const db::EngineError& error, const QString& folder, bool italian) {
    const QString reason = backupFailureReason(error, folder);
    return italian ? QStringLiteral("Impossibile salvare in %1: %2").arg(folder, reason)
                   : QStringLiteral("Cannot back up to %1: %2").arg(folder, reason);
}

} // namespace store
