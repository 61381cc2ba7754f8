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
#include "scan/ScanTexts.h"

namespace admin {

namespace {

constexpr AviLanguage kLanguage = AviLanguage::English;

struct ScanArguments {
    QString disc;
    bool dryRun = false;
    bool json = false;
    QStringList folders;
};

bool parse(const QStringList& arguments, ScanArguments& parsed) {
    bool optionsEnded = false;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& arg = arguments[i];
        if (!optionsEnded && arg == QLatin1String("--")) {
            optionsEnded = true;
        } else if (!optionsEnded && arg == QLatin1String("--disc") && i + 1 < arguments.size()) {
            parsed.disc = arguments[++i];
        } else if (!optionsEnded && arg == QLatin1String("--dry-run")) {
            parsed.dryRun = true;
        } else if (!optionsEnded && arg == QLatin1String("--json")) {
            parsed.json = true;
        } else if (arg.isEmpty() || (!optionsEnded && arg.startsWith(u'-'))) {
            return false;
        } else {
            parsed.folders << arg;
        }
    }
    return !parsed.folders.isEmpty();
}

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
    }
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
    }
    return {};
}

// One film's result: its status and why, and whether it went in.
struct FilmLine {
    QString status;
    QString why;
    bool inserted = false;
};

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

QString jsonLine(const QJsonObject& object) {
    return controlchars::jsonEscaped(QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)));
}

// Names and texts on a terminal: control characters escaped, one film to a line whatever its names.
QString shown(const QString& text) {
    return controlchars::escaped(text);
}

} // namespace

int scan(const QStringList& arguments, QTextStream& out, QTextStream& err) {
    ScanArguments parsed;
    if (!parse(arguments, parsed))
        return 2;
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
    options.writeAttachedCovers = !parsed.dryRun;
    scan::ScanResult result;
    {
        ProgressLine progress(QStringLiteral("scan"), 0, QStringLiteral("films"));
        options.onProgress = [&progress](const scan::ScanProgress& p) { progress.setCount(p.filmsRead); };
        result = scan::scanFolders(options);
    }
    scan::markStatuses(result.films);

    QList<FilmLine> lines(result.films.size());
    for (int i = 0; i < result.films.size(); ++i) {
        lines[i].status = statusText(result.films[i]);
        lines[i].why = scan::texts::notInsertedWhy(result.films[i], kLanguage);
    }
    int inserted = 0;
    if (parsed.dryRun) {
        for (const scan::FoundFilm& film : std::as_const(result.films))
            inserted += film.canInsert() ? 1 : 0;
    } else {
        // The films that cannot go in come back refused with the reasons already found; a title the
        // catalogue took meanwhile is refused by its key.
        ProgressLine progress(QStringLiteral("scan: insert"), 0, QStringLiteral("films"));
        const scan::InsertOutcome outcome = scan::insertFilms(result.films, kLanguage);
        QList<bool> refused(result.films.size(), false);
        for (const scan::InsertOutcome::Refused& r : outcome.refused) {
            refused[r.index] = true;
            lines[r.index].why = r.why;
            if (r.why == scan::texts::alreadyInCatalogue(kLanguage))
                lines[r.index].status = QStringLiteral("in catalogue");
        }
        for (int i = 0; i < lines.size(); ++i)
            lines[i].inserted = !refused[i];
        inserted = outcome.inserted;
    }

    QMap<QString, int> leftOutBy;
    for (const scan::LeftOutFile& file : std::as_const(result.leftOut))
        ++leftOutBy[file.why];
    int inCatalogue = 0, repeated = 0, unreadable = 0;
    for (int i = 0; i < result.films.size(); ++i) {
        const scan::FoundFilm& film = result.films[i];
        const FilmLine& line = lines[i];
        if (!film.readable)
            ++unreadable;
        else if (line.status == QLatin1String("in catalogue"))
            ++inCatalogue;
        else if (line.status == QLatin1String("repeated"))
            ++repeated;
        if (parsed.json) {
            out << jsonLine(filmObject(film, line)) << '\n';
            continue;
        }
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
    for (const QString& note : std::as_const(result.notes))
        err << "note: " << shown(note) << '\n';
    if (!parsed.json) {
        out << result.films.size() << " films found: " << inserted << (parsed.dryRun ? " would be new" : " inserted")
            << ", " << inCatalogue << " already in the catalogue, " << repeated << " repeated, " << unreadable
            << " not readable; " << result.leftOut.size() << " files left out";
        QStringList reasons;
        for (auto it = leftOutBy.cbegin(); it != leftOutBy.cend(); ++it)
            reasons << QStringLiteral("%1 %2").arg(it.value()).arg(it.key());
        if (!reasons.isEmpty())
            out << " (" << reasons.join(QStringLiteral(", ")) << ')';
        out << '\n';
    }
    return 0;
}

} // namespace admin
