// Non-blocking opens and whole positioned reads of the scanned tree's files.
#include "scan/RawFile.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace scan {

RawFile::RawFile(const QByteArray& path) : m_fd(::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)) {
    if (m_fd < 0) {
        m_openError = errno;
        return;
    }
    struct stat st {};
    // Asks the open descriptor, not the path, so a later swap of the path cannot change the
    // answer. Otherwise m_regular stays false and both reads return nothing.
    if (::fstat(m_fd, &st) == 0 && S_ISREG(st.st_mode)) {
        m_regular = true;
        m_size = st.st_size;
    }
}

RawFile::~RawFile() {
    if (m_fd >= 0)
        ::close(m_fd);
}

QByteArray RawFile::readAt(qint64 offset, qint64 length) const {
    // Subtracting instead of adding offset and length avoids overflow; offset is known to be
    // within m_size by then. With size 10, offset 8 and length 3, 3 > 2 gives an empty array.
    if (!m_regular || offset < 0 || length <= 0 || offset > m_size || length > m_size - offset)
        return {};
    QByteArray out(length, Qt::Uninitialized);
    qint64 got = 0;
    while (got < length) {
        const ssize_t n = ::pread(m_fd, out.data() + got, size_t(length - got), off_t(offset + got));
        if (n < 0 && errno == EINTR)
            continue;
        // Zero means the file has shrunk since fstat: a partial result is dropped, as callers
        // count on the full length.
        if (n <= 0)
            return {};
        got += n;
    }
    return out;
}

QByteArray RawFile::readStart(qint64 limit, int* readError) const {
    // readError is left untouched here, so callers check isRegular() first.
    if (!m_regular || limit <= 0)
        return {};
    // Read to the end or the limit, whichever comes first: the size from fstat may be out of date.
    QByteArray bytes(limit, Qt::Uninitialized);
    qint64 got = 0;
    while (got < limit) {
        const ssize_t n = ::pread(m_fd, bytes.data() + got, size_t(limit - got), off_t(got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            if (readError)
                *readError = errno;
            return {};
        }
        if (n == 0)
            break;
        got += n;
    }
    // Cuts off the uninitialized tail that no read filled.
    bytes.truncate(got);
    return bytes;
}

bool RawFile::startsAsJpeg() const {
    return readAt(0, 3) == QByteArray("\xFF\xD8\xFF", 3);
}

} // namespace scan
