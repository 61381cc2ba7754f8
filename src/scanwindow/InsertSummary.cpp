// The insert's summary, counted by reason.
#include "scanwindow/InsertSummary.h"

#include <QMap>

#include "scan/ScanTexts.h"
#include "scanwindow/WindowTexts.h"

namespace {

// "1 trailer" / "3 trailers": `one` for a count of one, `many` for the rest.
QString counted(int n, bool english, const char* oneEn, const char* manyEn, const char* oneIt, const char* manyIt) {
    // Only a count of exactly 1 takes the singular, so zero reads as a plural: 0 gives "0 films
    // went in".
    return QString::number(n) + u' ' + texts::pick(english, n == 1 ? oneEn : manyEn, n == 1 ? oneIt : manyIt);
}

QString reasonCount(scan::LeftOutReason reason, int n, bool en) {
    using R = scan::LeftOutReason;
    // Each case passes its full wording in both languages, because some reasons change more than a
    // final letter: "episode of a series" becomes "episodes of series".
    switch (reason) {
    case R::Sample:
        return counted(n, en, "sample", "samples", "campione", "campioni");
    case R::Trailer:
        return counted(n, en, "trailer", "trailers", "trailer", "trailer");
    case R::Extra:
        return counted(n, en, "extra", "extras", "contenuto extra", "contenuti extra");
    case R::Episode:
        return counted(n, en, "episode of a series", "episodes of series", "episodio di una serie",
                       "episodi di serie");
    case R::NotAFile:
        return counted(n, en, "not a regular file", "not regular files", "non è un file normale",
                       "non sono file normali");
    }
    // Reached only by a value that none of the cases names; the bare number still keeps those
    // files in the list.
    return QString::number(n);
}

} // namespace

QString leftOutCounts(const QList<scan::LeftOutFile>& leftOut, bool english) {
    // The map sorts by key, so the order in which the scan met the files does not affect the text.
    // A reason seen for the first time starts at 0 before the increment, and a reason with no
    // files gets no entry, so no "0 samples" can appear.
    QMap<int, int> byReason; // in the order the reasons are declared
    for (const scan::LeftOutFile& file : leftOut)
        ++byReason[int(file.reason)];
    QStringList parts;
    for (auto it = byReason.cbegin(); it != byReason.cend(); ++it)
        parts << reasonCount(scan::LeftOutReason(it.key()), it.value(), english);
    return parts.join(QStringLiteral(", "));
}

QString insertSummary(int insertedNow, const FoundFilmsModel::Tally& list,
                      const QList<scan::LeftOutFile>& leftOut, const QStringList& refusals, bool en) {
    // This count covers one insert and is printed even when zero, whereas the figures from `list`
    // are tallies over the whole list and are skipped at zero.
    QString text = counted(insertedNow, en, "film went in", "films went in", "film inserito", "film inseriti");
    if (list.completed)
        text += QStringLiteral(", ") + counted(list.completed, en, "catalogued film completed", "catalogued films completed",
                                               "film del catalogo completato", "film del catalogo completati");
    // Phrases about films are gathered first, so that the ending can be chosen by whether there
    // are any.
    QStringList films;
    if (list.inCatalogue)
        films << QString::number(list.inCatalogue) + u' ' + scan::texts::alreadyInCatalogue(texts::languageOf(en));
    if (list.repeated)
        films << counted(list.repeated, en, "repeated in the scan", "repeated in the scan", "ripetuto nella scansione",
                         "ripetuti nella scansione");
    if (list.unreadable)
        films << counted(list.unreadable, en, "that cannot be read", "that cannot be read", "illeggibile", "illeggibili");
    if (list.refused) {
        // Several films can be turned down for the same reason, so each reason is named once while
        // the count stays per film: three films with reasons A, B, A give "3 turned down (A; B)".
        QStringList whys = refusals;
        whys.removeDuplicates();
        films << counted(list.refused, en, "turned down", "turned down", "rifiutato", "rifiutati") +
                     QStringLiteral(" (") + whys.join(QStringLiteral("; ")) + u')';
    }
    if (list.unticked)
        films << counted(list.unticked, en, "left unticked", "left unticked", "non selezionato", "non selezionati");
    // Empty exactly when the scan left no file out, which the tests below rely on.
    const QString files = leftOutCounts(leftOut, en);
    if (films.isEmpty() && files.isEmpty())
        return text + texts::pick(en, "; nothing was left out.", "; nessuno escluso.");
    text += texts::pick(en, ". Left out: ", ". Esclusi: ");
    if (!films.isEmpty())
        text += films.join(QStringLiteral(", "));
    if (!files.isEmpty()) {
        // The semicolon parts films from files, and is needed only when both are present.
        if (!films.isEmpty())
            text += QStringLiteral("; ");
        // The total comes before its breakdown: two samples and a trailer give "3 files not
        // catalogued: 2 samples, 1 trailer".
        const int n = int(leftOut.size());
        text += counted(n, en, "file not catalogued", "files not catalogued", "file non catalogato",
                        "file non catalogati") +
                QStringLiteral(": ") + files;
    }
    return text + u'.';
}
