// Walking Matroska's EBML elements and MP4's boxes to the attached picture.
#include "scan/AttachedCover.h"

#include <QList>

#include <algorithm>

#include "scan/RawFile.h"

namespace scan {

namespace {

// A film's positioned reads. The headers of most films lie in their first few kilobytes: that block
// is read once and the many small reads of a walk come from it.
class FilmFile {
public:
    explicit FilmFile(const QByteArray& path) : m_file(path) {}
    qint64 size() const { return m_file.size(); }
    // Exactly `length` bytes at `offset`, or an empty array.
    QByteArray read(qint64 offset, qint64 length) const {
        if (size() <= 0 || offset < 0 || length <= 0 || offset > size() || length > size() - offset)
            return {};
        if (!m_headRead) {
            m_headRead = true;
            m_head = m_file.readAt(0, std::min(size(), kHeadBlock));
        }
        if (offset + length <= m_head.size())
            return m_head.mid(offset, length);
        return m_file.readAt(offset, length);
    }

private:
    static constexpr qint64 kHeadBlock = 64 * 1024;

    RawFile m_file;
    mutable QByteArray m_head;
    mutable bool m_headRead = false;
};

// Enough elements or boxes for any real film's headers; a crafted file cannot keep the walk going.
constexpr int kMaxSteps = 4096;

QString formatOf(const QByteArray& head) {
    if (head.startsWith("\xFF\xD8\xFF"))
        return QStringLiteral("jpeg");
    if (head.startsWith("\x89PNG\r\n\x1A\n"))
        return QStringLiteral("png");
    return {};
}

// --- Matroska ---------------------------------------------------------------------------------

struct Element {
    quint32 id = 0;
    qint64 dataStart = 0;
    qint64 size = -1; // -1: unknown size
    qint64 end() const { return dataStart + size; }
};

// The EBML element header at `pos`; false at the end of the file or on a malformed header.
bool readElement(const FilmFile& f, qint64 pos, Element& e) {
    const QByteArray head = f.read(pos, std::min<qint64>(12, f.size() - pos));
    if (head.isEmpty())
        return false;
    const auto byte = [&](int i) { return quint8(head[i]); };
    int idLength = 1;
    while (idLength <= 4 && !(byte(0) & (0x80 >> (idLength - 1))))
        ++idLength;
    if (idLength > 4 || idLength >= head.size())
        return false;
    e.id = 0;
    for (int i = 0; i < idLength; ++i)
        e.id = (e.id << 8) | byte(i);
    const quint8 first = byte(idLength);
    int sizeLength = 1;
    while (sizeLength <= 8 && !(first & (0x80 >> (sizeLength - 1))))
        ++sizeLength;
    if (sizeLength > 8 || idLength + sizeLength > head.size())
        return false;
    quint64 size = first & (0xFF >> sizeLength);
    bool allOnes = size == (0xFFu >> sizeLength);
    for (int i = 1; i < sizeLength; ++i) {
        size = (size << 8) | byte(idLength + i);
        allOnes = allOnes && byte(idLength + i) == 0xFF;
    }
    e.dataStart = pos + idLength + sizeLength;
    e.size = allOnes ? -1 : qint64(size);
    if (e.size > f.size() - e.dataStart)
        e.size = allOnes ? -1 : f.size() - e.dataStart; // a cut file: what is there
    return true;
}

quint64 readUnsigned(const FilmFile& f, const Element& e) {
    if (e.size <= 0 || e.size > 8)
        return 0;
    quint64 value = 0;
    for (char c : f.read(e.dataStart, e.size))
        value = (value << 8) | quint8(c);
    return value;
}

constexpr quint32 kSegment = 0x18538067, kSeekHead = 0x114D9B74, kSeek = 0x4DBB, kSeekId = 0x53AB,
                  kSeekPosition = 0x53AC, kAttachments = 0x1941A469, kAttachedFile = 0x61A7,
                  kFileName = 0x466E, kFileMime = 0x4660, kFileData = 0x465C, kCluster = 0x1F43B675;

struct Candidate {
    QString name;
    QString mime;
    Element data;
};

AttachedPicture fromAttachments(const FilmFile& f, const Element& attachments, qint64 limit, int& steps) {
    QList<Candidate> candidates;
    for (qint64 pos = attachments.dataStart; pos < attachments.end() && ++steps < kMaxSteps;) {
        Element file;
        if (!readElement(f, pos, file) || file.size < 0)
            break;
        if (file.id == kAttachedFile) {
            Candidate c;
            for (qint64 p = file.dataStart; p < file.end() && ++steps < kMaxSteps;) {
                Element child;
                if (!readElement(f, p, child) || child.size < 0)
                    break;
                if (child.id == kFileName && child.size <= 1024)
                    c.name = QString::fromUtf8(f.read(child.dataStart, child.size)).toLower();
                else if (child.id == kFileMime && child.size <= 256)
                    c.mime = QString::fromUtf8(f.read(child.dataStart, child.size)).toLower();
                else if (child.id == kFileData)
                    c.data = child;
                p = child.end();
            }
            if (c.mime.startsWith(u"image/") && c.data.size > 0)
                candidates.append(c);
        }
        pos = file.end();
    }
    if (candidates.isEmpty())
        return {};
    Candidate chosen = candidates.first();
    for (const Candidate& c : std::as_const(candidates))
        if (c.name.startsWith(u"cover.")) {
            chosen = c;
            break;
        }
    AttachedPicture picture;
    if (chosen.data.size > limit) {
        picture.refusedSize = chosen.data.size;
        return picture;
    }
    const QByteArray bytes = f.read(chosen.data.dataStart, chosen.data.size);
    picture.format = formatOf(bytes);
    picture.bytes = bytes; // with no format when it is no JPEG or PNG: the caller says so
    return picture;
}

AttachedPicture fromMatroska(const FilmFile& f, qint64 limit) {
    Element header;
    if (!readElement(f, 0, header) || header.id != 0x1A45DFA3 || header.size < 0)
        return {};
    Element segment;
    if (!readElement(f, header.end(), segment) || segment.id != kSegment)
        return {};
    const qint64 segmentEnd = segment.size < 0 ? f.size() : segment.end();
    qint64 seekedAttachments = -1;
    int steps = 0;
    // The top level up to the first cluster; attachments written after the clusters are reached
    // through the seek head instead of across the film's data.
    for (qint64 pos = segment.dataStart; pos < segmentEnd && ++steps < kMaxSteps;) {
        Element e;
        if (!readElement(f, pos, e))
            break;
        if (e.id == kAttachments && e.size >= 0)
            return fromAttachments(f, e, limit, steps);
        if (e.id == kSeekHead && e.size >= 0) {
            for (qint64 p = e.dataStart; p < e.end() && ++steps < kMaxSteps;) {
                Element seek;
                if (!readElement(f, p, seek) || seek.size < 0)
                    break;
                if (seek.id == kSeek) {
                    quint64 id = 0;
                    qint64 position = -1;
                    for (qint64 q = seek.dataStart; q < seek.end() && ++steps < kMaxSteps;) {
                        Element child;
                        if (!readElement(f, q, child) || child.size < 0)
                            break;
                        if (child.id == kSeekId)
                            id = readUnsigned(f, child);
                        else if (child.id == kSeekPosition)
                            position = qint64(readUnsigned(f, child));
                        q = child.end();
                    }
                    if (id == kAttachments && position >= 0)
                        seekedAttachments = segment.dataStart + position;
                }
                p = seek.end();
            }
        }
        if (e.id == kCluster || e.size < 0)
            break;
        pos = e.end();
    }
    Element e;
    if (seekedAttachments >= 0 && readElement(f, seekedAttachments, e) && e.id == kAttachments && e.size >= 0)
        return fromAttachments(f, e, limit, steps);
    return {};
}

// --- MP4 --------------------------------------------------------------------------------------

struct Box {
    QByteArray type;
    qint64 dataStart = 0;
    qint64 end = 0;
};

bool readBox(const FilmFile& f, qint64 pos, qint64 parentEnd, Box& box) {
    const QByteArray head = f.read(pos, std::min<qint64>(16, parentEnd - pos));
    if (head.size() < 8)
        return false;
    const auto be32 = [&](int at) {
        return (quint32(quint8(head[at])) << 24) | (quint32(quint8(head[at + 1])) << 16) |
               (quint32(quint8(head[at + 2])) << 8) | quint32(quint8(head[at + 3]));
    };
    quint64 size = be32(0);
    box.type = head.mid(4, 4);
    box.dataStart = pos + 8;
    if (size == 1) {
        if (head.size() < 16)
            return false;
        size = (quint64(be32(8)) << 32) | be32(12);
        box.dataStart = pos + 16;
    } else if (size == 0) {
        size = quint64(parentEnd - pos);
    }
    if (size < quint64(box.dataStart - pos) || size > quint64(parentEnd - pos))
        return false;
    box.end = pos + qint64(size);
    return true;
}

// The first child of type `type` in [start, end).
bool findBox(const FilmFile& f, qint64 start, qint64 end, const char* type, Box& found, int& steps) {
    for (qint64 pos = start; pos < end && ++steps < kMaxSteps;) {
        Box box;
        if (!readBox(f, pos, end, box))
            return false;
        if (box.type == type) {
            found = box;
            return true;
        }
        pos = box.end;
    }
    return false;
}

AttachedPicture fromMp4(const FilmFile& f, qint64 limit) {
    int steps = 0;
    Box moov, udta, meta, ilst, covr, data;
    if (!findBox(f, 0, f.size(), "moov", moov, steps) || !findBox(f, moov.dataStart, moov.end, "udta", udta, steps) ||
        !findBox(f, udta.dataStart, udta.end, "meta", meta, steps))
        return {};
    // In MP4 'meta' is a full box (four bytes of version and flags before its children); QuickTime
    // writes it without them, its 'hdlr' child right at the start.
    const qint64 children = f.read(meta.dataStart + 4, 4) == "hdlr" ? meta.dataStart : meta.dataStart + 4;
    if (!findBox(f, children, meta.end, "ilst", ilst, steps) ||
        !findBox(f, ilst.dataStart, ilst.end, "covr", covr, steps) ||
        !findBox(f, covr.dataStart, covr.end, "data", data, steps))
        return {};
    // Four bytes of type (13 JPEG, 14 PNG) and four of locale before the picture.
    const qint64 start = data.dataStart + 8;
    const qint64 size = data.end - start;
    AttachedPicture picture;
    if (size <= 0)
        return picture;
    if (size > limit) {
        picture.refusedSize = size;
        return picture;
    }
    const QByteArray bytes = f.read(start, size);
    picture.format = formatOf(bytes);
    picture.bytes = bytes; // with no format when it is no JPEG or PNG: the caller says so
    return picture;
}

} // namespace

AttachedPicture attachedPicture(const QByteArray& path, qint64 limit) {
    const FilmFile f(path);
    if (f.size() < 8)
        return {};
    const QByteArray head = f.read(0, 8);
    if (head.startsWith("\x1A\x45\xDF\xA3"))
        return fromMatroska(f, limit);
    if (head.mid(4, 4) == "ftyp" || head.mid(4, 4) == "moov" || head.mid(4, 4) == "free" || head.mid(4, 4) == "wide")
        return fromMp4(f, limit);
    return {};
}

} // namespace scan
