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
#include "platform/picture/Picture.h"
#include "scan/RawFile.h"
#include "scan/ScanTexts.h"

namespace scan {

namespace {

// Owns one descriptor and closes it at the end of its scope, also when an exception passes.
// Copying is barred because two owners would close the same number twice; a negative one, from a
// failed open, is left alone.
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

// Reads errno, so call it straight after the failing call, before anything else can overwrite it.
QString systemReason() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Shared by every store in the process: with the process id it keeps two temporary names from
// being the same.
std::atomic<int> s_temporaries{0};

// A PNG cover above this is not read: as large as a picture a film may carry.
constexpr qint64 kPngCoverLimit = 16 << 20;

// An unreadable file gives the same empty array as an empty one, so store() takes it for a
// different picture and tries the next name.
QByteArray readWhole(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The title as a file name: letters and digits kept, every other run of characters one '_'.
QString fileNameOf(const QString& title) {
    QString name;
    for (const QChar c : title) {
        // "Alien: 3" becomes "Alien_3": the colon adds '_' and the space after it adds nothing.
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
    // The cut comes after the trimming, so a long title may still end in '_'. It also leaves room
    // for the digest and suffix that store() adds.
    return name.left(60);
}

} // namespace

bool looksLikeJpeg(const QByteArray& raw) {
    return RawFile(raw).startsAsJpeg();
}

namespace {

// The names a cover beside a film may have, without extension, in the order they are tried.
QStringList coverNames(const QStringList& filmNames, bool onlyFilmInFolder) {
    // For the film "Alien", alone in its folder, the order is Alien-poster, Alien, poster, folder,
    // cover.
    QStringList names;
    for (const QString& film : filmNames) {
        if (film.isEmpty())
            continue;
        names << film + QStringLiteral("-poster") << film;
    }
    // In a folder with several films these general names would not tell whose cover it is.
    if (onlyFilmInFolder)
        names << QStringLiteral("poster") << QStringLiteral("folder") << QStringLiteral("cover");
    return names;
}

} // namespace

// Names are lowered before the lookup, so the keys of folderFiles must be lower case too. With no
// match the result is a default DiskName.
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
    // Asking for one byte more than the limit tells a file of exactly 16777216 bytes, which
    // passes, from a longer one, without reading the longer one whole.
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

// The order of names outranks the extension: Alien-poster.jpeg is tried before Alien.jpg. A file
// that is no JPEG adds a note and the search goes on, so notes can grow even when a cover is
// returned.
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

// An empty result means failure, with the reason in `why`. A JPEG comes back byte for byte after
// the header checks, without its pixels being decoded; other formats are decoded and written anew.
QByteArray asJpeg(const QByteArray& bytes, const QString& format, QString& why) {
    if (format.isEmpty()) {
        why = QStringLiteral("it is no JPEG or PNG picture");
        return {};
    }
    QBuffer in;
    in.setData(bytes);
    QImageReader reader(&in, format.toLatin1());
    // The header first: a picture that says nothing readable of its size, or claims more pixels than
    // any cover has, is never stored (a window would refuse to show it).
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty()) {
        why = QStringLiteral("it is no picture that can be read");
        return {};
    }
    // Widened before multiplying: 50000 by 50000 is 2500000000, more than an int holds.
    if (qint64(size.width()) * size.height() > picture::maxPixels) {
        why = picture::tooLarge(size);
        return {};
    }
    if (format == QLatin1String("jpeg"))
        return bytes;
    QImage image;
    if (!reader.read(&image)) {
        why = reader.errorString();
        return {};
    }
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    QImageWriter writer(&out, "jpeg");
    writer.setQuality(90);
    // JPEG has no transparency, so the alpha channel is dropped first.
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
    // The XDG rules call a relative path here invalid, so it counts as unset.
    if (data.isEmpty() || !QDir::isAbsolutePath(data))
        data = QDir::homePath() + QStringLiteral("/.local/share");
    return data + QStringLiteral("/kovalt/covers");
}

// Call this before store(), which does not create the folder itself. Without write permission
// nothing on disk is touched.
void CoverStore::prepare() const {
    if (!m_write)
        return;
    if (!QDir().mkpath(m_folder))
        throw KovaltError(QStringLiteral("Cannot create the covers folder: %1").arg(m_folder));
    settleAbandonedCovers(m_folder);
}

// The name joins title and content digest, so the same picture under the same title finds its
// earlier file. Any write failure throws KovaltError.
StoredCover CoverStore::store(const QByteArray& jpeg, const QString& title) const {
    const QString digest =
        QString::fromLatin1(QCryptographicHash::hash(jpeg, QCryptographicHash::Sha1).toHex().left(10));
    const QString stem = fileNameOf(title) + u'-' + digest;
    // Ten hex digits are only 40 bits and may coincide, so whole contents are compared. A
    // different picture under the name moves on to "-2", then "-3", until a name is free or holds
    // this picture.
    for (int n = 1;; ++n) {
        const QString name = n == 1 ? stem + QStringLiteral(".jpg") : stem + QStringLiteral("-%1.jpg").arg(n);
        const QString path = m_folder + u'/' + name;
        if (QFileInfo::exists(path)) {
            if (readWhole(path) == jpeg)
                return {path, nullptr}; // this very picture, stored by an earlier scan
            continue;
        }
        if (!m_write)
            return {path, nullptr};
        // Written whole under a temporary name, then renamed to its staging name: the picture takes
        // its own name only once the film's record is in (StagedCovers.h).
        const int serial = ++s_temporaries;
        // The temporary file lies in the covers folder itself because a rename cannot cross file
        // systems.
        const QByteArray temp = QFile::encodeName(m_folder + QStringLiteral("/.cover.%1.%2.partial").arg(::getpid()).arg(serial));
        const QString staged = m_folder + u'/' + stagedName(name, serial);
        // The reason is built by the caller before unlink runs, so it still describes the call
        // that failed.
        const auto fail = [&](const QString& reason) {
            ::unlink(temp.constData());
            throw KovaltError(QStringLiteral("Cannot write a cover in %1: %2").arg(m_folder, reason));
        };
        {
            // O_EXCL refuses a name already taken. That failure throws directly instead of through
            // fail(), which would delete a file this call did not create.
            const Fd fd(::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
            if (fd.get() < 0)
                throw KovaltError(QStringLiteral("Cannot write a cover in %1: %2").arg(m_folder, systemReason()));
            qsizetype done = 0;
            // One write may take only part of the data, so each round continues from `done`; an
            // interrupted call is simply repeated.
            while (done < jpeg.size()) {
                const ssize_t written = ::write(fd.get(), jpeg.constData() + done, size_t(jpeg.size() - done));
                if (written < 0 && errno == EINTR)
                    continue;
                if (written <= 0)
                    fail(systemReason());
                done += written;
            }
            // Flushed before the rename, so that a crash cannot leave the staging name on a file
            // whose data never reached the disk.
            if (::fsync(fd.get()) != 0)
                fail(systemReason());
        }
        if (::rename(temp.constData(), QFile::encodeName(staged).constData()) != 0)
            fail(systemReason());
        return {path, std::make_shared<StagedCover>(staged, path)};
    }
}

} // namespace scan
