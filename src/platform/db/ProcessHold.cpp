// Shared and exclusive holds on table files between processes, through flock() on hold files.

#include "platform/db/ProcessHold.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QHash>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/db/EngineError.h"

namespace db::processhold {

namespace {

// The descriptors holding this process's shared locks, one per table file.
QHash<QString, int>& shared() {
    static QHash<QString, int> held;
    return held;
}

QByteArray holdFile(const QString& canonicalPath) {
    const QString folder = QDir::tempPath() + QStringLiteral("/kovalt-holds-%1").arg(::getuid());
    QDir().mkpath(folder);
    const QByteArray name = QCryptographicHash::hash(canonicalPath.toUtf8(), QCryptographicHash::Sha1).toHex();
    return QFile::encodeName(folder + u'/' + QString::fromLatin1(name) + QStringLiteral(".hold"));
}

bool lock(int fd, int operation) {
    int result;
    do
        result = ::flock(fd, operation);
    while (result != 0 && errno == EINTR);
    return result == 0;
}

// The hold file, locked with `operation`; -1 when it cannot be made (then no process can tell, and
// nothing is refused) or when a non-blocking lock is refused (errno EWOULDBLOCK). The last process to
// let go removes the file; one that locked a file removed meanwhile opens the new one and locks again.
int lockedHold(const QString& canonicalPath, int operation) {
    const QByteArray file = holdFile(canonicalPath);
    for (;;) {
        const int fd = ::open(file.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0)
            return -1;
        if (!lock(fd, operation)) {
            const int reason = errno;
            ::close(fd);
            errno = reason;
            return -1;
        }
        struct stat opened {};
        struct stat named {};
        if (::fstat(fd, &opened) == 0 && ::stat(file.constData(), &named) == 0 &&
            opened.st_ino == named.st_ino && opened.st_dev == named.st_dev)
            return fd;
        ::close(fd);
    }
}

// Lets go of a hold; when no other process holds the file any more, removes it first.
void letGo(const QString& canonicalPath, int fd) {
    if (lock(fd, LOCK_EX | LOCK_NB))
        ::unlink(holdFile(canonicalPath).constData());
    ::close(fd); // closing the descriptor drops its lock
}

} // namespace

void acquireShared(const QString& canonicalPath) {
    if (shared().contains(canonicalPath))
        return;
    // Waits only while another process empties the table, which takes a moment.
    const int fd = lockedHold(canonicalPath, LOCK_SH);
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
        m_fd = lockedHold(canonicalPath, LOCK_EX | LOCK_NB);
        if (m_fd >= 0 || errno != EWOULDBLOCK)
            return;
    }
    throw EngineError(QStringLiteral("Table is in use by another program: %1").arg(canonicalPath),
                      EngineError::Kind::InUse);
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
