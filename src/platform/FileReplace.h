#pragma once
// Replaces a file's whole content only once the new content is completely written: written beside
// the file, flushed and checked, then renamed over it. A failed write leaves the former file as it was.

#include <QByteArray>
#include <QString>

namespace filereplace {

// Empty on success, else the reason. A folder or an existing read-only file is refused, since
// renaming over a read-only file would succeed where writing it must not.
QString replaceContents(const QString& path, const QByteArray& bytes);

} // namespace filereplace
