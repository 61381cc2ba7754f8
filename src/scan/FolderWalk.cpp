// The folder walk: opendir/readdir on raw paths, an explicit stack, and a set of the folders seen.
#include "scan/FolderWalk.h"

#include <QFile>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "scan/LegacyText.h"
#include "scan/PartMarker.h"

namespace scan {

bool shownLeadsBack(const DiskName& file) {
    return QFile::encodeName(file.shown) == file.raw;
}

namespace {

QString shownName(const QByteArray& raw) {
    return nameText(raw); // a name that is not UTF-8 is read as Windows-1252
}

struct FolderKey {
    dev_t dev;
    ino_t ino;
    bool operator==(const FolderKey&) const = default;
};
size_t qHash(const FolderKey& key, size_t seed = 0) {
    return ::qHash(quint64(key.dev), seed) ^ ::qHash(quint64(key.ino), seed);
}

struct Pending {
    DiskName path;
    QStringList trail;
};

// Names as a file manager lists them: letter case not counting, and runs of digits by their number,
// so "Film 2" comes before "Film 10".
int naturalCompare(const QString& a, const QString& b) {
    qsizetype i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (a[i].isDigit() && b[j].isDigit()) {
            qsizetype endA = i, endB = j;
            while (endA < a.size() && a[endA].isDigit())
                ++endA;
            while (endB < b.size() && b[endB].isDigit())
                ++endB;
            // Leading zeros apart, the longer run is the larger number; runs of a length compare
            // digit by digit.
            qsizetype startA = i, startB = j;
            while (startA + 1 < endA && a[startA] == u'0')
                ++startA;
            while (startB + 1 < endB && b[startB] == u'0')
                ++startB;
            if (endA - startA != endB - startB)
                return endA - startA < endB - startB ? -1 : 1;
            if (const int c = QStringView(a).sliced(startA, endA - startA).compare(
                    QStringView(b).sliced(startB, endB - startB));
                c != 0)
                return c;
            i = endA;
            j = endB;
            continue;
        }
        const QChar ca = a[i].toCaseFolded(), cb = b[j].toCaseFolded();
        if (ca != cb)
            return ca < cb ? -1 : 1;
        ++i;
        ++j;
    }
    if (i < a.size() || j < b.size())
        return i < a.size() ? 1 : -1;
    return QString::compare(a, b, Qt::CaseInsensitive);
}

bool byName(const DiskName& a, const DiskName& b) {
    const int c = naturalCompare(a.shown, b.shown);
    return c != 0 ? c < 0 : a.raw < b.raw;
}

class DirHandle {
public:
    explicit DirHandle(DIR* d) : m_dir(d) {}
    ~DirHandle() {
        if (m_dir)
            ::closedir(m_dir);
    }
    DirHandle(const DirHandle&) = delete;
    DirHandle& operator=(const DirHandle&) = delete;
    DIR* get() const { return m_dir; }

private:
    DIR* m_dir;
};

} // namespace

DiskName childOf(const DiskName& folder, const QByteArray& name) {
    DiskName child;
    child.raw = folder.raw.endsWith('/') ? folder.raw + name : folder.raw + '/' + name;
    child.shown = folder.shown.endsWith(u'/') ? folder.shown + shownName(name) : folder.shown + u'/' + shownName(name);
    return child;
}

namespace {

// The entries of the open folder `dir` at `path`: its files into `listing`, its folders into
// `folders` (the raw paths of those reached through a symbolic link into `linked` too). Returns false
// when `cancel` stopped it.
bool readEntries(DIR* dir, const DiskName& path, const std::atomic_bool* cancel, const WalkEvents& events,
                 qint64& entries, FolderListing& listing, QList<DiskName>& folders, QSet<QByteArray>& linked) {
    for (;;) {
        errno = 0; // readdir tells its end from a failure only by errno
        dirent* entry = ::readdir(dir);
        if (!entry)
            break;
        const QByteArray name(entry->d_name);
        if (name.startsWith('.')) // ".", "..", and hidden entries
            continue;
        if ((++entries & 255) == 0) {
            if (events.entries)
                events.entries(entries);
            if (cancelled(cancel))
                return false;
        }
        unsigned char type = entry->d_type;
        bool link = type == DT_LNK;
        if (type == DT_LNK || type == DT_UNKNOWN) {
            struct stat st {};
            if (::fstatat(::dirfd(dir), entry->d_name, &st, 0) != 0)
                continue; // a link to nothing
            type = S_ISDIR(st.st_mode) ? DT_DIR : S_ISREG(st.st_mode) ? DT_REG : DT_FIFO;
            if (!link && type == DT_DIR) { // the file system gave no type: ask whether it is a link
                struct stat own {};
                link = ::fstatat(::dirfd(dir), entry->d_name, &own, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(own.st_mode);
            }
        }
        DiskName child = childOf(path, name);
        if (type == DT_DIR && link)
            linked.insert(child.raw);
        if (type == DT_DIR)
            folders.append(std::move(child));
        else if (type == DT_REG)
            listing.files.append(std::move(child));
        else
            listing.others.append(std::move(child));
    }
    if (errno != 0 && events.unreadable) // the listing broke off: what was read is still used
        events.unreadable(path.shown, QString::fromLocal8Bit(std::strerror(errno)));
    return true;
}

// The part number a folder's name is alone ("CD1", "CD 2", "Disc1", "DVD2", "Part 1"), else 0.
int partFolderNumber(const QString& name) {
    const std::optional<PartMarker> marker = partMarker(name);
    return marker && marker->stem.trimmed().isEmpty() ? marker->number : 0;
}

} // namespace

bool walkFolders(const QStringList& roots, const std::atomic_bool* cancel, const WalkEvents& events) {
    QHash<FolderKey, QString> seen; // each folder read, and the path it was read by
    qint64 entries = 0;
    QList<Pending> stack;
    // Folders reached through a link wait until every folder reached by its real path was read: a
    // film is then recorded under its real path, and the link is the one named as a second way.
    QList<Pending> throughLinks;
    QSet<QByteArray> linked;
    for (auto root = roots.crbegin(); root != roots.crend(); ++root)
        stack.append(Pending{DiskName{QFile::encodeName(*root), *root}, {}});
    // Opens `path` as a folder not seen before; nullptr (after telling why) when it cannot be read
    // or was read already.
    const auto openFolder = [&](const DiskName& path) -> DIR* {
        const int fd = ::open(path.raw.constData(), O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            if (events.unreadable)
                events.unreadable(path.shown, QString::fromLocal8Bit(std::strerror(errno)));
            return nullptr;
        }
        struct stat folderStat {};
        if (::fstat(fd, &folderStat) != 0) {
            ::close(fd);
            return nullptr;
        }
        const FolderKey key{folderStat.st_dev, folderStat.st_ino};
        if (const auto before = seen.constFind(key); before != seen.cend()) {
            ::close(fd);
            if (events.loop)
                events.loop(path.shown, *before);
            return nullptr;
        }
        seen.insert(key, path.shown);
        DIR* dir = ::fdopendir(fd);
        if (!dir) {
            if (events.unreadable)
                events.unreadable(path.shown, QString::fromLocal8Bit(std::strerror(errno)));
            ::close(fd);
        }
        return dir;
    };
    while (!stack.isEmpty() || !throughLinks.isEmpty()) {
        if (cancelled(cancel))
            return false;
        if (stack.isEmpty()) {
            stack.append(throughLinks.takeFirst());
            continue;
        }
        const Pending here = stack.takeLast();
        DirHandle dir(openFolder(here.path));
        if (!dir.get())
            continue;
        FolderListing listing;
        listing.path = here.path;
        listing.trail = here.trail;
        QList<DiskName> folders;
        if (!readEntries(dir.get(), here.path, cancel, events, entries, listing, folders, linked))
            return false;
        // Subfolders named by a part marker alone hold the parts of this folder's film: their files
        // are listed here, each carrying its folder's number. Their own subfolders are walked as any.
        QList<Pending> partFolders;
        for (qsizetype i = 0; i < folders.size();) {
            const int number = partFolderNumber(lastName(folders[i].shown));
            if (number == 0) {
                ++i;
                continue;
            }
            const DiskName partFolder = folders.takeAt(i);
            DirHandle partDir(openFolder(partFolder));
            if (!partDir.get())
                continue;
            FolderListing parts;
            QList<DiskName> inner;
            if (!readEntries(partDir.get(), partFolder, cancel, events, entries, parts, inner, linked))
                return false;
            for (DiskName& file : parts.files)
                file.folderPart = number;
            listing.files << parts.files;
            listing.others << parts.others;
            QStringList trail = here.trail;
            trail.append(lastName(partFolder.shown));
            for (const DiskName& folder : std::as_const(inner))
                partFolders.append(Pending{folder, trail});
        }
        if (events.entries)
            events.entries(entries);
        std::sort(listing.files.begin(), listing.files.end(), byName);
        std::sort(listing.others.begin(), listing.others.end(), byName);
        std::sort(folders.begin(), folders.end(), byName);
        if (events.folder)
            events.folder(listing);
        for (auto f = partFolders.crbegin(); f != partFolders.crend(); ++f)
            stack.append(*f);
        for (const DiskName& folder : std::as_const(folders)) {
            if (linked.contains(folder.raw))
                throughLinks.append(Pending{folder, here.trail + QStringList{lastName(folder.shown)}});
        }
        for (auto f = folders.crbegin(); f != folders.crend(); ++f) {
            if (!linked.contains(f->raw))
                stack.append(Pending{*f, here.trail + QStringList{lastName(f->shown)}});
        }
    }
    return !cancelled(cancel);
}

} // namespace scan
