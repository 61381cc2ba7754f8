#pragma once
// A small file system mounted over a folder for the length of a test, so a write meets a full disk
// as it would on a floppy: a tmpfs of the given size (needs root, as the test machines run). Where it
// cannot be mounted, `isMounted()` is false and the test skips. Include as "support/SmallDisk.h".
//
//   support::SmallDisk disk(folder, 256 * 1024);      // folder's former files are hidden until unmount
//   if (!disk.isMounted()) QSKIP("...");
//   disk.fillLeaving(16 * 1024);                         // a filler file takes all but 16 KB

#include <QFile>
#include <QString>

#include <sys/mount.h>
#include <sys/statvfs.h>

namespace support {

class SmallDisk {
public:
    // `readOnly`: mounted write-protected, as a floppy with its tab set.
    SmallDisk(const QString& folder, qint64 bytes, bool readOnly = false) : m_folder(folder) {
        const QByteArray options = "size=" + QByteArray::number(bytes);
        m_mounted = ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", readOnly ? MS_RDONLY : 0,
                            options.constData()) == 0;
    }
    ~SmallDisk() {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool isMounted() const { return m_mounted; }

    // Writes a filler file until only about `free` bytes are left.
    void fillLeaving(qint64 free) {
        struct statvfs st {};
        if (::statvfs(QFile::encodeName(m_folder).constData(), &st) != 0)
            return;
        const qint64 available = qint64(st.f_bavail) * qint64(st.f_frsize);
        QFile filler(m_folder + QStringLiteral("/filler"));
        if (available > free && filler.open(QIODevice::WriteOnly))
            filler.write(QByteArray(available - free, 'f'));
    }

private:
    QString m_folder;
    bool m_mounted = false;
};

} // namespace support
