// Reading a film's parts through the title entry's inspection.
#include "scan/FilmParts.h"

#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

#include "entry/FilmInspection.h"
#include "scan/ScanTexts.h"

namespace scan {

QString ReadablePaths::pathOf(const DiskName& file) {
    if (shownLeadsBack(file))
        return file.shown;
    const std::lock_guard<std::mutex> locked(m_mutex);
    if (!m_links) {
        m_links = std::make_unique<QTemporaryDir>();
        if (!m_links->isValid())
            return file.shown; // no link can be made: the read fails and says so
    }
    const QString name = lastName(file.shown);
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString link = m_links->filePath(QStringLiteral("part%1%2").arg(++m_count).arg(dot > 0 ? name.mid(dot) : QString()));
    if (::symlink(file.raw.constData(), QFile::encodeName(link).constData()) != 0)
        return file.shown;
    return link;
}

PartsRead readParts(const QList<DiskName>& files, AviLanguage language, ReadablePaths& paths,
                    ProbeClient& client, store::NewRecord& record) {
    PartsRead read;
    FilmTotals totals;
    AviTexts texts;
    for (const DiskName& file : files) {
        // Looked at again just before the read: a pipe put in a file's place since the folder was
        // listed would hold the read until something writes to it.
        struct stat st {};
        if (::stat(file.raw.constData(), &st) != 0 || !S_ISREG(st.st_mode)) {
            read.notes << texts::cannotOpen(file.shown, language);
            return read;
        }
        try {
            const std::optional<FilmResult> result = inspectFilm(totals, paths.pathOf(file), language, client);
            if (!result) {
                read.notes << texts::cannotOpen(file.shown, language);
                return read;
            }
            totals = result->totals;
            texts = result->texts;
        } catch (const AviError& error) {
            using K = AviError::Kind;
            if (error.kind() == K::DifferentKinds || error.kind() == K::DifferentCodecs ||
                error.kind() == K::DifferentResolutions || error.kind() == K::DifferentAudioCodecs ||
                error.kind() == K::DifferentAudioChannels)
                read.mismatch = error.message();
            QString why = error.message();
            if (!error.detail().isEmpty())
                why += QStringLiteral(" (") + error.detail() + u')';
            read.notes << texts::partRefused(file.shown, why, language);
            return read;
        } catch (const KovaltError& error) {
            read.notes << texts::partRefused(file.shown, error.message(), language);
            return read;
        }
    }
    // What the title entry's boxes hold after the last part: the texts with their boxes' letter case.
    const AviTexts shown = texts.shown();
    record.length = shown.duration;
    record.sizeMb = shown.sizeMb;
    record.parts = shown.parts;
    record.videoCodec = shown.videoCodec;
    record.width = shown.width;
    record.height = shown.height;
    record.audioCodec = shown.audioCodec;
    record.audioBitrate = shown.audioBitrate;
    record.sampleRate = shown.sampleRate;
    read.readable = true;
    return read;
}

} // namespace scan
