// The whole-folder scan from the command line: the same scan, statuses and insert as the
// "Catalogue a disc" window, printed as text or JSON Lines.
#include "AdminScan.h"
#include "ProgressLine.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>

#include "platform/ControlCharacters.h"
#include "platform/Error.h"
#include "scan/DiscScan.h"
#include "scan/FilmTitle.h"
#include "scan/ScanTexts.h"
#include "store/CatalogueTables.h"

namespace admin {

namespace {

// Filled by parse. The defaults are what a line without options means: films are inserted, results
// are printed as text and messages are in English. The disc Id is kept as typed, so scan trims it
// itself where it checks it.
struct ScanArguments {
    QString disc;
    bool dryRun = false;
    bool json = false;
    bool complete = false; // films in the catalogue fill the empty Kind, Actors, Trama, Cover of their record
    AviLanguage language = AviLanguage::English;
    QStringList folders;
};

// Reading starts at index 1; the first argument is not looked at. False means an unknown option, a
// bad language or no folder, and scan then returns 2 without printing anything. A repeated --disc
// or --lang keeps its last value.
bool parse(const QStringList& arguments, ScanArguments& parsed) {
    bool optionsEnded = false;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& arg = arguments[i];
        // Only the first "--" ends the options. Whatever follows is a folder unless it is empty:
        // "-- -old" gives the folder "-old", and a second "--" is a folder name too.
        if (!optionsEnded && arg == QLatin1String("--")) {
            optionsEnded = true;
        } else if (!optionsEnded && arg == QLatin1String("--disc") && i + 1 < arguments.size()) {
            // The next argument is taken as the Id whatever it looks like. A --disc that ends the
            // line fails the size test of this branch, falls through to the branch for leading
            // dashes and is refused there.
            parsed.disc = arguments[++i];
        } else if (!optionsEnded && (arg == QLatin1String("--lang") || arg.startsWith(QLatin1String("--lang=")))) {
            // Stays empty when --lang ends the line or nothing follows the "=", and so is refused
            // with the unknown languages. The prefix "--lang=" is 7 characters, so "--lang=it"
            // leaves "it". Letter case counts: "IT" is refused.
            QString value;
            if (arg.startsWith(QLatin1String("--lang=")))
                value = arg.mid(7);
            else if (i + 1 < arguments.size())
                value = arguments[++i];
            if (value == QLatin1String("en"))
                parsed.language = AviLanguage::English;
            else if (value == QLatin1String("it"))
                parsed.language = AviLanguage::Italian;
            else
                return false;
        } else if (!optionsEnded && arg == QLatin1String("--dry-run")) {
            parsed.dryRun = true;
        } else if (!optionsEnded && arg == QLatin1String("--complete")) {
            parsed.complete = true;
        } else if (!optionsEnded && arg == QLatin1String("--json")) {
            parsed.json = true;
        } else if (arg.isEmpty() || (!optionsEnded && arg.startsWith(u'-'))) {
            // An empty argument is refused even after "--"; a dash matters only before it.
            return false;
        } else {
            parsed.folders << arg;
        }
    }
    return !parsed.folders.isEmpty();
}

// The counting loop in scan compares these very words, so a change here must be made there too.
// They stay in English whatever --lang says.
QString statusText(const scan::FoundFilm& film) {
    // A film none of whose parts could be read never goes in, whatever its title.
    if (!film.readable)
        return QStringLiteral("not readable");
    switch (film.status) {
    case scan::FilmStatus::New:
        return QStringLiteral("new");
    case scan::FilmStatus::InCatalogue:
        return QStringLiteral("in catalogue");
    case scan::FilmStatus::Repeated:
        return QStringLiteral("repeated");
    case scan::FilmStatus::Completable:
        return QStringLiteral("can be completed");
    }
    // Reached only by a value outside the enumerators.
    return {};
}

QString fromText(scan::TitleFrom from) {
    switch (from) {
    case scan::TitleFrom::Nfo:
        return QStringLiteral("nfo");
    case scan::TitleFrom::Name:
        return QStringLiteral("name");
    case scan::TitleFrom::Folder:
        return QStringLiteral("folder");
    case scan::TitleFrom::Typed:
        return QStringLiteral("typed");
    }
    return {};
}

// One film's result: its status and why, and whether it went in.
struct FilmLine {
    // Starts as statusText's word; the insert may change it to "in catalogue" or "completed".
    QString status;
    // Empty when there is nothing to explain; the text output then leaves the parenthesis out.
    QString why;
    // Stays false throughout a dry run, also for a film that would go in.
    bool inserted = false;
};

// QJsonObject keeps its keys sorted, so the order written here is not the order printed. The
// record is an object of its own, where its field names cannot clash with the keys around it.
QJsonObject filmObject(const scan::FoundFilm& film, const FilmLine& line) {
    QJsonObject record;
    for (const store::FieldText& field : store::fieldTexts(film.record))
        record.insert(field.field, field.text);
    return QJsonObject{
        {QStringLiteral("title"), film.title},
        {QStringLiteral("files"), QJsonArray::fromStringList(film.files)},
        {QStringLiteral("parts"), film.parts()},
        {QStringLiteral("titleFrom"), fromText(film.titleFrom)},
        {QStringLiteral("status"), line.status},
        {QStringLiteral("why"), line.why},
        {QStringLiteral("readable"), film.readable},
        {QStringLiteral("inserted"), line.inserted},
        {QStringLiteral("coverFromFilm"), film.coverFromFilm},
        {QStringLiteral("notes"), QJsonArray::fromStringList(film.notes)},
        {QStringLiteral("record"), record},
    };
}

// Shares its first keys with filmObject but has no "readable", "inserted", "coverFromFilm",
// "notes" or "record": a script must look at the status "left out" before it reads those.
QJsonObject leftOutObject(const scan::LeftOutFile& file) {
    return QJsonObject{
        {QStringLiteral("title"), QString()},
        {QStringLiteral("files"), QJsonArray{file.path}},
        {QStringLiteral("parts"), 0},
        {QStringLiteral("titleFrom"), QString()},
        {QStringLiteral("status"), QStringLiteral("left out")},
        {QStringLiteral("why"), file.why},
    };
}

// The compact form adds no line breaks and JSON escapes those inside strings, so one object is
// exactly one line, as JSON Lines needs.
QString jsonLine(const QJsonObject& object) {
    return controlchars::jsonEscaped(QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)));
}

// Names and texts on a terminal: control characters escaped, one film to a line whatever its names.
QString shown(const QString& text) {
    return controlchars::escaped(text);
}

// The summary after the films, in the scan's language.
QString summaryText(int films, int inserted, bool dryRun, int inCatalogue, int repeated, int unreadable, int leftOut,
                    const QMap<QString, int>& leftOutBy, AviLanguage language) {
    // Each arg() fills the lowest numbered place left, so the calls must keep the order of the
    // places. English has nine and Italian eight, because "file" is the same word for one and for
    // many.
    const bool en = language == AviLanguage::English;
    QString text = en ? QStringLiteral("%1 %2 found: %3 %4, %5 already in the catalogue, %6 repeated, %7 not readable; "
                                       "%8 %9 left out")
                            .arg(films)
                            .arg(films == 1 ? QStringLiteral("film") : QStringLiteral("films"))
                            .arg(inserted)
                            .arg(dryRun ? QStringLiteral("would be new") : QStringLiteral("inserted"))
                            .arg(inCatalogue)
                            .arg(repeated)
                            .arg(unreadable)
                            .arg(leftOut)
                            .arg(leftOut == 1 ? QStringLiteral("file") : QStringLiteral("files"))
                      : QStringLiteral("%1 film %2: %3 %4, %5 già nel catalogo, %6 ripetuti, %7 illeggibili; "
                                       "%8 file tralasciati")
                            .arg(films)
                            .arg(films == 1 ? QStringLiteral("trovato") : QStringLiteral("trovati"))
                            .arg(inserted)
                            .arg(dryRun ? QStringLiteral("sarebbero nuovi") : QStringLiteral("inseriti"))
                            .arg(inCatalogue)
                            .arg(repeated)
                            .arg(unreadable)
                            .arg(leftOut);
    QStringList reasons;
    // QMap goes through its keys in order, so the reasons come out sorted: 2 files for "a" and 1
    // for "b" give " (2 a, 1 b)". The reason is filled in last, so a "%1" inside it is not taken
    // for a place.
    for (auto it = leftOutBy.cbegin(); it != leftOutBy.cend(); ++it)
        reasons << QStringLiteral("%1 %2").arg(it.value()).arg(it.key());
    if (!reasons.isEmpty())
        text += QStringLiteral(" (") + reasons.join(QStringLiteral(", ")) + u')';
    return text;
}

} // namespace

// The arguments are checked, the folders scanned, the statuses marked, the films inserted or, in a
// dry run, only counted; then come the lines and the summary. Returns 2 when parse refuses the
// arguments, 1 for a refused Id or folder, and 0 once the scan has run, even if no film went in.
int scan(const QStringList& arguments, QTextStream& out, QTextStream& err) {
    ScanArguments parsed;
    if (!parse(arguments, parsed))
        return 2;
    const AviLanguage kLanguage = parsed.language;
    // Every film inserted carries the disc's Id: none, or one the field would cut, is refused before
    // anything is read (a dry run writes nothing and may go without).
    const int idSize = scan::storedSize(store::field::Id);
    // A dry run is held to this length too. Spaces around the Id do not count.
    if (parsed.disc.trimmed().size() > idSize) {
        err << "the disc Id " << parsed.disc.trimmed() << " is longer than the " << idSize
            << " characters the Id field holds\n";
        return 1;
    }
    // An Id of spaces alone counts as none.
    if (parsed.disc.trimmed().isEmpty() && !parsed.dryRun) {
        err << "scan needs --disc ID (every film inserted carries it), or --dry-run\n";
        return 1;
    }
    // All folders are checked before the first is scanned, so a mistyped last one stops the
    // command with nothing read.
    for (const QString& folder : std::as_const(parsed.folders)) {
        if (!QFileInfo(folder).isDir()) {
            err << "not a folder: " << shown(folder) << '\n';
            return 1;
        }
    }
    scan::ScanOptions options;
    for (const QString& folder : std::as_const(parsed.folders))
        options.roots << QFileInfo(folder).absoluteFilePath();
    options.discId = parsed.disc;
    options.language = kLanguage;
    // The scan runs before the dry-run branch below, so leaving out the insert would not be enough
    // to hold the covers back; the scan itself has to be told.
    options.writeAttachedCovers = !parsed.dryRun;
    // Declared outside the block, whose end destroys the progress line before any result is
    // printed.
    scan::ScanResult result;
    {
        ProgressLine progress(QStringLiteral("scan"), 0, QStringLiteral("films"));
        // The callback holds a reference to progress, while options outlives the block: nothing
        // may call it once scanFolders has returned.
        options.onProgress = [&progress](const scan::ScanProgress& p) { progress.setCount(p.filmsRead); };
        result = scan::scanFolders(options);
    }
    scan::markStatuses(result.films, kLanguage, parsed.complete);

    // lines[i] belongs to result.films[i], and the insert's outcome uses the same indexes, so
    // neither list may be sorted or filtered from here on.
    QList<FilmLine> lines(result.films.size());
    for (int i = 0; i < result.films.size(); ++i) {
        lines[i].status = statusText(result.films[i]);
        lines[i].why = scan::texts::notInsertedWhy(result.films[i], kLanguage);
    }
    int inserted = 0, completed = 0;
    // Here "inserted" and "completed" count what a real run could do; the summary words them
    // accordingly.
    if (parsed.dryRun) {
        for (const scan::FoundFilm& film : std::as_const(result.films)) {
            inserted += film.canInsert() ? 1 : 0;
            completed += film.canComplete() ? 1 : 0;
        }
    } else {
        // The films that cannot go in come back refused with the reasons already found; a title the
        // catalogue took meanwhile is refused by its key.
        ProgressLine progress(QStringLiteral("scan: insert"), 0, QStringLiteral("films"));
        const scan::InsertOutcome outcome = scan::insertFilms(result.films, kLanguage);
        QList<bool> refused(result.films.size(), false);
        for (const scan::InsertOutcome::Refused& r : outcome.refused) {
            refused[r.index] = true;
            lines[r.index].why = r.why;
            // The refusal is recognised by its text, so both calls must be given the same
            // language. The changed status moves the film to the catalogue's count below.
            if (r.why == scan::texts::alreadyInCatalogue(kLanguage))
                lines[r.index].status = QStringLiteral("in catalogue");
        }
        for (int i = 0; i < lines.size(); ++i)
            lines[i].inserted = !refused[i] && result.films[i].canInsert();
        // Must follow the loop above, which sets the inserted flag of every line afresh. The flag
        // is therefore true for a completed film as well, and the status tells the two apart.
        for (int i : outcome.completed) {
            lines[i].status = QStringLiteral("completed");
            lines[i].why.clear();
            lines[i].inserted = true;
        }
        inserted = outcome.inserted;
        completed = int(outcome.completed.size());
    }

    // Keyed by the reason's text, a new reason starting from 0; both forms of the summary use it.
    QMap<QString, int> leftOutBy;
    for (const scan::LeftOutFile& file : std::as_const(result.leftOut))
        ++leftOutBy[file.why];
    int inCatalogue = 0, repeated = 0, unreadable = 0;
    // Counts by the line's status, not the film's, because the insert may have changed it. An
    // unreadable film is counted only as such. A readable film that was completed falls in none of
    // these three counts, while one that "can be completed" counts as in the catalogue.
    for (int i = 0; i < result.films.size(); ++i) {
        const scan::FoundFilm& film = result.films[i];
        const FilmLine& line = lines[i];
        if (!film.readable)
            ++unreadable;
        else if (line.status == QLatin1String("in catalogue") || line.status == QLatin1String("can be completed"))
            ++inCatalogue;
        else if (line.status == QLatin1String("repeated"))
            ++repeated;
        if (parsed.json) {
            out << jsonLine(filmObject(film, line)) << '\n';
            continue;
        }
        // Five columns separated by tabs, such as "new", the title, "2 parts", "nfo" and "a.avi +
        // b.avi". The reason is a sixth, present only when there is one.
        out << line.status << '\t' << shown(film.title) << '\t' << film.parts() << (film.parts() == 1 ? " part" : " parts")
            << '\t' << fromText(film.titleFrom) << '\t' << shown(film.files.join(QStringLiteral(" + ")));
        if (!line.why.isEmpty())
            out << "\t(" << shown(line.why) << ')';
        out << '\n';
        for (const QString& note : film.notes) {
            if (note != line.why) // said once, as the reason
                out << "  note: " << shown(note) << '\n';
        }
    }
    for (const scan::LeftOutFile& file : std::as_const(result.leftOut)) {
        if (parsed.json)
            out << jsonLine(leftOutObject(file)) << '\n';
        else
            out << "left out\t" << shown(file.path) << "\t(" << file.why << ")\n";
    }
    // These go to `err` in both forms, so with --json `out` holds nothing but JSON lines; the
    // summary object repeats them.
    for (const QString& note : std::as_const(result.notes))
        err << "note: " << shown(note) << '\n';
    if (parsed.json) {
        // One object after the films, so a script reads the counts without adding them up.
        QJsonObject leftOutReasons;
        for (auto it = leftOutBy.cbegin(); it != leftOutBy.cend(); ++it)
            leftOutReasons.insert(it.key(), it.value());
        // The count of films going in is named "new" in a dry run and "inserted" otherwise;
        // "dryRun" tells a script which to look for.
        const QJsonObject summary{
            {QStringLiteral("films"), int(result.films.size())},
            {parsed.dryRun ? QStringLiteral("new") : QStringLiteral("inserted"), inserted},
            {QStringLiteral("inCatalogue"), inCatalogue},
            {QStringLiteral("repeated"), repeated},
            {QStringLiteral("unreadable"), unreadable},
            {QStringLiteral("leftOut"), int(result.leftOut.size())},
            {QStringLiteral("leftOutBy"), leftOutReasons},
            {QStringLiteral("dryRun"), parsed.dryRun},
            {QStringLiteral("completed"), completed},
            {QStringLiteral("notes"), QJsonArray::fromStringList(result.notes)},
        };
        // Wrapped in a "summary" key, which no film or left-out object has at its top level, so a
        // script can tell this line from the others.
        out << jsonLine(QJsonObject{{QStringLiteral("summary"), summary}}) << '\n';
    } else {
        out << summaryText(int(result.films.size()), inserted, parsed.dryRun, inCatalogue, repeated, unreadable,
                           int(result.leftOut.size()), leftOutBy, kLanguage);
        // Printed whenever --complete was given, also for a count of 0.
        if (parsed.complete)
            out << (kLanguage == AviLanguage::English
                        ? QStringLiteral("; %1 %2").arg(completed).arg(parsed.dryRun ? QStringLiteral("could be completed")
                                                                                     : QStringLiteral("completed"))
                        : QStringLiteral("; %1 %2").arg(completed).arg(parsed.dryRun ? QStringLiteral("completabili")
                                                                                     : QStringLiteral("completati")));
        out << '\n';
    }
    return 0;
}

} // namespace admin
