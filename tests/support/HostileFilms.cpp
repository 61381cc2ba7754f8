// The crafted MP4: ffmpeg writes a real file; its sample tables are rewritten in place.
#include "support/HostileFilms.h"

#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QtEndian>

namespace hostile {

namespace {

// MP4 numbers are big-endian. Nothing is checked here: the caller must know that four bytes remain
// at `at`.
quint32 be32(const QByteArray& b, qsizetype at) {
    return qFromBigEndian<quint32>(b.constData() + at);
}

void setBe32(QByteArray& b, qsizetype at, quint32 value) {
    qToBigEndian(value, b.data() + at);
}

// Rewrites every stsz, stsc and stts box inside [begin, end); returns how many tables were changed.
int rewriteTables(QByteArray& b, qsizetype begin, qsizetype end, quint32 samples) {
    // The tables keep their length and only numbers inside them change, so no box size or file
    // offset needs mending.
    int changed = 0;
    // A box opens with a 4-byte size, which counts these eight bytes too, and a 4-byte type.
    for (qsizetype at = begin; at + 8 <= end;) {
        const qsizetype size = be32(b, at);
        const QByteArray type = b.mid(at + 4, 4);
        // Sizes 0 and 1 have special meanings in MP4 and are not followed; a 0 would also keep the
        // loop in place forever. A box that overruns its parent ends the walk too, and the tables
        // changed so far still count.
        if (size < 8 || at + size > end)
            break;
        const qsizetype body = at + 8;
        // These boxes hold nothing but other boxes, so their children start right after the
        // header.
        if (type == "moov" || type == "trak" || type == "mdia" || type == "minf" || type == "stbl") {
            changed += rewriteTables(b, body, at + size, samples);
        } else if (type == "stsz" && size >= 20) {
            setBe32(b, body + 4, 1000);    // every sample 1,000 bytes: no per-sample table needed
            setBe32(b, body + 8, samples); // sample count
            ++changed;
        } else if (type == "stsc" && size >= 28 && be32(b, body + 4) >= 1) {
            // The body holds version and flags, the entry count, then the entry's first chunk at 8
            // and its samples per chunk at 12. The size of 28 asked for above is the 8-byte header
            // plus one whole entry.
            setBe32(b, body + 12, samples); // the first chunk holds them all
            ++changed;
        } else if (type == "stts" && size >= 24 && be32(b, body + 4) >= 1) {
            setBe32(b, body + 8, samples); // one run of equal durations
            ++changed;
        }
        at += size;
    }
    return changed;
}

// An EBML element: its ID's bytes, its size (8-byte form), its body.
QByteArray element(quint32 id, const QByteArray& body) {
    QByteArray out;
    // Leading zero bytes are left out, so 0xA3 is written as one byte and 0x4282 as two. An ID
    // holding a zero byte further down would lose it as well.
    for (int shift = 24; shift >= 0; shift -= 8)
        if ((id >> shift) != 0)
            out += char((id >> shift) & 0xFF);
    // The first byte marks an 8-byte size, whose other seven bytes hold the number: a body of 5
    // bytes gives 01 00 00 00 00 00 00 05.
    out += char(0x01);
    for (int shift = 48; shift >= 0; shift -= 8)
        out += char((quint64(body.size()) >> shift) & 0xFF);
    return out + body;
}

QByteArray uintElement(quint32 id, quint32 value) {
    // Small values take four bytes too; EBML allows the leading zeros.
    QByteArray body(4, 0);
    qToBigEndian(value, body.data());
    return element(id, body);
}

} // namespace

// Elements are built from the inside out, because each one's size is written before its body.
bool writeManyTagsFilm(const QString& path, int tags, QString* error) {
    const QByteArray header = element(0x1A45DFA3, element(0x4282, "matroska") + uintElement(0x4287, 4) +
                                                      uintElement(0x4285, 2));
    const QByteArray info = element(0x1549A966, uintElement(0x2AD7B1, 1'000'000) + element(0x4D80, "kovalt"));
    const QByteArray video = element(0xE0, uintElement(0xB0, 320) + uintElement(0xBA, 240));
    const QByteArray track = element(0xAE, uintElement(0xD7, 1) + uintElement(0x73C5, 1) + uintElement(0x83, 1) +
                                               element(0x86, "V_MPEG4/ISO/AVC") + video);
    QByteArray all;
    for (int i = 0; i < tags; ++i) {
        // The number makes each name distinct: T0, T1, T2 and so on, all with the value "v".
        const QByteArray simple =
            element(0x67C8, element(0x45A3, "T" + QByteArray::number(i)) + element(0x4487, "v"));
        all += element(0x7373, element(0x63C0, QByteArray()) + simple);
    }
    // One cluster of one block (track 1, time 0, a key frame) ends the headers, as FFmpeg wants.
    const QByteArray cluster =
        element(0x1F43B675, uintElement(0xE7, 0) + element(0xA3, QByteArray("\x81\x00\x00\x80", 4) + QByteArray(16, 0)));
    const QByteArray segment =
        element(0x18538067, info + element(0x1654AE6B, track) + element(0x1254C367, all) + cluster);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(header + segment) != header.size() + segment.size()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

bool writeSampleTableFilm(const QString& ffmpeg, const QString& path, int tracks, quint32 samples,
                          QString* error) {
    QStringList args{"-v", "error", "-y", "-f", "lavfi", "-i", "testsrc=size=64x64:rate=25", "-frames:v", "1"};
    // Mapping the one input again and again gives that many tracks, each with its own sample
    // tables.
    for (int i = 0; i < tracks; ++i)
        args << "-map" << "0:v";
    args << "-c:v" << "mpeg4" << "-f" << "mp4" << path;
    QProcess run;
    run.start(ffmpeg, args);
    if (!run.waitForFinished(60000) || run.exitStatus() != QProcess::NormalExit || run.exitCode() != 0) {
        if (error)
            *error = QString::fromLocal8Bit(run.readAllStandardError());
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    QByteArray bytes = file.readAll();
    // Each track must yield exactly one stsz, one stsc and one stts: two tracks make 6. Any other
    // count is refused before the changes are written, which leaves ffmpeg's own file at `path`.
    if (rewriteTables(bytes, 0, bytes.size(), samples) != 3 * tracks) {
        if (error)
            *error = QStringLiteral("the sample tables of %1 are not where they were expected").arg(path);
        return false;
    }
    // Reading left the position at the end. The bytes have kept their number, so writing from the
    // start replaces the file exactly.
    file.seek(0);
    return file.write(bytes) == bytes.size();
}

} // namespace hostile
