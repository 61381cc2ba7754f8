#pragma once
// A file of the scanned tree, opened by its raw path without blocking, so a FIFO or device put in a
// file's place between the listing and the read is refused rather than waited on. It is read only
// when it is a regular file; closed when the object goes.

#include <QByteArray>

namespace scan {

class RawFile {
public:
    explicit RawFile(const QByteArray& path);
    ~RawFile();
    RawFile(const RawFile&) = delete;
    RawFile& operator=(const RawFile&) = delete;

    // The system's error when the file could not be opened; 0 when it was.
    int openError() const { return m_openError; }
    bool isRegular() const { return m_regular; }
    qint64 size() const { return m_size; }
    // Exactly `length` bytes at `offset`, or an empty array.
    QByteArray readAt(qint64 offset, qint64 length) const;
    // The file's first `limit` bytes, fewer when it is shorter; `readError` gets the system's error
    // when a read fails (the array is then empty).
    QByteArray readStart(qint64 limit, int* readError = nullptr) const;
    // Whether it starts as every JPEG file does (FF D8 FF).
    bool startsAsJpeg() const;

private:
    int m_fd = -1;
    int m_openError = 0;
    bool m_regular = false;
    qint64 m_size = 0;
};

} // namespace scan
