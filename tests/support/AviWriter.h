#pragma once
// Builds AVI files in code for tests: the RIFF header list the way muxers lay it out (avih, a video
// and an audio stream list, optional JUNK, vprp and OpenDML chunks) and a small movi list.

#include <QByteArray>
#include <QString>

#include <optional>

struct AviWriter {
    QByteArray formType = "AVI ";
    // Video: avih and the first stream list.
    QByteArray handler = "XVID"; // fccHandler of the first strh (4 bytes, padded or cut)
    quint32 microSecPerFrame = 40000;
    quint32 frames = 75;
    quint32 width = 640;
    quint32 height = 272;
    // Audio: the second stream list; absent when audioStream is false (a video-only file).
    bool audioStream = true;
    quint16 audioTag = 0x0055;
    quint16 channels = 2;
    quint32 sampleRate = 48000;
    quint32 byteRate = 16000;
    // The RIFF size field; by default the file's length minus 8.
    std::optional<quint32> riffSize;
    // Chunks muxers add: JUNK padding after strf in the first stream list, a vprp chunk there too,
    // and a JUNK chunk between avih and the first stream list (which moves every later field).
    quint32 junkInVideoList = 0;
    bool vprpInVideoList = false;
    quint32 junkBeforeStreams = 0;
    // OpenDML: "LIST" "odml" "dmlh" with the film's total frame count, after the stream lists.
    std::optional<quint32> odmlTotalFrames;
    // dwLength of the video stream header: by default the OpenDML total if set, else `frames`.
    std::optional<quint32> videoStreamLength;
    // When larger than the built bytes, the written file is extended to this length (sparse).
    quint64 fileLength = 0;

    QByteArray bytes() const;
    // Writes bytes() to `path` and extends it to fileLength; false on any failure.
    bool write(const QString& path) const;
};
