#pragma once
// Replaces a file's whole content only once the new content is completely written: written beside
// the file, flushed and checked, then renamed over it. A failed write leaves the former file as it was.

#include <QByteArray>
#include <QString>

namespace filereplace {

// Empty on success, else the reason. A folder or an existing read-only file is refused, since
// renaming over a read-only file would succeed where writing it must not.
QString replaceContents(const QString& path, const QByteArray& bytes);

// Renames the complete file `from` over `to` so that a crash at any moment leaves one of the two
// whole under `to`'s name: `from`'s data reaches the disk first (one fsync), the folder's new entry
// after the rename (one fsync of the folder). 0 on success, else the errno of the step that failed;
// `from` is left in place when the rename did not happen.
int renameDurably(const QString& from, const QString& to);

} // namespace filereplace
