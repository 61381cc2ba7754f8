// The crafted MP4: ffmpeg writes a real file; its sample tables are rewritten in place.
#include "support/HostileFilms.h"

#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QtEndian>

namespace hostile {

namespace {

quint32 be32(const QByteArray& b, qsizetype at) {
    return qFromBigEndian<quint32>(b.constData() + at);
}

void setBe32(QByteArray& b, qsizetype at, quint32 value) {
    qToBigEndian(value, b.data() + at);
}

// Rewrites every stsz, stsc and stts box inside [begin, end); returns how many tables were changed.
int rewriteTables(QByteArray& b, qsizetype begin, qsizetype end, quint32 samples) {
    int changed = 0;
    for (qsizetype at = begin; at + 8 <= end;) {
        const qsizetype size = be32(b, at);
        const QByteArray type = b.mid(at + 4, 4);
        if (size < 8 || at + size > end)
            break;
        const qsizetype body = at + 8;
        if (type == "moov" || type == "trak" || type == "mdia" || type == "minf" || type == "stbl") {
            changed += rewriteTables(b, body, at + size, samples);
        } else if (type == "stsz" && size >= 20) {
            setBe32(b, body + 4, 1000);    // every sample 1,000 bytes: no per-sample table needed
            setBe32(b, body + 8, samples); // sample count
            ++changed;
        } else if (type == "stsc" && size >= 28 && be32(b, body + 4) >= 1) {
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

} // namespace

bool writeSampleTableFilm(const QString& ffmpeg, const QString& path, int tracks, quint32 samples,
                          QString* error) {
    QStringList args{"-v", "error", "-y", "-f", "lavfi", "-i", "testsrc=size=64x64:rate=25", "-frames:v", "1"};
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
    if (rewriteTables(bytes, 0, bytes.size(), samples) != 3 * tracks) {
        if (error)
            *error = QStringLiteral("the sample tables of %1 are not where they were expected").arg(path);
        return false;
    }
    file.seek(0);
    return file.write(bytes) == bytes.size();
}

} // namespace hostile
