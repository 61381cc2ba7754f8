// The scan's texts in both languages.
#include "scan/ScanTexts.h"

#include <QStringList>

namespace scan::texts {

// Turns the outcomes of a scan into sentences for the user. The functions hand an English and an
// Italian wording to inLanguage and then fill the %1 and %2 markers, so both wordings of a text
// must carry the same markers. They share no state and can be called in any order. The last one,
// notInsertedWhy, sits on top of the status texts: it picks the one that fits a film, or returns a
// sentence already stored in the film.
QString leftOutWhy(LeftOutReason reason, AviLanguage language) {
    switch (reason) {
    case LeftOutReason::Sample:
        return inLanguage(language, "a sample", "un campione");
    case LeftOutReason::Trailer:
        return inLanguage(language, "a trailer", "un trailer");
    case LeftOutReason::Extra:
        return inLanguage(language, "an extra (making of, featurette, deleted scene...)",
                    "un contenuto extra (making of, featurette, scena tagliata...)");
    case LeftOutReason::Episode:
        return inLanguage(language, "an episode of a series", "un episodio di una serie");
    case LeftOutReason::NotAFile:
        return inLanguage(language, "not a regular file (a pipe, socket or device): never opened",
                    "non è un file normale (pipe, socket o dispositivo): mai aperto");
    }
    // Reached only by a value outside the cases above. Without a default label, a compiler can
    // warn when a new reason has no text yet.
    return {};
}

QString unreadableFolder(const QString& path, const QString& reason, AviLanguage language) {
    // Both values go in through one arg call, which replaces the markers in a single pass. With
    // chained calls, a path such as "/mnt/a%2b" would have the reason written into its middle.
    return inLanguage(language, "Folder not read: %1 (%2)", "Cartella non letta: %1 (%2)").arg(path, reason);
}

QString folderSeenBefore(const QString& path, const QString& readBy, AviLanguage language) {
    return inLanguage(language, "Folder already read through another path: %1 leads to %2",
                      "Cartella già letta da un altro percorso: %1 porta a %2")
        .arg(path, readBy);
}

// Expects at least one number, since an empty list would fall through to the plural wording with
// nothing in it. The numbers appear in the order given: 2 and 4 give "parts 2, 4 are missing".
QString missingParts(const QList<int>& numbers, AviLanguage language) {
    QStringList list;
    for (int n : numbers)
        list << QString::number(n);
    if (numbers.size() == 1)
        return inLanguage(language, "part %1 is missing", "manca la parte %1").arg(list.first());
    return inLanguage(language, "parts %1 are missing", "mancano le parti %1").arg(list.join(QStringLiteral(", ")));
}

QString repeatedPart(int number, AviLanguage language) {
    return inLanguage(language, "two files are part %1: not inserted", "due file sono la parte %1: non inserito")
        .arg(number);
}

QString nameNotUtf8(const QString& name, AviLanguage language) {
    return inLanguage(language, "the name %1 is not UTF-8: read as Latin-1 (Windows-1252)",
                      "il nome %1 non è UTF-8: letto come Latin-1 (Windows-1252)")
        .arg(name);
}

QString cannotOpen(const QString& path, AviLanguage language) {
    return inLanguage(language, "cannot be read: %1", "illeggibile: %1").arg(path);
}

QString partRefused(const QString& path, const QString& why, AviLanguage language) {
    // The reason is inserted as it comes, so the caller must already have it in the same language.
    return inLanguage(language, "%1: %2 (not inserted)", "%1: %2 (non inserito)").arg(path, why);
}

QString nfoUnreadable(const QString& nfoName, const QString& why, AviLanguage language) {
    return inLanguage(language, "%1 not read as a film's NFO: %2", "%1 non letto come NFO del film: %2").arg(nfoName, why);
}

QString nfoOnlyLink(const QString& nfoName, AviLanguage language) {
    return inLanguage(language, "%1 holds no film details (only a link)", "%1 non contiene dati del film (solo un link)")
        .arg(nfoName);
}

QString nfoNotFilm(const QString& nfoName, AviLanguage language) {
    return inLanguage(language, "%1 is not a film description", "%1 non è una descrizione del film").arg(nfoName);
}

// The limit is written into both wordings instead of being passed in, so a change to how much of
// an NFO is read must be repeated here.
QString nfoCut(const QString& nfoName, AviLanguage language) {
    return inLanguage(language, "%1 is longer than 1 MiB: only its first 1 MiB was read",
                "%1 supera 1 MiB: ne è stato letto solo il primo MiB")
        .arg(nfoName);
}

QString nfoEntities(const QString& nfoName, AviLanguage language) {
    return inLanguage(language, "%1 declares or uses entities of its own: they were left out",
                "%1 dichiara o usa entità proprie: sono state tralasciate")
        .arg(nfoName);
}

QString coverNotJpeg(const QString& name, AviLanguage language) {
    return inLanguage(language, "%1 is no JPEG picture: not used as the cover", "%1 non è un'immagine JPEG: non usata come copertina")
        .arg(name);
}

QString coverNotPicture(const QString& name, AviLanguage language) {
    return inLanguage(language, "%1 is no PNG picture that can be read: not used as the cover",
                      "%1 non è un'immagine PNG leggibile: non usata come copertina")
        .arg(name);
}

// The integer division rounds down to whole units of 1,048,576 bytes: 26,000,000 bytes are shown
// as 24 MB, and anything under one unit as 0.
QString attachedCoverTooLarge(qint64 bytes, AviLanguage language) {
    return inLanguage(language, "the picture attached to the film is too large (%1 MB): not used",
                "l'immagine allegata al film è troppo grande (%1 MB): non usata")
        .arg(bytes / (1024 * 1024));
}

QString attachedCoverUnusable(const QString& why, AviLanguage language) {
    return inLanguage(language, "the picture attached to the film was not saved: %1",
                "l'immagine allegata al film non è stata salvata: %1")
        .arg(why);
}

QString otherCopyKept(const QString& keptPath, CopyReason reason, AviLanguage language) {
    // Chosen apart from the sentence because it fills the brackets at the end; a reason without a
    // case would leave them empty.
    QString why;
    switch (reason) {
    case CopyReason::Nfo:
        why = inLanguage(language, "it has an NFO", "ha un NFO");
        break;
    case CopyReason::Pixels:
        why = inLanguage(language, "it has more pixels", "ha più pixel");
        break;
    case CopyReason::Cover:
        why = inLanguage(language, "it has a cover", "ha una copertina");
        break;
    case CopyReason::Larger:
        why = inLanguage(language, "its file is larger", "il suo file è più grande");
        break;
    case CopyReason::First:
        why = inLanguage(language, "it comes first", "viene prima");
        break;
    }
    return inLanguage(language, "another copy is kept: %1 (%2)", "si tiene un'altra copia: %1 (%2)").arg(keptPath, why);
}

QString alreadyInCatalogue(AviLanguage language) {
    return inLanguage(language, "already in the catalogue", "già nel catalogo");
}

// Translates the catalogue's field names into words for the user, keeping their order: Kind and
// Trama give "kind, plot" in English.
QString canBeCompleted(const QStringList& fields, AviLanguage language) {
    QStringList names;
    for (const QString& field : fields) {
        // The comparisons are exact and case-sensitive. Whatever matches none of the three names
        // is called the cover, so a new completable field needs a branch of its own before the
        // last else.
        if (field == u"Kind")
            names << inLanguage(language, "kind", "genere");
        else if (field == u"Actors")
            names << inLanguage(language, "actor", "interprete");
        else if (field == u"Trama")
            names << inLanguage(language, "plot", "trama");
        else
            names << inLanguage(language, "cover", "copertina");
    }
    return inLanguage(language, "in the catalogue, can be completed: %1", "nel catalogo, completabile: %1")
        .arg(names.join(QStringLiteral(", ")));
}

QString repeatedInScan(AviLanguage language) {
    return inLanguage(language, "the same title as another film of this scan", "lo stesso titolo di un altro film di questa scansione");
}

QString noTitle(AviLanguage language) {
    return inLanguage(language, "no title", "nessun titolo");
}

QString fieldRefused(const QString& why, AviLanguage language) {
    return inLanguage(language, "a field was refused: %1", "un campo è stato rifiutato: %1").arg(why);
}

// The first test that matches decides, so a film with several obstacles shows only one: a repeated
// film without a title is reported as repeated.
QString notInsertedWhy(const FoundFilm& film, AviLanguage language) {
    // An unreadable film must carry its reason as its first note, because an empty answer tells
    // the caller that the film can go in. The note is returned as stored, whatever the language
    // asked for.
    if (!film.readable)
        return film.notes.value(0);
    if (film.status == FilmStatus::InCatalogue)
        return alreadyInCatalogue(language);
    // The stored sentence about the kept copy is preferred because it can say more than the
    // general text; it too stays in the language it was written in.
    if (film.status == FilmStatus::Repeated)
        return film.keptCopy.isEmpty() ? repeatedInScan(language) : film.keptCopy;
    if (film.status == FilmStatus::Completable)
        return canBeCompleted(film.completes, language);
    // Trimmed first, so a title made only of blanks counts as none.
    if (film.record.title.trimmed().isEmpty())
        return noTitle(language);
    return {};
}

} // namespace scan::texts
