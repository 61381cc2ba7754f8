// Films written by the ffmpeg program for tests.
#include "FilmWriter.h"

#include <QProcess>

bool FilmWriter::write(const QString& ffmpeg, const QString& path, QString* error) const {
    const QString duration = QString::number(seconds);
    QStringList args{"-loglevel",
                     "error",
                     "-y",
                     "-f",
                     "lavfi",
                     "-i",
                     QStringLiteral("testsrc=size=%1:rate=%2").arg(size, rate)};
    if (!audioCodec.isEmpty())
        args << "-f"
             << "lavfi"
             << "-i" << QStringLiteral("anoisesrc=sample_rate=%1:amplitude=0.5").arg(sampleRate);
    // Both generated sources run without end, so this duration is what stops ffmpeg.
    args << "-t" << duration << "-c:v" << videoCodec << "-pix_fmt"
         << "yuv420p";
    if (audioCodec.isEmpty())
        args << "-an";
    else
        args << "-c:a" << audioCodec << "-b:a" << audioBitRate << "-ar" << QString::number(sampleRate)
             << "-ac" << QString::number(channels);
    // ffmpeg applies options to the output file named after them, so the path must come last.
    // Coming after the defaults, an extra option can override one of them.
    args << extra << path;
    QProcess process;
    process.start(ffmpeg, args);
    // This also fails when ffmpeg could not be started or runs longer than two minutes.
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        // A program that never started has no error output, so Qt's own message is added.
        if (error)
            *error = QString::fromLocal8Bit(process.readAllStandardError()) + process.errorString();
        return false;
    }
    return true;
}
