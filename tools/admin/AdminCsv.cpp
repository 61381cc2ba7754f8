// Export and import of the catalogue as CSV, straight on the table file in one statement stream and
// one transaction, with the engine's field rules: strings cut to their size, empty is null, the
// title key compared without regard to case.

#include "AdminCsv.h"
#include "AdminCommands.h"
#include "ProgressLine.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <optional>
#include <unistd.h>
#include <utility>

#include <sqlite3.h>

#include "AdminCsvFormat.h"
#include "platform/ControlCharacters.h"
#include "platform/EngineConfig.h"
#include "platform/db/FieldText.h"
#include "platform/db/TableLayout.h"
#include "platform/db/TextOrder.h"
#include "platform/db/StoredValue.h"
#include "store/CatalogueTables.h"

namespace admin {

namespace {

using db::FieldType;

// Records are gathered into writes of about this many bytes.
constexpr qsizetype kExportChunk = 1 << 20;

QString cataloguePath() {
    const QString folder = EngineConfig::load().aliasFolder(store::kAlias);
    if (folder.isEmpty())
        throw KovaltError(QStringLiteral("Alias not configured: %1").arg(store::kAlias));
    return folder + u'/' + store::kCatalogueFile;
}

QString columnList(const db::TableDef& def) {
    QStringList columns;
    for (const db::FieldDef& f : def.fields)
        columns << db::sql::quoted(f.name);
    return columns.join(u',');
}

QString keyOrder(const db::TableDef& def) {
    QStringList parts;
    for (const QString& name : def.primaryKey)
        parts << db::sql::quoted(name) + QStringLiteral(" COLLATE ") + QLatin1String(db::sql::kCollation);
    parts << QStringLiteral("rowid");
    return parts.join(u',');
}

QString exportText(const db::FieldDef& field, const QVariant& stored) {
    if (stored.isNull())
        return {};
    switch (field.type) {
    case FieldType::Boolean:
        return stored.toLongLong() != 0 ? QStringLiteral("true") : QStringLiteral("false");
    case FieldType::Float:
        // The shortest text that reads back as the same number, with a full stop in every locale.
        return QString::number(stored.toDouble(), 'g', QLocale::FloatingPointShortest);
    default:
        return stored.toString();
    }
}

// True when every byte is below 0x80: such UTF-8 is written exactly as stored.
bool isAscii(const char* text, qsizetype bytes) {
    for (qsizetype i = 0; i < bytes; ++i) {
        if (static_cast<unsigned char>(text[i]) & 0x80)
            return false;
    }
    return true;
}

// Column `column` of the current row appended to `line` as the field's CSV text: exactly what
// exportText gives for the value read as a Qt value, without that value for the common cases (null,
// a text, a 0/1 boolean), so a row costs no conversions. Anything else takes exportText itself.
void appendStoredField(QByteArray& line, const db::FieldDef& field, db::sql::Statement& select, int column) {
    sqlite3_stmt* row = select.handle();
    const int stored = sqlite3_column_type(row, column);
    if (stored == SQLITE_NULL)
        return;
    const bool text = field.type == FieldType::String || field.type == FieldType::Memo;
    if (text && stored == SQLITE_TEXT) {
        const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
        const int size = sqlite3_column_bytes(row, column);
        if (isAscii(bytes, size)) {
            csv::appendField(line, QByteArrayView(bytes, size));
            return;
        }
        // Other text through Qt as before: stored bytes that are not UTF-8 come out as it writes them.
        csv::appendField(line, QString::fromUtf8(bytes, size).toUtf8());
        return;
    }
    if (field.type == FieldType::Boolean && stored == SQLITE_INTEGER) {
        csv::appendField(line, sqlite3_column_int64(row, column) != 0 ? "true" : "false");
        return;
    }
    csv::appendField(line, exportText(field, select.column(column)).toUtf8());
}

// A field's bytes as text of the file's encoding; `what` names the field in the refusal.
QString decodeField(const QByteArray& bytes, csv::Encoding encoding, const QString& what, int line) {
    if (std::optional<QString> text = csv::decode(bytes, encoding))
        return *std::move(text);
    QString reason = QStringLiteral("%1 is not %2 text").arg(what, csv::encodingName(encoding));
    if (encoding == csv::Encoding::Utf8)
        reason += QStringLiteral(" (a file saved by a Windows program imports with --encoding windows-1252)");
    throw csv::CsvError(line, reason);
}

// A row's field bytes -> the value the engine would store.
QVariant importValue(const db::FieldDef& field, const QByteArray& bytes, csv::Encoding encoding, int line) {
    const QString decoded = decodeField(bytes, encoding, field.name, line);
    // Texts keep no control character: a one-line field turns tabs and line ends into blanks, a
    // memo keeps its line ends.
    const QString text = field.type == FieldType::String ? controlchars::dropped(decoded)
                         : field.type == FieldType::Memo
                             ? controlchars::dropped(decoded, controlchars::LineEnds::Keep)
                             : decoded;
    if (text.isEmpty())
        return {};
    // What a restore of the backup would refuse is not stored (the reader refuses NULs already).
    if (const QString why = db::stored::unreadable(field, text); !why.isEmpty())
        throw csv::CsvError(line, why);
    switch (field.type) {
    case FieldType::String:
        return db::cutToSize(text, field.size); // whole characters, as the engine cuts
    case FieldType::Memo:
        return text;
    case FieldType::Float: {
        bool ok = false;
        const double number = QLocale::c().toDouble(text.trimmed(), &ok);
        if (!ok || !std::isfinite(number))
            throw csv::CsvError(line, QStringLiteral("%1 '%2' is not a number").arg(field.name, text));
        return number;
    }
    case FieldType::Boolean:
        if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return 1;
        if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            return 0;
        throw csv::CsvError(line, QStringLiteral("%1 '%2' is not true or false").arg(field.name, text));
    case FieldType::Integer: {
        bool ok = false;
        const qlonglong number = text.trimmed().toLongLong(&ok);
        if (!ok)
            throw csv::CsvError(line, QStringLiteral("%1 '%2' is not a whole number").arg(field.name, text));
        return number;
    }
    }
    return {};
}

void checkHeader(const db::TableDef& def, const QList<QByteArray>& header, csv::Encoding encoding, int line) {
    QStringList expected;
    for (const db::FieldDef& f : def.fields)
        expected << f.name;
    QStringList names;
    for (QByteArray name : header) {
        if (names.isEmpty() && encoding == csv::Encoding::Utf8 && name.startsWith("\xEF\xBB\xBF"))
            name.remove(0, 3); // a byte order mark some editors write
        names << decodeField(name, encoding, QStringLiteral("The header"), line).trimmed();
    }
    bool same = names.size() == expected.size();
    for (qsizetype i = 0; same && i < names.size(); ++i)
        same = names[i].compare(expected[i], Qt::CaseInsensitive) == 0;
    if (!same)
        throw csv::CsvError(line, QStringLiteral("the header must be the field names %1").arg(expected.join(u',')));
}

// The system's words for `error` (an errno value); a plain text when none was set.
QString systemReason(int error) {
    return error != 0 ? QString::fromLocal8Bit(std::strerror(error)) : QStringLiteral("write failed");
}

// A record holding one empty field: a blank line, which spreadsheets write after the last record.
bool isBlankLine(const QList<QByteArray>& row) {
    return row.size() == 1 && row[0].isEmpty();
}

} // namespace

int exportCsv(const QString& file, QTextStream& out) {
    const QString path = cataloguePath();
    db::sql::Connection conn = db::sql::open(path, db::sql::OpenMode::ReadWrite);
    const db::TableDef def = db::sql::readSchema(conn.get(), path);
    db::sql::cacheForWholeWalk(conn.get(), "main", path);

    // A file is written beside and renamed over only when complete. A device or a pipe named by
    // the user (/dev/stdout, a FIFO) is written straight: renaming over it would replace it.
    QFile directFile;
    QSaveFile saveFile;
    QIODevice* device = nullptr;
    const bool toStdout = file == QLatin1String("-");
    const QFileInfo target(file);
    const bool direct = toStdout || (target.exists() && !target.isFile());
    if (toStdout) {
        if (!directFile.open(stdout, QIODevice::WriteOnly))
            throw KovaltError(QStringLiteral("Cannot write to standard output"));
        device = &directFile;
    } else if (direct) {
        directFile.setFileName(file);
        if (!directFile.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            throw KovaltError(QStringLiteral("Cannot open %1 (%2)").arg(file, directFile.errorString()));
        device = &directFile;
    } else {
        saveFile.setFileName(file);
        if (!saveFile.open(QIODevice::WriteOnly))
            throw KovaltError(QStringLiteral("Cannot create file %1 (%2)").arg(file, systemReason(errno)));
        device = &saveFile;
    }
    QStringList names;
    for (const db::FieldDef& f : def.fields)
        names << f.name;
    QByteArray chunk = csv::formatRecord(names);
    db::sql::Statement select(conn.get(),
                              QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                                  .arg(columnList(def), QLatin1String(db::sql::kRecords), keyOrder(def)),
                              path);
    int count = 0;
    // CSV written to a terminal would mix with the progress line: none then.
    std::optional<ProgressLine> progress;
    if (!(toStdout && ::isatty(STDOUT_FILENO) == 1))
        progress.emplace(QStringLiteral("export"), db::sql::storedCount(conn.get(), path));
    // The system's own reason ("No space left on device"), taken before anything else sets errno.
    int writeError = 0;
    auto flush = [&] {
        errno = 0;
        if (device->write(chunk) != chunk.size()) {
            writeError = errno;
            throw KovaltError(QStringLiteral("Cannot write %1 (%2)").arg(file, systemReason(writeError)));
        }
        chunk.resize(0); // the buffer's room is kept for the next chunk
    };
    const int columns = int(def.fields.size());
    chunk.reserve(kExportChunk + 64 * 1024);
    while (select.step()) {
        for (int i = 0; i < columns; ++i) {
            if (i > 0)
                chunk += ',';
            appendStoredField(chunk, def.fields[i], select, i);
        }
        chunk += "\r\n";
        ++count;
        if (progress) {
            progress->setDone(count);
            progress->setCount(count);
        }
        if (chunk.size() > kExportChunk)
            flush();
    }
    flush();
    progress.reset();
    if (direct) {
        errno = 0;
        if (!directFile.flush() && errno != 0)
            throw KovaltError(QStringLiteral("Cannot write %1 (%2)").arg(file, systemReason(errno)));
    } else {
        errno = 0;
        if (!saveFile.commit())
            throw KovaltError(QStringLiteral("Cannot write %1 (%2)").arg(file, systemReason(errno)));
    }
    if (!toStdout)
        out << "exported " << count << " records to " << file << '\n';
    return 0;
}

int importCsv(const QString& file, const ImportOptions& options, QTextStream& out, QTextStream& err) {
    const bool update = options.update;
    const QString path = cataloguePath();
    const bool fromStdin = file == QLatin1String("-");
    const QString shownName = fromStdin ? QStringLiteral("stdin") : file;
    QFile input;
    if (fromStdin ? !input.open(stdin, QIODevice::ReadOnly) : (input.setFileName(file), !input.open(QIODevice::ReadOnly)))
        throw KovaltError(QStringLiteral("Cannot open file %1 (%2)").arg(shownName, input.errorString()));

    db::sql::Connection conn = db::sql::open(path, db::sql::OpenMode::ReadWrite);
    const db::TableDef def = db::sql::readSchema(conn.get(), path);
    if (def.primaryKey.size() != 1)
        throw KovaltError(QStringLiteral("Not a catalogue with a one-field key: %1").arg(path));
    const int keyField = def.fieldIndex(def.primaryKey[0]);
    const QString records = QLatin1String(db::sql::kRecords);
    QStringList marks, sets;
    for (const db::FieldDef& f : def.fields) {
        marks << QStringLiteral("?");
        sets << db::sql::quoted(f.name) + QStringLiteral(" = ?");
    }

    // A record takes at most a memo of the longest length a copy's reader takes, in UTF-8, and the
    // other fields; the header may be longer than a record (it is checked once read).
    const csv::Limits recordLimits{3 * qsizetype(db::sql::kMaxForeignMemo) + 64 * 1024, int(def.fields.size())};
    csv::Reader reader(&input, {64 * 1024, 1024});
    if (options.encoding == csv::Encoding::Utf16)
        reader.setUtf16();
    QList<QByteArray> row;
    int added = 0, replaced = 0;
    try {
        // Percent of the file read; standard input counts records only.
        ProgressLine progress(QStringLiteral("import"), fromStdin ? 0 : input.size());
        db::sql::Transaction tx(conn.get(), path);
        db::sql::Statement find(conn.get(),
                                QStringLiteral("SELECT rowid FROM %1 WHERE %2 COLLATE %3 IS ?")
                                    .arg(records, db::sql::quoted(def.fields[keyField].name),
                                         QLatin1String(db::sql::kCollation)),
                                path);
        db::sql::Statement insert(
            conn.get(),
            QStringLiteral("INSERT INTO %1(%2) VALUES(%3)").arg(records, columnList(def), marks.join(u',')), path);
        db::sql::Statement replace(
            conn.get(), QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?").arg(records, sets.join(u',')), path);
        db::sql::Statement lastRowid(conn.get(), QStringLiteral("SELECT last_insert_rowid()"), path);
        // Records this import wrote, with their lines: a title met twice in the file is refused. Kept
        // in a temporary table, not in memory, so memory stays flat however many records the file has.
        db::sql::exec(conn.get(), QStringLiteral("CREATE TEMP TABLE imported(id INTEGER PRIMARY KEY, line INTEGER)"),
                      path);
        db::sql::Statement seen(conn.get(), QStringLiteral("SELECT line FROM temp.imported WHERE id = ?"), path);
        db::sql::Statement mark(conn.get(), QStringLiteral("INSERT INTO temp.imported(id, line) VALUES(?, ?)"), path);
        const auto written = [&](qint64 rowid, int line) {
            mark.bind(1, rowid).bind(2, line);
            mark.step();
            mark.reset();
        };

        if (!reader.next(row))
            throw csv::CsvError(1, QStringLiteral("no header row"));
        checkHeader(def, row, options.encoding, reader.recordLine());
        reader.setLimits(recordLimits);
        QStringList names;
        for (const db::FieldDef& f : def.fields)
            names << f.name;
        reader.setFieldNames(names);
        QVariantList values;
        int blankLine = 0; // a blank line is taken only after the last record
        while (reader.next(row)) {
            const int line = reader.recordLine();
            if (blankLine == 0 && isBlankLine(row)) {
                blankLine = line;
                continue;
            }
            if (blankLine != 0)
                throw csv::CsvError(blankLine, QStringLiteral("1 fields, expected %1").arg(def.fields.size()));
            if (row.size() != def.fields.size())
                throw csv::CsvError(line, QStringLiteral("%1 fields, expected %2").arg(row.size()).arg(def.fields.size()));
            values.clear();
            for (int i = 0; i < def.fields.size(); ++i)
                values << importValue(def.fields[i], row[i], options.encoding, line);
            values[keyField] = db::keyValue(def.fields[keyField], values[keyField]); // an empty title is a key too
            const QString title = values[keyField].toString();
            find.bind(1, values[keyField]);
            const qint64 rowid = find.step() ? find.column(0).toLongLong() : -1;
            find.reset();
            if (rowid >= 0) {
                seen.bind(1, rowid);
                if (seen.step()) {
                    const qlonglong first = seen.column(0).toLongLong();
                    seen.reset();
                    throw csv::CsvError(line, QStringLiteral("title already on line %1: %2").arg(first).arg(title));
                }
                seen.reset();
                if (!update)
                    throw csv::CsvError(line, QStringLiteral("title already in the catalogue: %1").arg(title));
                int i = 1;
                for (const QVariant& v : std::as_const(values))
                    replace.bind(i++, v);
                replace.bind(i, rowid);
                replace.step();
                replace.reset();
                written(rowid, line);
                ++replaced;
            } else {
                int i = 1;
                for (const QVariant& v : std::as_const(values))
                    insert.bind(i++, v);
                insert.step();
                insert.reset();
                lastRowid.step();
                written(lastRowid.column(0).toLongLong(), line);
                lastRowid.reset();
                ++added;
            }
            if (!fromStdin)
                progress.setDone(input.pos());
            progress.setCount(added + replaced);
        }
        db::sql::adjustCount(conn.get(), added, path);
        tx.commit();
    } catch (const csv::CsvError& e) {
        err << controlchars::escaped(shownName) << ':' << e.line() << ": " << controlchars::escaped(e.message()) << '\n';
        return 1;
    } catch (const KovaltError& e) {
        // Another program holding the catalogue is no fault of a line of the file.
        const auto* engine = dynamic_cast<const db::EngineError*>(&e);
        if (engine && engine->kind() == db::EngineError::Kind::Busy)
            err << e.message() << '\n';
        else
            err << controlchars::escaped(shownName) << ':' << reader.recordLine() << ": "
                << controlchars::escaped(e.message()) << '\n';
        return 1;
    }
    out << "imported " << (added + replaced) << " records (" << added << " added, " << replaced
        << " replaced)\n";
    return 0;
}

} // namespace admin
