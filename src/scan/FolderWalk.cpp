// The folder walk: opendir/readdir on raw paths, an explicit stack, and a set of the folders seen.
#include "scan/FolderWalk.h"

#include <QFile>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace scan {

namespace {

QString shownName(const QByteArray& raw) {
    return QString::fromUtf8(raw); // invalid sequences become U+FFFD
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

bool walkFolders(const QStringList& roots, const std::atomic_bool* cancel, const WalkEvents& events) {
    QSet<FolderKey> seen;
    qint64 entries = 0;
    QList<Pending> stack;
    for (auto root = roots.crbegin(); root != roots.crend(); ++root)
        stack.append(Pending{DiskName{QFile::encodeName(*root), *root}, {}});
    while (!stack.isEmpty()) {
        if (cancelled(cancel))
            return false;
        const Pending here = stack.takeLast();
        const int fd = ::open(here.path.raw.constData(), O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            if (events.unreadable)
                events.unreadable(here.path.shown, QString::fromLocal8Bit(std::strerror(errno)));
            continue;
        }
        struct stat folderStat {};
        if (::fstat(fd, &folderStat) != 0) {
            ::close(fd);
            continue;
        }
        const FolderKey key{folderStat.st_dev, folderStat.st_ino};
        if (seen.contains(key)) {
            ::close(fd);
            if (events.loop)
                events.loop(here.path.shown);
            continue;
        }
        seen.insert(key);
        DirHandle dir(::fdopendir(fd));
        if (!dir.get()) {
            if (events.unreadable)
                events.unreadable(here.path.shown, QString::fromLocal8Bit(std::strerror(errno)));
            ::close(fd);
            continue;
        }
        FolderListing listing;
        listing.path = here.path;
        listing.trail = here.trail;
        QList<DiskName> folders;
        for (;;) {
            errno = 0; // readdir tells its end from a failure only by errno
            dirent* entry = ::readdir(dir.get());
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
            if (type == DT_LNK || type == DT_UNKNOWN) {
                struct stat st {};
                if (::fstatat(::dirfd(dir.get()), entry->d_name, &st, 0) != 0)
                    continue; // a link to nothing
                type = S_ISDIR(st.st_mode) ? DT_DIR : S_ISREG(st.st_mode) ? DT_REG : DT_FIFO;
            }
            DiskName child = childOf(here.path, name);
            if (type == DT_DIR)
                folders.append(std::move(child));
            else if (type == DT_REG)
                listing.files.append(std::move(child));
            else
                listing.others.append(std::move(child));
        }
        if (errno != 0 && events.unreadable) // the listing broke off: what was read is still used
            events.unreadable(here.path.shown, QString::fromLocal8Bit(std::strerror(errno)));
        if (events.entries)
            events.entries(entries);
        std::sort(listing.files.begin(), listing.files.end(), byName);
        std::sort(listing.others.begin(), listing.others.end(), byName);
        std::sort(folders.begin(), folders.end(), byName);
        if (events.folder)
            events.folder(listing);
        for (auto f = folders.crbegin(); f != folders.crend(); ++f) {
            QStringList trail = here.trail;
            trail.append(lastName(f->shown));
            stack.append(Pending{*f, std::move(trail)});
        }
    }
    return !cancelled(cancel);
}

} // namespace scan
