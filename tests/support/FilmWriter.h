#pragma once
// Films in Matroska, WebM, MP4 and QuickTime written by the ffmpeg program for tests: test patterns
// and noise (noise keeps an audio encoder at the bit rate it was given), small frames, a few seconds.
// The caller checks first that ffmpeg is there (KOVALT_REQUIRE_TOOL in support/RequiredTool.h).

#include <QString>
#include <QStringList>

struct FilmWriter {
    QString videoCodec = QStringLiteral("libx264"); // an ffmpeg encoder
    QString size = QStringLiteral("320x240");
    QString rate = QStringLiteral("25");        // frames per second, "24000/1001" as ffmpeg takes it
    QString audioCodec = QStringLiteral("aac"); // an ffmpeg encoder; empty: no sound
    QString audioBitRate = QStringLiteral("128k");
    int sampleRate = 48000;
    int channels = 2;
    double seconds = 2;
    QStringList extra; // further output options, e.g. {"-movflags", "+faststart"}

    // Writes the film to `path` (the container follows the extension). False with ffmpeg's message in
    // `error` when it cannot (an encoder this ffmpeg lacks, for instance).
    bool write(const QString& ffmpeg, const QString& path, QString* error = nullptr) const;
};
