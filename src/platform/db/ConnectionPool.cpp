#include "platform/db/ConnectionPool.h"

#include <sqlite3.h>

#include <QMutex>

#include <deque>
#include <utility>

namespace db::sql::pool {

namespace {

// A few files are open at a time (the catalogue, the friend's copy, a pick list); more kept
// connections would only hold file descriptors of files long closed.
constexpr std::size_t kKept = 4;

struct Kept {
    QString path;
    FileStamp file;
    Connection connection;
};

QMutex& mutex() {
    static QMutex m;
    return m;
}

std::deque<Kept>& kept() {
    static std::deque<Kept> connections; // the most recently given back last
    return connections;
}

} // namespace

Lease take(const QString& path) {
    const std::optional<FileStamp> before = FileStamp::of(path);
    if (before) {
        const QMutexLocker lock(&mutex());
        std::deque<Kept>& all = kept();
        for (auto it = all.begin(); it != all.end(); ++it) {
            if (it->path != path)
                continue;
            if (!it->file.sameFile(*before)) {
                all.erase(it); // the file was replaced: its old connection reads nothing now
                break;
            }
            Lease lease{std::move(it->connection), it->file};
            all.erase(it);
            return lease;
        }
    }
    Lease lease{open(path, OpenMode::ReadWrite), std::nullopt};
    // The file opened is the one stat'ed only when the path named the same file before and after.
    const std::optional<FileStamp> after = FileStamp::of(path);
    if (before && after && before->sameFile(*after))
        lease.file = after;
    return lease;
}

void giveBack(const QString& path, Lease lease) {
    sqlite3* db = lease.connection.get();
    if (!db || !lease.file || !sqlite3_get_autocommit(db) || sqlite3_next_stmt(db, nullptr))
        return; // closed with the lease
    sqlite3_db_release_memory(db); // the page cache: kept connections hold only the schema
    Kept entry{path, *lease.file, std::move(lease.connection)};
    std::deque<Kept> closing; // closed outside the lock
    {
        const QMutexLocker lock(&mutex());
        std::deque<Kept>& all = kept();
        all.push_back(std::move(entry));
        while (all.size() > kKept) {
            closing.push_back(std::move(all.front()));
            all.pop_front();
        }
    }
}

} // namespace db::sql::pool
