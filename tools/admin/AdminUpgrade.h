#pragma once
// kovalt-admin's care of catalogues made before Videoformat held a whole frame size: `check` names a
// table whose Videoformat is narrower than today's, and `upgrade` widens the catalogue in place.

#include <QString>
#include <QTextStream>

#include "platform/db/TableDef.h"

namespace admin {

// A line naming `file` as an old-width table (empty when its Videoformat is current or absent).
// `catalogue` tells the catalogue (which `upgrade` widens) from a floppy copy (which a new backup
// replaces).
QString oldWidthNotice(const QString& file, const db::TableDef& def, bool catalogue);

// Widens the catalogue's Videoformat to today's size in one transaction, keeping every record.
// Values already cut stay as they are. Throws KovaltError on any failure; nothing is changed then.
int upgrade(QTextStream& out);

} // namespace admin
