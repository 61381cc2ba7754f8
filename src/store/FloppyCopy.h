#pragma once
// The floppy copy of the catalogue: the whole catalogue copied into "Kovalt.DB" of a floppy folder,
// and such a copy merged back. The record editor's "Save DB" / "Load DB" and kovalt-admin's backup and
// restore share these, so both do exactly the same work.

#include <QString>

namespace db {
class EngineError;
class Table;
} // namespace db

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

// The copy a backup into `floppyFolder` would replace, read as a restore reads a copy (read-only,
// immutable, its layout checked, its integrity checked within the engine's time budget), never
// written. A file by that name that does not pass is Damaged, never an error.
struct FloppyCopyFound {
    enum class State { None, Copy, Damaged };
    State state = State::None;
    int records = 0; // of a Copy
    QString file;    // the file's name as found, in its own letter case
};
FloppyCopyFound findFloppyCopy(const QString& floppyFolder);

// `floppyFolder` as this system names it: a drive letter through the engine configuration; an
// unmapped drive stays as written.
QString floppyFolderPath(const QString& floppyFolder);

// Why a backup into `folder` (a path of this system) failed, as the user can act on it: the system's
// words where it has them ("No space left on device", "Read-only file system", "Permission denied",
// "No such file or directory"), else the engine's message. kovalt-admin prints it; the record
// editor's failure box gives it as its detail.
QString backupFailureReason(const db::EngineError& error, const QString& folder);
// "Cannot back up to FOLDER: REASON" (in Italian when asked), with that reason.
QString backupFailureText(const db::EngineError& error, const QString& folder, bool italian = false);

} // namespace store
