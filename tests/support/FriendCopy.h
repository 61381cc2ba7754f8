#pragma once
// A friend's floppy copy for the exchange tests: a catalogue of his own, made in a folder apart and
// copied whole through the engine's batch move, as the floppy backup makes it: to the A folder, or to
// the folder given. Include as "support/FriendCopy.h".

#include <QStringList>
#include <QTemporaryDir>

#include "platform/db/BatchMove.h"
#include "platform/db/Table.h"
#include "store/CatalogueTables.h"

inline void writeFriendCopy(const QStringList& titles, const QString& location = store::kFloppyFolder) {
    QTemporaryDir friendFolder;
    db::Table::create(friendFolder.filePath(store::kCatalogueFile), store::catalogueDef());
    db::Table catalogue;
    catalogue.setDatabaseName(friendFolder.path());
    catalogue.setTableName(store::kCatalogueFile);
    catalogue.open();
    for (const QString& title : titles) {
        catalogue.append();
        catalogue.setFieldText(store::field::Title, title);
        catalogue.setFieldText(store::field::Kind, QStringLiteral("DRAMA"));
        catalogue.post();
    }
    catalogue.close();
    db::Table floppy;
    floppy.setDatabaseName(location);
    floppy.setTableName(store::kFloppyFile);
    db::BatchMove copy;
    copy.setSource(&catalogue);
    copy.setDestination(&floppy);
    copy.setMode(db::BatchMode::Copy);
    copy.execute();
}
