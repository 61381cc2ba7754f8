// The inspection of Matroska, WebM, MP4 and QuickTime films: the module's facts become the running
// totals and the texts of the title entry window's boxes, in the forms of the AVI inspection.
#include "entry/MediaInspection.h"

#include "entry/MediaModule.h"
#include "entry/ProbeClient.h"

#include <QFile>

namespace {

// Microseconds to whole seconds, halves to even (as the AVI duration).
quint64 roundedSeconds(quint64 micros) {
    quint64 q = micros / 1'000'000;
    const quint64 r = micros % 1'000'000;
    if (r > 500'000 || (r == 500'000 && (q & 1)))
        ++q;
    return q;
}

// Bits per second to the bytes per second the AVI bit-rate text is formed from; 0 stays unknown.
quint32 byteRateOf(qint64 bitRate) {
    if (bitRate <= 0)
        return 0;
    return quint32(std::min<qint64>((bitRate + 4) / 8, 0xFFFFFFFF));
}

} // namespace

bool isMediaFile(const QString& path) {
    const qsizetype dot = path.lastIndexOf(u'.');
    if (dot < 0 || path.indexOf(u'/', dot) >= 0 || path.indexOf(u'\\', dot) >= 0)
        return false;
    const QString suffix = path.mid(dot + 1).toLower();
    return suffix == u"mkv" || suffix == u"mp4" || suffix == u"m4v" || suffix == u"mov" || suffix == u"webm";
}

KovaltMediaLimits mediaLimits() {
    KovaltMediaLimits limits{};
    limits.probeBytes = 1 << 20;
    limits.readBytes = 64 << 20;
    limits.timeLimitMicros = 5'000'000;
    limits.sampleMicros = 5'000'000;
    return limits;
}

MediaResult addMediaPart(const MediaTotals& before, const KovaltMediaFacts& facts, const QString& path,
                         AviLanguage language) {
    const QString videoCodec = QString::fromUtf8(facts.videoCodec);
    const QString audioCodec = facts.hasAudio ? QString::fromUtf8(facts.audioCodec) : QString();
    const quint32 width = quint32(std::max(facts.width, 0));
    const quint32 height = quint32(std::max(facts.height, 0));
    const quint16 channels = quint16(std::clamp(facts.channels, 0, 0xFFFF));
    const quint32 byteRate = byteRateOf(facts.audioBitRate);
    const quint64 durationMicros = facts.durationMicros > 0 ? quint64(facts.durationMicros) : 0;

    MediaTotals t = before;
    if (before.firstPart) {
        t.videoCodec = videoCodec;
        t.audioCodec = audioCodec;
        t.channels = channels;
        t.width = width;
        t.height = height;
        t.fpsNum = facts.fpsNum;
        t.fpsDen = facts.fpsDen;
        t.sampleRate = quint32(std::max(facts.sampleRate, 0));
        t.sizeTotal = facts.fileSize;
        t.durationMicros = durationMicros;
        t.byteRate = byteRate;
    } else {
        // The rule of AVI parts: same codecs, frame size and channels, checked in this order.
        using K = AviError::Kind;
        if (videoCodec != before.videoCodec)
            throw avi::partMismatch(K::DifferentCodecs, language);
        if (height != before.height || width != before.width)
            throw avi::partMismatch(K::DifferentResolutions, language);
        if (audioCodec != before.audioCodec)
            throw avi::partMismatch(K::DifferentAudioCodecs, language);
        if (channels != before.channels)
            throw avi::partMismatch(K::DifferentAudioChannels, language);
        t.sizeTotal += facts.fileSize;
        t.durationMicros += durationMicros;
        // A part whose audio bit rate is unknown leaves the film's as it is.
        if (byteRate != 0)
            t.byteRate = before.byteRate == 0 ? byteRate : avi::meanHalfEven(before.byteRate, byteRate);
    }
    t.parts = before.parts + 1;
    t.durationSeconds = roundedSeconds(t.durationMicros);
    t.firstPart = false;

    MediaResult result;
    result.totals = t;
    AviTexts& x = result.texts;
    x.sizeMb = avi::sizeMbText(t.sizeTotal);
    x.duration = avi::durationText(t.durationSeconds);
    x.parts = QString::number(t.parts);
    x.videoCodec = media::videoCodecText(t.videoCodec);
    x.width = QString::number(t.width);
    x.height = QString::number(t.height);
    x.fps =
        t.fpsNum > 0 && t.fpsDen > 0 ? avi::fpsText(quint64(t.fpsNum), quint64(t.fpsDen)) : avi::fpsText(0);
    // A film without sound leaves the audio boxes empty, so its record gets no audio codec.
    if (!t.audioCodec.isEmpty()) {
        x.audioCodec = media::audioCodecText(t.audioCodec, language);
        x.audioBitrate = t.byteRate != 0 ? avi::bitrateText(t.byteRate) : QString();
        x.sampleRate = QString::number(t.sampleRate) + QStringLiteral(" Hz");
    }
    x.openButton = avi::openNextPartCaption(language);
    x.title = avi::proposedTitle(path);
    return result;
}

std::optional<MediaResult> inspectMedia(const MediaTotals& totals, const QString& path,
                                        AviLanguage language) {
    return inspectMedia(totals, path, language, sharedProbeClient());
}

std::optional<MediaResult> inspectMedia(const MediaTotals& totals, const QString& path, AviLanguage language,
                                        ProbeClient& client) {
    const QByteArray name = QFile::encodeName(path);
    if (name.isEmpty())
        return std::nullopt;
    const KovaltMediaLimits limits = mediaLimits();
    KovaltMediaFacts facts{};
    static const bool inProcess = qgetenv("KOVALT_PROBE_IN_PROCESS") == "1";
    if (inProcess)
        mediaProbe(language)(name.constData(), &limits, &facts);
    else
        facts = client.probe(name, limits, language);
    if (facts.status == KOVALT_MEDIA_CANNOT_OPEN)
        return std::nullopt;
    if (facts.status != KOVALT_MEDIA_OK)
        throw mediaFailure(facts, language);
    return addMediaPart(totals, facts, path, language);
}
