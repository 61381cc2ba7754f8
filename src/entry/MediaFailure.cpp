// A failed header read in the window's words, in English or Italian. The module reports a status, a
// class for its detail and, in English, FFmpeg's or its own words; the Italian is chosen here by the
// class, so no English is left inside an Italian message.
#include "entry/MediaInspection.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace {

// The Italian for each class of detail; the English is the module's own text.
QString italianDetail(const KovaltMediaFacts& facts) {
    const QString said = QString::fromUtf8(facts.detail);
    switch (facts.detailCode) {
    case KOVALT_DETAIL_INVALID_DATA:
        return QStringLiteral("dati non validi per il formato");
    case KOVALT_DETAIL_END_OF_FILE:
        return QStringLiteral("fine del file");
    case KOVALT_DETAIL_OUT_OF_MEMORY:
        return QStringLiteral("memoria insufficiente");
    case KOVALT_DETAIL_INPUT_OUTPUT:
        return QStringLiteral("errore di lettura del file");
    case KOVALT_DETAIL_REFUSED:
        return QStringLiteral("il file rimanda ad altri file, che non vengono aperti");
    case KOVALT_DETAIL_UNSUPPORTED:
        return QStringLiteral("usa una funzione che questo programma non sa leggere");
    case KOVALT_DETAIL_INTERRUPTED:
        return QStringLiteral("lettura interrotta");
    case KOVALT_DETAIL_FORMAT_NAME:
        // A format's name (e.g. "WAV / WAVE (Waveform Audio)") is a name, the same in both languages.
        return QStringLiteral("formato ") + said;
    case KOVALT_DETAIL_NOT_CONTAINER:
        return QStringLiteral("non è un file Matroska, WebM, MP4 o QuickTime");
    case KOVALT_DETAIL_NO_VIDEO:
        return QStringLiteral("nessun flusso video");
    case KOVALT_DETAIL_NO_FRAME_SIZE:
        return QStringLiteral("il flusso video non ha dimensioni dei fotogrammi");
    case KOVALT_DETAIL_NOT_PLAIN_FILE:
        return QStringLiteral("non è un file normale");
    case KOVALT_DETAIL_FOLDER:
        return QStringLiteral("è una cartella");
    case KOVALT_DETAIL_SYSTEM:
        return QStringLiteral("impossibile aprire il file");
    case KOVALT_DETAIL_SEGMENT_BEYOND_END:
        return QStringLiteral("la dimensione dichiarata del segmento Matroska va oltre la fine del file");
    case KOVALT_DETAIL_CUE_CLUSTER_BEYOND_END:
        return QStringLiteral("il cluster dell'ultimo punto di indice è oltre la fine del file");
    case KOVALT_DETAIL_SAMPLE_BEYOND_END:
        return QStringLiteral("un campione è oltre la fine del file");
    case KOVALT_DETAIL_READ_BYTES_SPENT:
        return facts.detailFigure >= (1 << 20)
                   ? QStringLiteral("legge più di %1 MB di intestazioni").arg(facts.detailFigure >> 20)
                   : QStringLiteral("legge più di %1 byte di intestazioni").arg(facts.detailFigure);
    case KOVALT_DETAIL_READ_TIME_SPENT:
        return QStringLiteral("richiede più di %1 secondi").arg(kovalt_whole_seconds(facts.detailFigure));
    case KOVALT_DETAIL_TOO_MANY_STREAMS:
        return QStringLiteral("più di %1 tracce").arg(facts.detailFigure);
    default: // KOVALT_DETAIL_LIBRARY_OTHER, or a class this program does not know
        return QStringLiteral("errore della libreria che legge i film");
    }
}

QString detailText(const KovaltMediaFacts& facts, AviLanguage language) {
    if (facts.detail[0] == 0)
        return QString();
    return language == AviLanguage::English ? QString::fromUtf8(facts.detail) : italianDetail(facts);
}

// A size in KB (whole) below 1 MB of the larger figure, else in MB with one decimal: 1,024-byte units
// as the size box's MB.
QString amountText(quint64 bytes, bool inMb, const QLocale& locale) {
    if (inMb)
        return locale.toString(double(bytes) / (1024.0 * 1024.0), 'f', 1) + QStringLiteral(" MB");
    return QString::number((bytes + 512) / 1024) + QStringLiteral(" KB");
}

} // namespace

namespace media {

QString presentText(quint64 present, quint64 expected, AviLanguage language) {
    const QLocale locale;
    const bool inMb = expected >= 1024 * 1024;
    // Cut down to a tenth below 10 % (a few KB of a large file is not "0 %"), to a whole above.
    const double share = expected == 0 ? 0 : std::min(double(present) / double(expected), 1.0) * 100;
    const QString percent = share < 10 ? locale.toString(std::floor(share * 10) / 10, 'f', 1)
                                       : QString::number(std::min(int(share), 99));
    const QString have = amountText(present, inMb, locale);
    const QString whole = amountText(expected, inMb, locale);
    return language == AviLanguage::English
               ? QStringLiteral("%1 of %2 present (%3%)").arg(have, whole, percent)
               : QStringLiteral("presenti %1 su %2 (%3%)").arg(have, whole, percent);
}

} // namespace media

AviError mediaFailure(const KovaltMediaFacts& facts, AviLanguage language) {
    using K = AviError::Kind;
    const QString detail = detailText(facts, language);
    switch (facts.status) {
    case KOVALT_MEDIA_TOO_SLOW:
        return AviError(K::FilmTooSlow,
                        inLanguage(language, "This film file takes too long to read",
                             "Il file del film richiede troppo tempo per la lettura"),
                        detail);
    case KOVALT_MEDIA_DAMAGED:
        return AviError(K::DamagedFilm,
                        inLanguage(language, "This film file is damaged", "Il file del film è danneggiato"),
                        detail);
    case KOVALT_MEDIA_INCOMPLETE:
        return AviError(K::IncompleteFilm,
                        inLanguage(language, "This film file is incomplete", "Il file del film è incompleto") +
                            QStringLiteral(": ") +
                            media::presentText(facts.fileSize, facts.expectedSize, language),
                        detail);
    default:
        return AviError(K::NotFilm, inLanguage(language, "This file is no film", "Il file non è un film"), detail);
    }
}
