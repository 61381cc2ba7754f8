// kovalt-admin's commands: alias, drive, create, check, show; backup, restore, export, import; exchange;
// erase; scan.

#include "AdminCommands.h"
#include "AdminUpgrade.h"

#include "AdminBackup.h"
#include "AdminCsv.h"
#include "AdminErase.h"
#include "AdminExchange.h"
#include "AdminIndexes.h"
#include "AdminScan.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <functional>

#include "platform/ControlCharacters.h"
#include "platform/EngineConfig.h"
#include "platform/WinPath.h"
#include "platform/db/EngineError.h"
#include "platform/db/ScratchFiles.h"
#include "platform/db/Table.h"
#include "scan/CoverFiles.h"
#include "store/CatalogueTables.h"

namespace admin {

namespace {

// Turns one command line into one administrative action on the engine configuration, the
// catalogue's tables or a CSV file, and its outcome into an exit code. run picks the handler by
// the first word, the argument count and sometimes the arguments themselves. The handlers here
// load the configuration afresh or go through its static calls, so they share no state in memory.
// A failure travels as a KovaltError up to run, which prints it and returns 1, except that check
// catches the errors of single tables to go on with the next. A command line that no handler takes
// ends in the usage text and 2.
const char kUsage[] = "usage: kovalt-admin alias NAME DIR | drive LETTER DIR | create | check | upgrade | show\n"
                      "       | backup [DIR] | restore [DIR] | export FILE.csv\n"
                      "       | import [--update] [--encoding utf-8|windows-1252|latin1|utf-16] FILE.csv\n"
                      "       | exchange [DIR...] | reindex | erase [--yes]\n"
                      "       | scan [--disc ID] [--dry-run] [--complete] [--json] [--lang en|it] DIR...";

int usage(QTextStream& err) {
    err << kUsage << '\n';
    return 2;
}

} // namespace

// The two options added here are not commands of run, which would answer them with the usage
// error. Unlike kUsage, this text ends with its own line end.
QString usageText() {
    return QString::fromLatin1(kUsage) + QStringLiteral("\n       | --help | --version\n");
}

namespace {

// Only strings and memos print a size, as in "string(30)". The switch has no default case, so a
// compiler can warn when a new field type is not handled.
QString typeText(const db::FieldDef& field) {
    switch (field.type) {
    case db::FieldType::String:
        return QStringLiteral("string(%1)").arg(field.size);
    case db::FieldType::Float:
        return QStringLiteral("float");
    case db::FieldType::Boolean:
        return QStringLiteral("boolean");
    case db::FieldType::Memo:
        return QStringLiteral("memo(%1)").arg(field.size);
    case db::FieldType::Integer:
        return QStringLiteral("integer");
    }
    return QString();
}

// Throws instead of returning an empty folder: callers append '/' and a file name, and an empty
// folder would turn that into a path at the root of the file system.
QString catalogueFolder(const EngineConfig& config) {
    const QString folder = config.aliasFolder(store::kAlias);
    if (folder.isEmpty())
        throw KovaltError(QStringLiteral("Alias not configured: %1").arg(store::kAlias));
    return folder;
}

int setAlias(const QStringList& args, QTextStream& out) {
    const QString path = EngineConfig::defaultPath();
    EngineConfig config = EngineConfig::load(path);
    // Saved as an absolute path, because a relative one would change meaning with the directory a
    // later command runs in: "data" given in /srv is stored as /srv/data.
    const QString folder = QFileInfo(args[2]).absoluteFilePath();
    config.setAlias(args[1], folder);
    config.save(path);
    out << "alias " << args[1].toUpper() << " -> " << folder << '\n';
    return 0;
}

int setDrive(const QStringList& args, QTextStream& out, QTextStream& err) {
    QString letter = args[1];
    // "a" and "a:" are both taken. Only one colon goes, so "a::" still has two characters and is
    // refused below.
    if (letter.endsWith(u':'))
        letter.chop(1);
    // The size is tested first, so an argument of just ":" never reaches letter[0]. The limit of
    // 127 is needed because isLetter also accepts letters outside ASCII, such as é.
    if (letter.size() != 1 || !letter[0].isLetter() || letter[0].unicode() > 127)
        return usage(err);
    const QString folder = EngineConfig::mapDrive(letter[0], args[2]);
    out << "drive " << letter.toUpper() << ": -> " << folder << '\n';
    return 0;
}

int create(QTextStream& out) {
    const QString folder = catalogueFolder(EngineConfig::load());
    const QString catalogue = folder + u'/' + store::kCatalogueFile;
    const QString exchange = folder + u'/' + store::kExchangeFile;
    // Both are refused before either is written, so nothing is created halfway.
    for (const QString& file : {catalogue, exchange}) {
        if (QFileInfo::exists(file))
            throw KovaltError(QStringLiteral("Table already exists: %1").arg(file));
    }
    // mkpath makes missing parent folders too and succeeds when the folder is already there.
    if (!QDir().mkpath(folder))
        throw KovaltError(QStringLiteral("Cannot create folder: %1").arg(folder));
    db::Table::create(catalogue, store::catalogueDef());
    try {
        db::Table::create(exchange, store::exchangeDef());
    } catch (...) {
        // Without this a failure on the second table would leave the first behind, and the next
        // create would stop at "Table already exists". The folder stays; the original error goes
        // on to run.
        QFile::remove(catalogue);
        throw;
    }
    out << "created " << catalogue << '\n' << "created " << exchange << '\n';
    return 0;
}

// Checks nothing itself: the "integrity ok" line holds only because checkOne calls this after the
// table's check has returned without throwing.
void describe(const QString& file, const db::TableDef& def, QTextStream& out) {
    out << file << ": integrity ok\n";
    out << "  fields:\n";
    for (int i = 0; i < def.fields.size(); ++i)
        out << "    " << (i + 1) << ' ' << def.fields[i].name << ' ' << typeText(def.fields[i]) << '\n';
    out << "  primary key: "
        << (def.primaryKey.isEmpty() ? QStringLiteral("(none)") : def.primaryKey.join(u',')) << '\n';
    out << "  indexes:";
    if (def.indexes.isEmpty())
        out << " (none)";
    out << '\n';
    for (const db::IndexDef& index : def.indexes)
        out << "    " << index.name << " (" << index.fields.join(u',') << ")\n";
}

// Does more than read: it also clears abandoned scratch files and settles staged covers. A bad
// table is reported and counted and the rest are still checked, but an alias that is not
// configured ends the command at once.
int check(QTextStream& out, QTextStream& err) {
    const EngineConfig config = EngineConfig::load();
    const QString folder = catalogueFolder(config);
    int failures = 0;
    // The check comes in as a function so that it runs inside the try; a finished TableDef as
    // argument would have thrown before checkOne was entered. Notices about old widths or text
    // order are printed without counting as failures.
    auto checkOne = [&](const QString& file, bool catalogue, const std::function<db::TableDef()>& check) {
        try {
            const db::TableDef def = check();
            describe(file, def, out);
            if (const QString notice = oldWidthNotice(file, def, catalogue); !notice.isEmpty())
                out << notice << '\n';
            // Keyed tables of our own (the floppy copy has no key) may be in the old text order.
            if (!def.primaryKey.isEmpty()) {
                if (const QString notice = oldOrderNotice(file); !notice.isEmpty())
                    out << notice << '\n';
            }
        } catch (const KovaltError& e) {
            err << e.message() << '\n';
            ++failures;
        }
    };
    // What killed exchanges left beside the tables goes; a check is where a user looks first.
    db::scratch::removeAbandoned(folder, store::kExchangeScratch);
    const QString catalogue = folder + u'/' + store::kCatalogueFile;
    // The lambda holds `file` by reference, which is sound because checkOne calls it before the
    // loop moves on.
    for (const QString& file : {catalogue, folder + u'/' + store::kExchangeFile})
        checkOne(file, file == catalogue, [&] { return db::Table::check(file); });
    // The floppy copy is found by the engine's own rule (any letter case) and read as a file from
    // elsewhere: immutable, unmapped, its layout one of the floppy copy's, within a time budget.
    if (!config.driveFolder(u'A').isEmpty()) {
        const QString floppy = winpath::resolve(store::kFloppyFolder + store::kFloppyFile, QString(), config);
        // A mapped drive A without a floppy copy is normal: it is passed over in silence and is no
        // failure.
        if (QFileInfo(floppy).isFile())
            checkOne(floppy, false, [&] { return db::Table::checkForeign(floppy, store::floppyDefs()); });
    }
    // Covers killed scans staged: in place when their record is in, gone otherwise.
    const scan::SettledCovers covers = scan::settleAbandonedCovers(scan::CoverStore::defaultFolder());
    if (covers.placed + covers.removed > 0)
        out << "covers left by interrupted scans: " << covers.placed << " put in place, " << covers.removed
            << " removed\n";
    return failures == 0 ? 0 : 1;
}

// import's options in any order, then the file; false when they do not parse.
bool parseImport(const QStringList& args, ImportOptions& options, QString& file, QTextStream& err) {
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (arg == QLatin1String("--update")) {
            options.update = true;
        } else if (arg == QLatin1String("--encoding") && i + 1 < args.size()) {
            // The ++i consumes the encoding's name, so the loop does not take it for the file. In
            // "import --encoding latin1 a.csv" the option is at 1, the name at 2, and the loop
            // goes on at 3. An --encoding with nothing after it falls to the last branch and is
            // refused.
            const std::optional<csv::Encoding> encoding = csv::encodingNamed(args[++i]);
            if (!encoding) {
                err << "unknown encoding " << args[i] << " (utf-8, windows-1252, latin1 or utf-16)\n";
                // run then prints the usage text below this message and returns 2.
                return false;
            }
            options.encoding = *encoding;
        } else if (i + 1 == args.size() && !arg.isEmpty() && (arg == QLatin1String("-") || !arg.startsWith(u'-'))) {
            // Reached only for the last word, so an option after the file is refused, as are two
            // files. A lone "-" passes as a file name.
            file = arg;
        } else {
            return false;
        }
    }
    // Still empty when options were given without a file, as in "import --update".
    return !file.isEmpty();
}

int show(QTextStream& out) {
    const QString path = EngineConfig::defaultPath();
    const EngineConfig config = EngineConfig::load(path);
    out << "configuration: " << path << (QFileInfo::exists(path) ? "" : " (missing)") << '\n';
    out << "aliases:\n";
    // QMap iterates in key order, so the listing is sorted. The local copy makes cbegin and cend
    // belong to the same map.
    const QMap<QString, QString> aliases = config.aliases();
    for (auto it = aliases.cbegin(); it != aliases.cend(); ++it)
        out << "  " << it.key() << " -> " << it.value() << '\n';
    out << "drives:\n";
    const QMap<QChar, QString> drives = config.drives();
    for (auto it = drives.cbegin(); it != drives.cend(); ++it)
        out << "  " << it.key() << ": -> " << it.value() << '\n';
    return 0;
}

} // namespace

namespace {

// A word that starts with a dash is an option (a lone "-" is standard input or output); the verbs
// that take only names and folders take none, so "export --fast" is refused instead of writing a
// file named "--fast".
bool onlyNames(const QStringList& arguments) {
    return std::none_of(arguments.cbegin() + 1, arguments.cend(), [](const QString& word) {
        return word.startsWith(u'-') && word != QLatin1String("-");
    });
}

} // namespace

// Each test that does not match falls through to the next, and the end of the list is the usage
// error. Only KovaltError is turned into exit code 1; other exceptions leave this function.
int run(const QStringList& arguments, QTextStream& out, QTextStream& err) {
    const QString command = arguments.value(0);
    const auto arity = arguments.size();
    try {
        // These three commands take options and judge their own words; for the others a dashed
        // word is refused here, before any handler has touched a file.
        if (!onlyNames(arguments) && command != QLatin1String("import") && command != QLatin1String("scan") &&
            command != QLatin1String("erase"))
            return usage(err);
        if (command == QLatin1String("alias") && arity == 3 && !arguments[1].isEmpty() &&
            !arguments[2].isEmpty())
            return setAlias(arguments, out);
        if (command == QLatin1String("drive") && arity == 3 && !arguments[2].isEmpty())
            return setDrive(arguments, out, err);
        if (command == QLatin1String("create") && arity == 1)
            return create(out);
        if (command == QLatin1String("check") && arity == 1)
            return check(out, err);
        if (command == QLatin1String("upgrade") && arity == 1)
            return upgrade(out);
        if (command == QLatin1String("show") && arity == 1)
            return show(out);
        // value(1) gives an empty string when no folder was named, which stands for the default
        // folder.
        if (command == QLatin1String("backup") && arity <= 2)
            return backup(arguments.value(1), out);
        if (command == QLatin1String("restore") && arity <= 2)
            return restore(arguments.value(1), out);
        if (command == QLatin1String("export") && arity == 2 && !arguments[1].isEmpty())
            return exportCsv(arguments[1], out);
        // When parseImport refuses the words, control falls through to the usage error at the end.
        if (command == QLatin1String("import")) {
            ImportOptions options;
            QString file;
            if (parseImport(arguments, options, file, err))
                return importCsv(file, options, out, err);
        }
        if (command == QLatin1String("exchange"))
            return exchange(arguments.mid(1), out, err);
        if (command == QLatin1String("reindex") && arity == 1)
            return reindex(out);
        if (command == QLatin1String("scan")) {
            // A 2 from scan is not returned here but falls through, so that the usage text is
            // printed; other codes are returned as they are.
            if (const int code = scan(arguments, out, err); code != 2)
                return code;
        }
        // The second argument can only be "--yes" here, so arity == 2 is enough to tell erase that
        // it was given.
        if (command == QLatin1String("erase") && (arity == 1 || (arity == 2 && arguments[1] == QLatin1String("--yes"))))
            return erase(arity == 2, out, err);
    } catch (const KovaltError& e) {
        err << controlchars::escaped(e.message()) << '\n'; // a path in it may hold any character
        return 1;
    }
    return usage(err);
}

} // namespace admin
