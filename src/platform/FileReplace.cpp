#include "platform/FileReplace.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace filereplace {

namespace {

// fsync of the file or folder at `path`: 0, or the errno of the open or the sync.
int syncPath(const QByteArray& path, int flags) {
    const int fd = ::open(path.constData(), flags | O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    const int error = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return error;
}

} // namespace

QString replaceContents(const QString& path, const QByteArray& bytes) {
    const QFileInfo info(path);
    if (info.isDir())
        return QStringLiteral("is a folder");
    if (info.exists() && !info.isWritable())
        return QStringLiteral("the file is read-only");
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    // Qt 6.4's commit() renames even when its own final flush fails (disk full), which would put a
    // truncated file in place; flushing here first catches that while the old file is still there.
    if (file.write(bytes) != bytes.size() || !file.flush() || file.error() != QFileDevice::NoError) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return reason;
    }
    if (!file.commit())
        return file.errorString();
    return {};
}

int renameDurably(const QString& from, const QString& to) {
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    if (const int error = syncPath(source, 0); error != 0)
        return error;
    if (std::rename(source.constData(), target.constData()) != 0)
        return errno;
    const int error = syncPath(QFile::encodeName(QFileInfo(to).absolutePath()), O_DIRECTORY);
    // Some file systems (network, FUSE) offer no sync of a folder: the rename is then as durable as
    // they make it, and the copy is in place.
    return error == EINVAL || error == ENOTSUP ? 0 : error;
}

} // namespace filereplace
