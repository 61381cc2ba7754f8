// Header field reads for the AVI inspection: one block read, then positioned reads past it.
#include "entry/AviReader.h"

#include "entry/AviInspection.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace avi {

namespace {

[[noreturn]] void throwReadFailed(int error) {
    throw AviError(AviError::Kind::ReadFailed, QString::fromLocal8Bit(std::strerror(error)));
}

[[noreturn]] void throwBeyondEnd() {
    throw AviError(AviError::Kind::ReadBeyondEnd, QStringLiteral("Read beyond end of file"));
}

} // namespace

qint64 MemorySource::readAt(quint64 offset, char* into, qint64 size) {
    const quint64 length = quint64(m_bytes.size());
    if (offset >= length || size <= 0)
        return 0;
    // The subtraction cannot wrap, because offset is below length here. With 10 bytes held, a
    // request for 4 at offset 8 copies 2.
    const qint64 n = qint64(qMin<quint64>(quint64(size), length - offset));
    std::memcpy(into, m_bytes.constData() + offset, size_t(n));
    return n;
}

FileSource::FileSource(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    if (name.isEmpty())
        return;
    // O_NONBLOCK: a named pipe must not hang the window; it reads as an empty file.
    do {
        m_fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    } while (m_fd < 0 && errno == EINTR);
}

FileSource::~FileSource() {
    if (m_fd >= 0)
        ::close(m_fd);
}

qint64 FileSource::readAt(quint64 offset, char* into, qint64 size) {
    // Offsets past what off_t holds lie beyond any file.
    if (offset > quint64(std::numeric_limits<off_t>::max()) - quint64(size))
        return 0;
    qint64 done = 0;
    while (done < size) {
        // pread takes its own offset and leaves the descriptor's position alone, so fields can be
        // read in any order. It may also return fewer bytes than asked, hence the loop.
        const ssize_t n = ::pread(m_fd, into + done, size_t(size - done), off_t(offset + quint64(done)));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            // Set before the throw, so a caller that catches the error can still ask isFolder().
            m_isFolder = errno == EISDIR;
            throwReadFailed(errno);
        }
        if (n == 0)
            break;
        done += n;
    }
    return done;
}

quint64 FileSource::length() {
    struct stat st {};
    if (::fstat(m_fd, &st) != 0)
        throwReadFailed(errno);
    return st.st_size > 0 ? quint64(st.st_size) : 0;
}

HeaderReader::HeaderReader(ByteSource& source) : m_source(source) {
    m_block.resize(blockSize);
    const qint64 n = m_source.readAt(0, m_block.data(), blockSize);
    // Cut to the bytes really read, since read() takes the block's size as the range it may serve
    // from memory.
    m_block.truncate(n);
    // A file of exactly 16384 bytes leaves this false; a later read past the block then asks the
    // source, which returns 0.
    m_blockHoldsEnd = n < blockSize;
}

void HeaderReader::read(quint64 offset, char* into, qint64 size) {
    const quint64 held = quint64(m_block.size());
    // Compared by subtraction, so a huge offset taken from a damaged header cannot wrap round.
    // With 100 bytes held, 4 bytes at 98 fail, as 4 > 2.
    if (offset <= held && quint64(size) <= held - offset) {
        std::memcpy(into, m_block.constData() + offset, size_t(size));
        return;
    }
    if (m_blockHoldsEnd)
        throwBeyondEnd();
    // A field straddling the block's end is read whole from the source, not pieced together.
    if (m_source.readAt(offset, into, size) != size)
        throwBeyondEnd();
}

quint16 HeaderReader::u16(quint64 offset) {
    unsigned char b[2];
    read(offset, reinterpret_cast<char*>(b), 2);
    return quint16(b[0] | (b[1] << 8));
}

quint32 HeaderReader::u32(quint64 offset) {
    unsigned char b[4];
    read(offset, reinterpret_cast<char*>(b), 4);
    // Each byte is widened before its shift: as a plain int, a top byte of 0x80 or more would
    // overflow at << 24.
    return quint32(b[0]) | (quint32(b[1]) << 8) | (quint32(b[2]) << 16) | (quint32(b[3]) << 24);
}

std::array<char, 4> HeaderReader::fourcc(quint64 offset) {
    std::array<char, 4> code{};
    read(offset, code.data(), 4);
    return code;
}

std::optional<quint32> HeaderReader::tryU32(quint64 offset) {
    try {
        return u32(offset);
    } catch (const AviError&) {
        // Other exception types still pass through.
        return std::nullopt;
    }
}

std::optional<std::array<char, 4>> HeaderReader::tryFourcc(quint64 offset) {
    try {
        return fourcc(offset);
    } catch (const AviError&) {
        return std::nullopt;
    }
}

} // namespace avi
