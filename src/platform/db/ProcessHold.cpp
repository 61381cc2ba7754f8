// Shared and exclusive holds on table files between processes, through flock() on hold files.

#include "platform/db/ProcessHold.h"

#include <QCryptographicHash>
#include <QHash>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/BusyWait.h"
#include "platform/db/EngineError.h"
#include "platform/db/HoldFolder.h"
#include "platform/db/LockWithin.h"

namespace db::processhold {

namespace {

// The descriptors holding this process's shared locks, one per table file.
QHash<QString, int>& shared() {
    static QHash<QString, int> held;
    return held;
}

QByteArray holdName(const QString& canonicalPath) {
    return QCryptographicHash::hash(canonicalPath.toUtf8(), QCryptographicHash::Sha1).toHex() + ".hold";
}

// The hold folder's descriptor, closed with the object.
class HoldFolder {
public:
    HoldFolder() : m_fd(openHoldFolder()) {}
    ~HoldFolder() { ::close(m_fd); }
    HoldFolder(const HoldFolder&) = delete;
    HoldFolder& operator=(const HoldFolder&) = delete;
    int fd() const { return m_fd; }

private:
    int m_fd;
};

bool lock(int fd, int operation) {
    int result;
    do
        result = ::flock(fd, operation);
    while (result != 0 && errno == EINTR);
    return result == 0;
}

[[noreturn]] void refuseHeld(const QString& canonicalPath) {
    throw EngineError(QStringLiteral("Table is in use by another program: %1").arg(canonicalPath),
                      EngineError::Kind::InUse);
}

// The hold file, locked with `operation` within `bound` (0: not waiting). -1 when the file cannot be
// made (then no process can tell, and nothing is refused). Throws EngineError when the lock is not
// had in time: Busy for a shared hold (another program empties the table), InUse for an exclusive
// one. Never follows a link. The last process to let go removes the file; one that locked a file
// removed meanwhile opens the new one and locks again.
int lockedHold(const QString& canonicalPath, int operation, std::chrono::milliseconds bound) {
    const HoldFolder folder;
    const QByteArray name = holdName(canonicalPath);
    for (;;) {
        const int fd = ::openat(folder.fd(), name.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0)
            return -1;
        struct stat opened {};
        if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
            ::close(fd);
            return -1;
        }
        const LockResult result =
            lockWithin(fd, operation, bound, busywait::kNoticeAfter, [] { busywait::waitIsLong(); });
        if (result != LockResult::Taken) {
            ::close(fd);
            if (result == LockResult::Failed)
                return -1;
            if (operation == LOCK_EX)
                refuseHeld(canonicalPath);
            busywait::waitRanOut();
            throw EngineError(QString::fromUtf8(kChangedElsewhere), EngineError::Kind::Busy,
                              QStringLiteral("%1: held by another program").arg(canonicalPath));
        }
        struct stat named {};
        if (::fstatat(folder.fd(), name.constData(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            opened.st_ino == named.st_ino && opened.st_dev == named.st_dev)
            return fd;
        ::close(fd);
    }
}

// Lets go of a hold; when no other process holds the file any more, removes it first.
void letGo(const QString& canonicalPath, int fd) {
    if (lock(fd, LOCK_EX | LOCK_NB)) {
        try {
            const HoldFolder folder;
            ::unlinkat(folder.fd(), holdName(canonicalPath).constData(), 0);
        } catch (const EngineError&) {
            // The folder went meanwhile: nothing left to remove.
        }
    }
    ::close(fd); // closing the descriptor drops its lock
}

} // namespace

void acquireShared(const QString& canonicalPath) {
    if (shared().contains(canonicalPath))
        return;
    // Waits only while another process empties the table, which takes a moment; never longer than
    // the process's busy wait.
    const std::chrono::milliseconds bound = busywait::refusingAtOnce() ? std::chrono::milliseconds(0) : busywait::bound();
    const int fd = lockedHold(canonicalPath, LOCK_SH, bound);
    if (fd >= 0)
        shared().insert(canonicalPath, fd);
}

void releaseShared(const QString& canonicalPath) {
    const auto it = shared().find(canonicalPath);
    if (it == shared().end())
        return;
    const int fd = *it;
    shared().erase(it);
    letGo(canonicalPath, fd);
}

Exclusive::Exclusive(const QString& canonicalPath) : m_path(canonicalPath) {
    const auto own = shared().constFind(canonicalPath);
    m_ownShared = own != shared().constEnd();
    if (m_ownShared) {
        // This process's own shared hold would stand in the way: it is converted here. A refused
        // conversion leaves nothing held, so the shared hold is taken back before refusing.
        m_fd = *own;
        if (lock(m_fd, LOCK_EX | LOCK_NB))
            return;
        lock(m_fd, LOCK_SH);
        m_fd = -1;
    } else {
        m_fd = lockedHold(canonicalPath, LOCK_EX, std::chrono::milliseconds(0));
        return;
    }
    refuseHeld(canonicalPath);
}

Exclusive::~Exclusive() {
    if (m_fd < 0)
        return;
    if (m_ownShared)
        lock(m_fd, LOCK_SH);
    else
        letGo(m_path, m_fd);
}

} // namespace db::processhold
