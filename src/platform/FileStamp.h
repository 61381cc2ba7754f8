#pragma once
// What identifies one state of a file on disk, for caches of what was read from it: a file that is
// written, replaced or renamed over gets another stamp. A stamp taken within two seconds of the
// file's last change is not settled: the file's times are only as fine as the kernel's clock tick,
// so the file could change again without its stamp moving, and a cache must not trust it.

#include <QString>

#include <optional>
#include <sys/stat.h>
#include <sys/types.h>

class FileStamp {
public:
    static std::optional<FileStamp> of(const QString& path); // nothing when the file cannot be stat'ed
    bool settled() const;
    bool operator==(const FileStamp& other) const;
    bool sameFile(const FileStamp& other) const; // the same file, changed or not (device and inode)

private:
    dev_t m_device = 0;
    ino_t m_inode = 0;
    off_t m_size = 0;
    timespec m_modified{};
    timespec m_changed{};
};
