#pragma once
// Fingerprints of files, for tests that prove a file or a whole folder was left exactly as it was.
// Include as "support/FileDigest.h".

#include <QByteArray>
#include <QMap>
#include <QString>

namespace support {

// The SHA-256 of the file's bytes; empty when the file cannot be read (missing, a folder, ...).
QByteArray fileDigest(const QString& path);

// The digest of every file in `folder` (hidden ones too), by name.
QMap<QString, QByteArray> folderDigest(const QString& folder);

} // namespace support
