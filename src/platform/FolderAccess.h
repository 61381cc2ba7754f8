#pragma once
// Whether a folder can stand for a drive and take a copy written into it, in the system's own words.
// kovalt-admin and the floppy prompt ask the same questions here, so a folder refused or a backup
// failed is explained the same way on the command line and in the window.

#include <QString>

namespace folderaccess {

// Empty when `folder` is an existing folder, else the system's reason: "No such file or directory",
// "Not a directory", "Permission denied" (a folder above it cannot be searched).
QString whyNotAFolder(const QString& folder);

// Empty when this process may create and rename files in `folder`, else the system's reason: those
// of whyNotAFolder, then "Permission denied", "Read-only file system", "Operation not permitted"
// (an immutable folder).
QString whyNotWritable(const QString& folder);

} // namespace folderaccess
