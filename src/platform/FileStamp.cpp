/*
 * Takes a snapshot of a file's identity, size and times with one stat call, and compares snapshots
 * to tell whether the file changed in between.
 */
#include "platform/FileStamp.h"

#include <QFile>

#include <algorithm>
#include <ctime>

std::optional<FileStamp> FileStamp::of(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return std::nullopt;
    FileStamp stamp;
    stamp.m_device = st.st_dev;
    stamp.m_inode = st.st_ino;
    stamp.m_size = st.st_size;
    stamp.m_modified = st.st_mtim;
    // The change time also moves when a program sets the modification time back, so such an edit
    // still gives another stamp.
    stamp.m_changed = st.st_ctim;
    return stamp;
}

bool FileStamp::settled() const {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    // A time ahead of the clock gives a negative difference, so that stamp counts as unsettled.
    return now.tv_sec - std::max(m_modified.tv_sec, m_changed.tv_sec) >= 2;
}

bool FileStamp::sameFile(const FileStamp& o) const {
    return m_device == o.m_device && m_inode == o.m_inode;
}

bool FileStamp::operator==(const FileStamp& o) const {
    return m_device == o.m_device && m_inode == o.m_inode && m_size == o.m_size &&
           m_modified.tv_sec == o.m_modified.tv_sec && m_modified.tv_nsec == o.m_modified.tv_nsec &&
           m_changed.tv_sec == o.m_changed.tv_sec && m_changed.tv_nsec == o.m_changed.tv_nsec;
}
