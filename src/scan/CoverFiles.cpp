// Finding the cover beside a film and storing the pictures films carry.
#include "scan/CoverFiles.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "platform/Error.h"
#include "scan/RawFile.h"
#include "scan/ScanTexts.h"

namespace scan {

namespace {

class Fd {
public:
    explicit Fd(int fd) : m_fd(fd) {}
    ~Fd() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

QString systemReason() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

std::atomic<int> s_temporaries{0};

// A PNG cover above this is not read: as large as a picture a film may carry.
constexpr qint64 kPngCoverLimit = 16 << 20;

QByteArray readWhole(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The title as a file name: letters and digits kept, every other run of characters one '_'.
QString fileNameOf(const QString& title) {
    QString name;
    for (const QChar c : title) {
        if (c.isLetterOrNumber())
            name += c;
        else if (!name.endsWith(u'_'))
            name += u'_';
    }
    while (name.endsWith(u'_'))
        name.chop(1);
    while (name.startsWith(u'_'))
        name.remove(0, 1);
    if (name.isEmpty())
        name = QStringLiteral("FILM");
    return name.left(60);
}

} // namespace

bool looksLikeJpeg(const QByteArray& raw) {
    return RawFile(raw).startsAsJpeg();
}

namespace {

// The names a cover beside a film may have, without extension, in the order they are tried.
QStringList coverNames(const QStringList& filmNames, bool onlyFilmInFolder) {
    QStringList names;
    for (const QString& film : filmNames) {
        if (film.isEmpty())
            continue;
        names << film + QStringLiteral("-poster") << film;
    }
    if (onlyFilmInFolder)
        names << QStringLiteral("poster") << QStringLiteral("folder") << QStringLiteral("cover");
    return names;
}

} // namespace

DiskName pngCoverBeside(const QHash<QString, DiskName>& folderFiles, const QStringList& filmNames,
                        bool onlyFilmInFolder) {
    for (const QString& name : coverNames(filmNames, onlyFilmInFolder)) {
        const auto found = folderFiles.constFind((name + QStringLiteral(".png")).toLower());
        if (found != folderFiles.cend())
            return *found;
    }
    return {};
}

QByteArray pngCoverAsJpeg(const DiskName& png, AviLanguage language, QStringList& notes) {
    const QByteArray bytes = RawFile(png.raw).readStart(kPngCoverLimit + 1);
    if (bytes.size() > kPngCoverLimit) {
        notes << texts::attachedCoverTooLarge(bytes.size(), language);
        return {};
    }
    QString why;
    const QByteArray jpeg = bytes.startsWith("\x89PNG\r\n\x1A\n") ? asJpeg(bytes, QStringLiteral("png"), why) : QByteArray();
    if (jpeg.isEmpty())
        notes << texts::coverNotPicture(lastName(png.shown), language);
    return jpeg;
}

DiskName coverBeside(const QHash<QString, DiskName>& folderFiles, const QStringList& filmNames,
                     bool onlyFilmInFolder, AviLanguage language, QStringList& notes) {
    const QStringList names = coverNames(filmNames, onlyFilmInFolder);
    for (const QString& name : names) {
        for (const char* extension : {".jpg", ".jpeg"}) {
            const auto found = folderFiles.constFind((name + QLatin1String(extension)).toLower());
            if (found == folderFiles.cend())
                continue;
            if (looksLikeJpeg(found->raw))
                return *found;
            notes << texts::coverNotJpeg(found->shown, language);
        }
    }
    return {};
}

QByteArray asJpeg(const QByteArray& bytes, const QString& format, QString& why) {
    if (format == QLatin1String("jpeg"))
        return bytes;
    QBuffer in;
    in.setData(bytes);
    QImageReader reader(&in, format.toLatin1());
    QImage image;
    if (!reader.read(&image)) {
        why = reader.errorString();
        return {};
    }
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    QImageWriter writer(&out, "jpeg");
    writer.setQuality(90);
    if (!writer.write(image.convertToFormat(QImage::Format_RGB32))) {
        why = writer.errorString();
        return {};
    }
    return out.data();
}

CoverStore::CoverStore(QString folder, bool write)
    : m_folder(folder.isEmpty() ? defaultFolder() : std::move(folder)), m_write(write) {}

QString CoverStore::defaultFolder() {
    QString data = qEnvironmentVariable("XDG_DATA_HOME");
    if (data.isEmpty() || !QDir::isAbsolutePath(data))
        data = QDir::homePath() + QStringLiteral("/.local/share");
    return data + QStringLiteral("/kovalt/covers");
}

void CoverStore::prepare() const {
    if (m_write && !QDir().mkpath(m_folder))
        throw KovaltError(QStringLiteral("Cannot create the covers folder: %1").arg(m_folder));
}

QString CoverStore::store(const QByteArray& jpeg, const QString& title) const {
    const QString digest =
        QString::fromLatin1(QCryptographicHash::hash(jpeg, QCryptographicHash::Sha1).toHex().left(10));
    const QString stem = m_folder + u'/' + fileNameOf(title) + u'-' + digest;
    for (int n = 1;; ++n) {
        const QString path = n == 1 ? stem + QStringLiteral(".jpg") : stem + QStringLiteral("-%1.jpg").arg(n);
        if (QFileInfo::exists(path)) {
            if (readWhole(path) == jpeg)
                return path; // this very picture, stored by an earlier scan
            continue;
        }
        if (!m_write)
            return path;
        // Written beside under a temporary name, then linked: link() never replaces a file, so two
        // scans at once cannot overwrite each other's picture either.
        const QByteArray temp = QFile::encodeName(m_folder + QStringLiteral("/.cover.%1.%2.partial").arg(::getpid()).arg(++s_temporaries));
        {
            const Fd fd(::open(temp.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
            if (fd.get() < 0)
                throw KovaltError(QStringLiteral("Cannot write a cover in %1: %2").arg(m_folder, systemReason()));
            qsizetype done = 0;
            while (done < jpeg.size()) {
                const ssize_t n = ::write(fd.get(), jpeg.constData() + done, size_t(jpeg.size() - done));
                if (n < 0 && errno == EINTR)
                    continue;
                if (n <= 0) {
                    const QString reason = systemReason();
                    ::unlink(temp.constData());
                    throw KovaltError(QStringLiteral("Cannot write a cover in %1: %2").arg(m_folder, reason));
                }
                done += n;
            }
            if (::fsync(fd.get()) != 0) {
                const QString reason = systemReason();
                ::unlink(temp.constData());
                throw KovaltError(QStringLiteral("Cannot write a cover in %1: %2").arg(m_folder, reason));
            }
        }
        const int linked = ::link(temp.constData(), QFile::encodeName(path).constData());
        const int linkError = errno;
        ::unlink(temp.constData());
        if (linked == 0)
            return path;
        if (linkError != EEXIST) {
            errno = linkError;
            throw KovaltError(QStringLiteral("Cannot write a cover in %1: %2").arg(m_folder, systemReason()));
        }
        // Taken between the look and the link: the next name, after a look at what is there now.
        --n;
    }
}

} // namespace scan
