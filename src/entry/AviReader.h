#pragma once
// Positioned little-endian reads of an AVI file's header fields: the first block of the file is read
// once and serves every field inside it; a field the header sizes place beyond it gets its own read.

#include <QByteArray>
#include <QString>

#include <array>
#include <optional>

namespace avi {

// Where the bytes come from: an open file, or a file already in memory.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Up to `size` bytes at `offset` into `into`; fewer only at the end of the file. A device error
    // throws AviError(ReadFailed) with the system's text.
    virtual qint64 readAt(quint64 offset, char* into, qint64 size) = 0;
    // The file's length in bytes.
    virtual quint64 length() = 0;
};

class MemorySource : public ByteSource {
public:
    explicit MemorySource(const QByteArray& bytes) : m_bytes(bytes) {}
    qint64 readAt(quint64 offset, char* into, qint64 size) override;
    quint64 length() override { return quint64(m_bytes.size()); }

private:
    const QByteArray& m_bytes;
};

// A file opened read-only for the life of the object (closed on every way out).
class FileSource : public ByteSource {
public:
    // isOpen() is false when the file cannot be opened.
    explicit FileSource(const QString& path);
    ~FileSource() override;
    FileSource(const FileSource&) = delete;
    FileSource& operator=(const FileSource&) = delete;
    bool isOpen() const { return m_fd >= 0; }
    qint64 readAt(quint64 offset, char* into, qint64 size) override;
    quint64 length() override;
    // A folder opens for reading here but is no file: its first read fails and sets this.
    bool isFolder() const { return m_isFolder; }

private:
    int m_fd = -1;
    bool m_isFolder = false;
};

class HeaderReader {
public:
    // Enough for the whole header list of files written by the usual muxers.
    static constexpr qint64 blockSize = 16 * 1024;

    explicit HeaderReader(ByteSource& source);

    // Each throws AviError(ReadBeyondEnd) when the field does not lie wholly inside the file.
    quint16 u16(quint64 offset);
    quint32 u32(quint64 offset);
    std::array<char, 4> fourcc(quint64 offset);

    // The same without an error: std::nullopt past the end or on a device error.
    std::optional<quint32> tryU32(quint64 offset);
    std::optional<std::array<char, 4>> tryFourcc(quint64 offset);

    quint64 fileLength() { return m_source.length(); }

private:
    void read(quint64 offset, char* into, qint64 size);

    ByteSource& m_source;
    QByteArray m_block;
    bool m_blockHoldsEnd = false; // the block stops at the end of the file
};

} // namespace avi
