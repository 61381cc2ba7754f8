/*
 * Hashes files straight from disk and gathers the digests of a folder by file name, so two
 * snapshots can be compared as maps.
 */
#include "support/FileDigest.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

namespace support {

QByteArray fileDigest(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&file);
    return hash.result();
}

QMap<QString, QByteArray> folderDigest(const QString& folder) {
    QMap<QString, QByteArray> files;
    const QDir dir(folder);
    // Subfolders are not entered. An unreadable file keeps its entry, with an empty digest.
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        files[name] = fileDigest(dir.filePath(name));
    return files;
}

} // namespace support
