#pragma once
// The floppy copy of the catalogue: the whole catalogue copied into "Kovalt.DB" of a floppy folder,
// and such a copy merged back. The record editor's "Save DB" / "Load DB" and kovalt-admin's backup and
// restore share these, so both do exactly the same work.

#include <QString>

namespace db {
class Table;
}

namespace store {

// Copies every record of `catalogue` (open or closed; a closed one is closed again afterwards) into a
// new "Kovalt.DB" in `floppyFolder` (an engine location: "A:\" or a folder path). The new copy is
// written beside the former one and renamed over it only when complete, so a failed backup keeps the
// former copy whole. Returns the number of records copied; throws db::EngineError on any failure.
int backupCatalogue(db::Table& catalogue, const QString& floppyFolder);

// Merges the floppy copy in `floppyFolder` into `catalogue` by key: a record whose title the catalogue
// holds replaces that record's values, the others are added. The copy is opened read-only and its
// fields must be the catalogue's (names and types in order), else nothing is read. The merge is one
// transaction: any failure leaves the catalogue exactly as it was. An open catalogue moves to its
// first record. Returns the number of records merged; throws db::EngineError on any failure.
int restoreCatalogue(db::Table& catalogue, const QString& floppyFolder);

} // namespace store
