// The folder questions asked of the system itself (stat, access), so the reason given is its own.

#include "platform/FolderAccess.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace folderaccess {

namespace {

QString systemReason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

QString whyNotAFolder(const QString& folder) {
    struct stat st {};
    if (::stat(QFile::encodeName(folder).constData(), &st) != 0)
        return systemReason(errno);
    if (!S_ISDIR(st.st_mode))
        return systemReason(ENOTDIR);
    return {};
}

QString whyNotWritable(const QString& folder) {
    if (const QString why = whyNotAFolder(folder); !why.isEmpty())
        return why;
    // Writing a file into a folder needs write and search permission on it. access() asks the kernel
    // itself, so a read-only mount and an immutable folder answer too, not only the mode bits.
    if (::access(QFile::encodeName(folder).constData(), W_OK | X_OK) != 0)
        return systemReason(errno);
    return {};
}

} // namespace folderaccess
