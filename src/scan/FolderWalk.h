#pragma once
// Walking the folders of a scan: each folder once (a symlink loop or a second path to a folder seen
// before is not entered again), hidden entries skipped, names kept as the raw bytes the file system
// holds next to their shown text (a name that is not valid UTF-8 read as Windows-1252). Nothing is opened but
// folders: the kind of each entry comes from the directory entry or from stat().

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>

namespace scan {

struct DiskName {
    QByteArray raw; // as the file system holds it: what open() takes
    QString shown;  // UTF-8, or Windows-1252 where the bytes are not valid UTF-8
    // Above 0: the file lies in a subfolder named by this part marker alone ("CD2/", "Disc 2/"),
    // listed with the folder above it.
    int folderPart = 0;
};

// Whether the shown name leads back to the file: encoded again it gives the raw bytes, so a path made
// of it opens this file.
bool shownLeadsBack(const DiskName& file);

struct FolderListing {
    DiskName path;          // the folder's full path
    QStringList trail;      // the folder names from below the root down to this folder
    // Regular files (a symlink counts as what it points to), in name order, with the files of the
    // subfolders named by a part marker alone ("CD1", "CD 2", "Disc1", "DVD2", "Part 1").
    QList<DiskName> files;
    QList<DiskName> others; // FIFOs, sockets, devices: never opened
};

struct WalkEvents {
    std::function<void(const FolderListing&)> folder;   // each folder read, depth first in name order
    std::function<void(const QString&, const QString&)> unreadable; // (path, reason): a folder not read
    // A folder reached again (through a link, or a link loop): the second path, then the path it
    // was read by. Folders reached through links are walked last, so the first is a real path.
    std::function<void(const QString&, const QString&)> loop;
    std::function<void(qint64)> entries;                 // the running count of entries seen
};

// The last name of a path: a file's name, or a folder's (a slash at its end not counting).
inline QString lastName(const QString& path) {
    QString p = path;
    while (p.size() > 1 && p.endsWith(u'/'))
        p.chop(1);
    return p.mid(p.lastIndexOf(u'/') + 1);
}

// Whether the scan's stop flag (set from any thread; none given: never) asks the work to stop.
inline bool cancelled(const std::atomic_bool* cancel) {
    return cancel && cancel->load(std::memory_order_relaxed);
}

// Walks `roots` in the order given. Returns false when `cancel` stopped it.
bool walkFolders(const QStringList& roots, const std::atomic_bool* cancel, const WalkEvents& events);

// The full path of `name` inside `folder`.
DiskName childOf(const DiskName& folder, const QByteArray& name);

} // namespace scan
