#include "platform/FileReplace.h"

#include <QFileInfo>
#include <QSaveFile>

namespace filereplace {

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

} // namespace filereplace
