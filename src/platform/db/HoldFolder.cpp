// The folder of the hold files (see HoldFolder.h).
#include "platform/db/HoldFolder.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/db/EngineError.h"

namespace db::processhold {

namespace {

[[noreturn]] void refuse(const QString& folder, const QString& why) {
    throw EngineError(QStringLiteral("Cannot keep the catalogue's hold files in %1 (%2)").arg(folder, why),
                      EngineError::Kind::General);
}

QString systemReason() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

// A folder only this user can enter and write: a real folder, the user's, no write bit for others.
bool onlyOurs(const struct stat& info) {
    return S_ISDIR(info.st_mode) && info.st_uid == ::getuid() && (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// $XDG_RUNTIME_DIR when it names a folder of this user's own; empty otherwise.
QString runtimeFolder() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (runtime.isEmpty() || !runtime.startsWith(u'/'))
        return {};
    struct stat info {};
    if (::lstat(QFile::encodeName(runtime).constData(), &info) != 0 || !onlyOurs(info))
        return {};
    return runtime;
}

} // namespace

QString holdFolderPath() {
    const QString runtime = runtimeFolder();
    if (!runtime.isEmpty())
        return runtime + QStringLiteral("/kovalt");
    return QDir::tempPath() + QStringLiteral("/kovalt-holds-%1").arg(::getuid());
}

int openHoldFolder() {
    const QString folder = holdFolderPath();
    const QByteArray name = QFile::encodeName(folder);
    if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST)
        refuse(folder, systemReason());
    struct stat named {};
    if (::lstat(name.constData(), &named) != 0)
        refuse(folder, systemReason());
    if (S_ISLNK(named.st_mode))
        refuse(folder, QStringLiteral("it is a link"));
    if (!S_ISDIR(named.st_mode))
        refuse(folder, QStringLiteral("it is not a folder"));
    if (named.st_uid != ::getuid())
        refuse(folder, QStringLiteral("it belongs to another user"));
    if ((named.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        refuse(folder, QStringLiteral("others may write in it"));
    // The folder checked is the folder opened: not replaced between the two.
    const int fd = ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        refuse(folder, systemReason());
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || opened.st_ino != named.st_ino || opened.st_dev != named.st_dev ||
        !onlyOurs(opened)) {
        ::close(fd);
        refuse(folder, QStringLiteral("it was replaced while being opened"));
    }
    if ((opened.st_mode & 077) != 0)
        ::fchmod(fd, 0700); // an older folder others could read: theirs to read no longer
    return fd;
}

} // namespace db::processhold
