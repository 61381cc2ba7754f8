#pragma once
// Use of a table file across processes. Every process with a cursor open on a table holds a shared
// lock on a small hold file named after the table's path (in a folder only the user can write, see
// HoldFolder.h); emptying the table takes that lock exclusively, so it is refused while another
// process (a second Kovalt, kovalt-admin) has the table open. The kernel drops the locks of a process
// that ends, however it ends.

#include <QString>

namespace db::processhold {

// The first cursor of this process on `canonicalPath` takes the shared hold; the last one gives it up.
// While another process empties the table, waits at most the busy wait (BusyWait.h), then throws
// EngineError (Kind::Busy); a hold folder others could bend throws EngineError too.
void acquireShared(const QString& canonicalPath);
void releaseShared(const QString& canonicalPath);

// Exclusive use of the table against other processes while alive; throws EngineError (Kind::InUse)
// when another process holds it. Cursors of this process are for the caller to check first.
class Exclusive {
public:
    explicit Exclusive(const QString& canonicalPath);
    ~Exclusive();
    Exclusive(const Exclusive&) = delete;
    Exclusive& operator=(const Exclusive&) = delete;

private:
    QString m_path;
    int m_fd = -1;
    bool m_ownShared = false; // this process's shared hold was lifted for the time and comes back
};

} // namespace db::processhold
