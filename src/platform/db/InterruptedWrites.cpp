// What a write cut short leaves beside a table file: a copy from elsewhere with a hot journal or an
// unmerged write-ahead log is refused, and a journal a killed writer left empty is removed.

#include "platform/db/InterruptedWrites.h"

#include <QFile>
#include <QFileInfo>

#include "platform/db/Sqlite.h"

namespace db::sql {

namespace {

// A file beside the table that SQLite would replay or merge before reading: present, not empty, and
// not zeroed at its start (a zeroed journal header means the transaction had finished).
bool pendingSideFile(const QString& file) {
    QFile side(file);
    if (!side.exists())
        return false;
    if (!side.open(QIODevice::ReadOnly))
        return true; // there, but unreadable: it cannot be shown to be harmless
    const QByteArray head = side.read(32);
    return head.size() > 0 && head.count('\0') != head.size();
}

} // namespace

void refuseInterrupted(const QString& path) {
    for (const char* suffix : {"-journal", "-wal"}) {
        if (pendingSideFile(path + QLatin1String(suffix)))
            throw EngineError(QStringLiteral("The copy %1 was interrupted while it was written (%2 is "
                                             "still beside it); make the copy again")
                                  .arg(path, QFileInfo(path).fileName() + QLatin1String(suffix)));
    }
}

// A writer killed just after it made its journal leaves one with an empty header: not hot, so
// nothing to roll back, but SQLite leaves the file there. Switching the journal mode away from
// PERSIST deletes the journal under a reserved lock, so one that a live writer holds is never
// touched (the lock is refused and the file stays).
void removeStaleJournal(sqlite3* db, const QString& path) {
    if (!QFileInfo::exists(path + QStringLiteral("-journal")))
        return;
    try {
        Statement(db, QStringLiteral("PRAGMA journal_mode=PERSIST"), path).step();
        Statement(db, QStringLiteral("PRAGMA journal_mode=DELETE"), path).step();
    } catch (const EngineError&) {
        // Busy: a live writer owns the journal. Only a tidy-up, so the check's answer stands.
    }
}

} // namespace db::sql
