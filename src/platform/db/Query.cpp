// Local SQL: the statistics dialect run on SQLite over read-only attached table files.

#include "platform/db/Query.h"

#include <sqlite3.h>

#include <exception>
#include <limits>
#include <thread>
#include <vector>

#include <QRegularExpression>
#include <QThread>
#include <QUrl>

#include "platform/EngineConfig.h"
#include "platform/WinPath.h"
#include "platform/db/ExtremeAggregates.h"
#include "platform/db/TableLayout.h"
#include "platform/db/TextOrder.h"

namespace db {

struct Query::Impl {
    QStringList lines;
    bool active = false;
    QList<FieldDef> fields;
    QVector<QVariantList> rows; // the rows read so far
    int pos = -1;
    bool atBof = true;
    bool atEof = true;
    // While rows remain unread, the statement (and the connection holding the attached tables)
    // stays open; both are released once the last row has been read or the query closes.
    sql::Connection conn;
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> stmt{nullptr, &sqlite3_finalize};

    QString text() const { return lines.join(u'\n'); }
    int column(const QString& name) const {
        for (int i = 0; i < fields.size(); ++i) {
            if (fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
                return i;
        }
        throw EngineError(QStringLiteral("Field not found: %1 (query %2)").arg(name, text().simplified()));
    }
    bool complete() const { return !stmt; }
    void release() {
        stmt.reset();
        conn.reset();
    }
    // Reads one more row; false when there is none.
    bool fetchOne() { return takeRow(sqlite3_step(stmt.get())); }
    // Keeps the row a step of the statement gave (`step` is its result); false when there was none.
    bool takeRow(int step);
    // Reads rows until `index` is read or the result ends.
    void fetchTo(qint64 index) {
        while (!complete() && rows.size() <= index && fetchOne()) {
        }
    }
    void fetchAll() { fetchTo(std::numeric_limits<qint64>::max()); }
    QVariant cell(int i) const;
};

QVariant Query::Impl::cell(int i) const {
    sqlite3_stmt* st = stmt.get();
    switch (sqlite3_column_type(st, i)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(st, i)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(st, i));
    case SQLITE_NULL:
        return QVariant();
    default:
        return QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)),
                                          sqlite3_column_bytes(st, i)));
    }
}

bool Query::Impl::takeRow(int step) {
    if (step == SQLITE_DONE) {
        release();
        return false;
    }
    if (step != SQLITE_ROW) {
        const QString why = sql::errorText(conn.get());
        release();
        throw EngineError(QStringLiteral("Query failed: %1 (%2)").arg(why, text().simplified()));
    }
    const int columns = sqlite3_column_count(stmt.get());
    QVariantList row;
    row.reserve(columns);
    for (int i = 0; i < columns; ++i) {
        QVariant value = cell(i);
        // Before the field list is known (the first row), values stay as SQLite gives them.
        if (i < fields.size() && !value.isNull()) {
            if (fields[i].type == FieldType::Boolean)
                value = value.toLongLong() != 0;
            else if (fields[i].type == FieldType::Float)
                value = value.toDouble();
        }
        row << std::move(value);
    }
    rows << std::move(row);
    return true;
}

namespace {

// "SUM(Filesize)" is named "SUM OF Filesize"; COUNT(*) keeps its own name.
QString engineColumnName(const QString& name) {
    static const QRegularExpression aggregate(
        QStringLiteral(R"(^\s*(SUM|AVG|MIN|MAX|COUNT)\s*\(\s*(\w+)\s*\)\s*$)"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = aggregate.match(name);
    if (m.hasMatch())
        return m.captured(1).toUpper() + QStringLiteral(" OF ") + m.captured(2);
    return name;
}

FieldType typeOf(const QString& declType, const QString& name, const QVariant& sample) {
    const QString decl = declType.toUpper();
    if (decl == QLatin1String("BOOLEAN"))
        return FieldType::Boolean;
    if (decl == QLatin1String("FLOAT"))
        return FieldType::Float;
    if (decl == QLatin1String("MEMO_TEXT"))
        return FieldType::Memo;
    if (decl == QLatin1String("TEXT"))
        return FieldType::String;
    if (decl == QLatin1String("INTEGER"))
        return FieldType::Integer;
    switch (sample.typeId()) {
    case QMetaType::LongLong:
        return FieldType::Integer;
    case QMetaType::Double:
        return FieldType::Float;
    case QMetaType::QString:
        return FieldType::String;
    default:
        break;
    }
    if (name.startsWith(QLatin1String("COUNT"), Qt::CaseInsensitive))
        return FieldType::Integer;
    if (name.startsWith(QLatin1String("SUM"), Qt::CaseInsensitive) ||
        name.startsWith(QLatin1String("AVG"), Qt::CaseInsensitive))
        return FieldType::Float;
    return FieldType::String;
}

} // namespace

QString indexCollation() {
    return QString::fromLatin1(sql::kCollation);
}

Query::Query(QObject* parent) : DataSet(parent), d(std::make_unique<Impl>()) {}

Query::~Query() = default;

void Query::setSql(const QStringList& lines) {
    d->lines = lines;
}
QStringList Query::sql() const {
    return d->lines;
}
void Query::setDataSource(DataSource*) {}
bool Query::active() const {
    return d->active;
}

void Query::open() {
    if (d->active)
        return;
    prepare();
    finishOpen(sqlite3_step(d->stmt.get()));
}

// The statements' first steps run side by side, one lane per processor, the first query's lane
// being this thread: a step works only on its own connection, and the first step of a grouped or
// ordered query does nearly all of its work. On two processors the first query (the window's
// longest) has one to itself and the others share the second.
void Query::openTogether(const QList<Query*>& queries) {
    // As when opening each in turn: a query refused before it runs stops the ones after it, and
    // its error is thrown once the ones before it are open.
    QList<Query*> pending;
    std::exception_ptr refused;
    for (Query* query : queries) {
        if (query->active() || pending.contains(query))
            continue;
        try {
            query->prepare();
        } catch (...) {
            refused = std::current_exception();
            break;
        }
        pending << query;
    }
    std::vector<int> steps(size_t(pending.size()), SQLITE_OK);
    const qsizetype lanes = std::min<qsizetype>(pending.size(), std::max(1, QThread::idealThreadCount()));
    // The first query alone in lane 0 when there are other lanes; the rest dealt out among them.
    const auto laneOf = [lanes](qsizetype i) { return i == 0 || lanes == 1 ? 0 : 1 + (i - 1) % (lanes - 1); };
    const auto runLane = [&steps, &pending, &laneOf](qsizetype lane) {
        for (qsizetype i = 0; i < pending.size(); ++i) {
            if (laneOf(i) == lane)
                steps[size_t(i)] = sqlite3_step(pending[i]->d->stmt.get());
        }
    };
    {
        std::vector<std::jthread> others;
        for (qsizetype lane = 1; lane < lanes; ++lane)
            others.emplace_back(runLane, lane);
        runLane(0);
    }
    for (qsizetype i = 0; i < pending.size(); ++i) {
        try {
            pending[i]->finishOpen(steps[size_t(i)]);
        } catch (...) {
            for (qsizetype j = i + 1; j < pending.size(); ++j)
                pending[j]->d->release();
            throw;
        }
    }
    if (refused)
        std::rethrow_exception(refused);
}

void Query::prepare() {
    QString text = d->text();
    const QString shown = text.simplified();
    // A SELECT, or a SELECT after common table expressions; what the statement does is checked
    // once it is prepared (read-only, one statement).
    const QString opening = text.trimmed();
    if (!opening.startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive) &&
        !opening.startsWith(QLatin1String("WITH"), Qt::CaseInsensitive))
        throw EngineError(QStringLiteral("Only SELECT queries can be run: %1").arg(shown));

    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(":memory:", &raw,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_MEMORY | SQLITE_OPEN_URI, nullptr);
    sql::Connection conn(raw);
    if (rc != SQLITE_OK)
        throw EngineError(QStringLiteral("Cannot run query: %1").arg(shown));
    sql::harden(raw);
    sql::registerExtremeAggregates(raw);

    // Each table reference ":ALIAS:File.DB" becomes a read-only attachment of that table file.
    static const QRegularExpression reference(QStringLiteral(R"re("\s*:([^:"]+):([^"]+)")re"));
    const EngineConfig config = EngineConfig::load();
    QStringList attached;
    QString translated;
    qsizetype from = 0;
    for (auto it = reference.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString alias = m.captured(1).trimmed();
        const QString folder = config.aliasFolder(alias);
        if (folder.isEmpty())
            throw EngineError(QStringLiteral("Alias not configured: %1").arg(alias));
        const QString path = winpath::resolve(m.captured(2).trimmed(), folder, config);
        qsizetype slot = attached.indexOf(path);
        if (slot < 0) {
            // The file must be a table of ours before SQLite reads a record of it.
            {
                sql::Connection check = sql::open(path, sql::OpenMode::ReadOnly);
                sql::readSchema(check.get(), path);
            }
            slot = attached.size();
            attached << path;
            const QString uri = QStringLiteral("file:") +
                                QString::fromUtf8(QUrl::toPercentEncoding(path, "/")) +
                                QStringLiteral("?mode=ro");
            sql::Statement attach(raw, QStringLiteral("ATTACH DATABASE ? AS t%1").arg(slot), path);
            attach.bind(1, uri);
            attach.step();
        }
        translated += text.mid(from, m.capturedStart() - from);
        translated += QStringLiteral("t%1.%2").arg(slot).arg(QLatin1String(sql::kRecords));
        from = m.capturedEnd();
    }
    translated += text.mid(from);
    sql::exec(raw, QStringLiteral("PRAGMA query_only=1"), QStringLiteral("query"));

    // Attached tables are read through ordinary I/O, as table cursors read them (see sql::open): a
    // query makes at most a pass or two over a table and one over an index, whose pages lie scattered
    // through the file, and mapping them afresh for each query costs more in page faults than reading
    // them from the system's file cache. Set, not left to SQLite's build-time default.
    for (int slot = 0; slot < attached.size(); ++slot)
        sql::exec(raw, QStringLiteral("PRAGMA t%1.mmap_size=0").arg(slot), QStringLiteral("query"));

    const QByteArray utf8 = translated.toUtf8();
    sqlite3_stmt* stmt = nullptr;
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(raw, utf8.constData(), int(utf8.size()), &stmt, &tail) != SQLITE_OK)
        throw EngineError(QStringLiteral("Query failed: %1 (%2)").arg(sql::errorText(raw), shown));
    d->stmt.reset(stmt);
    d->conn = std::move(conn);
    d->rows.clear();
    d->fields.clear();
    if (!stmt || !QByteArray(tail).trimmed().isEmpty() || !sqlite3_stmt_readonly(stmt)) {
        d->release();
        throw EngineError(QStringLiteral("Only one SELECT query can be run: %1").arg(shown));
    }
}

void Query::finishOpen(int firstStep) {
    sqlite3_stmt* stmt = d->stmt.get();
    // Rows are read as the cursor reaches them: a window that reads the first row of an ordered
    // result does not copy the rest. The first row is read now; it also types the computed columns.
    const int columns = sqlite3_column_count(stmt);
    QList<FieldDef> fields;
    QList<QString> names;
    QList<QString> declared;
    for (int i = 0; i < columns; ++i) {
        names << QString::fromUtf8(sqlite3_column_name(stmt, i));
        const char* decl = sqlite3_column_decltype(stmt, i);
        declared << (decl ? QString::fromUtf8(decl) : QString());
    }
    try {
        d->takeRow(firstStep);
    } catch (...) {
        d->rows.clear();
        throw;
    }
    for (int i = 0; i < columns; ++i) {
        const QVariant sample = d->rows.isEmpty() ? QVariant() : d->rows.first()[i];
        FieldDef f;
        f.name = engineColumnName(names[i]);
        f.type = typeOf(declared[i], names[i], sample);
        fields << f;
        if (!d->rows.isEmpty() && !sample.isNull()) {
            if (f.type == FieldType::Boolean)
                d->rows.first()[i] = sample.toLongLong() != 0;
            else if (f.type == FieldType::Float)
                d->rows.first()[i] = sample.toDouble();
        }
    }
    d->fields = fields;
    d->active = true;
    d->pos = d->rows.isEmpty() ? -1 : 0;
    d->atBof = true;
    d->atEof = d->rows.isEmpty();
    emit stateChanged();
    emit afterOpen();
    emit afterScroll();
    emit recordChanged();
}

void Query::close() {
    if (!d->active)
        return;
    d->active = false;
    d->release();
    d->rows.clear();
    d->fields.clear();
    d->pos = -1;
    d->atBof = d->atEof = true;
    emit stateChanged();
    emit afterClose();
}

int Query::recordCount() const {
    if (!d->active)
        return 0;
    d->fetchAll();
    return int(d->rows.size());
}

void Query::first() {
    moveTo(0);
    d->atBof = true;
    d->atEof = d->rows.isEmpty();
}

void Query::last() {
    if (d->active)
        d->fetchAll();
    moveTo(int(d->rows.size()) - 1);
    d->atEof = true;
    d->atBof = d->rows.isEmpty();
}

void Query::next() {
    moveBy(1);
}

void Query::prior() {
    moveBy(-1);
}

int Query::moveBy(int distance) {
    if (!d->active)
        throw EngineError(QStringLiteral("Query is not open: %1").arg(d->text().simplified()));
    const qint64 wanted = qint64(d->pos) + distance;
    d->fetchTo(wanted);
    const int total = int(d->rows.size());
    if (total == 0) {
        d->atBof = d->atEof = true;
        return 0;
    }
    const int target = int(std::clamp<qint64>(wanted, 0, total - 1));
    const int moved = target - d->pos;
    d->pos = target;
    d->atEof = distance > 0 && wanted > total - 1;
    d->atBof = distance < 0 && wanted < 0;
    if (moved != 0) {
        emit afterScroll();
        emit recordChanged();
    }
    return moved;
}

void Query::moveTo(int position) {
    if (!d->active)
        throw EngineError(QStringLiteral("Query is not open: %1").arg(d->text().simplified()));
    d->fetchTo(position);
    const int total = int(d->rows.size());
    const int target = total == 0 ? -1 : std::clamp(position, 0, total - 1);
    const bool changed = target != d->pos;
    d->pos = target;
    d->atBof = d->atEof = total == 0;
    if (changed) {
        emit afterScroll();
        emit recordChanged();
    }
}

bool Query::bof() const {
    return !d->active || d->atBof;
}
bool Query::eof() const {
    return !d->active || d->atEof;
}
int Query::recNo() const {
    return d->active ? d->pos : -1;
}

QList<FieldDef> Query::fields() const {
    return d->fields;
}

QVariant Query::value(const QString& field) const {
    return valueAt(d->pos, field);
}

QVariant Query::valueAt(int position, const QString& field) const {
    if (!d->active)
        throw EngineError(QStringLiteral("Query is not open: %1").arg(d->text().simplified()));
    const int column = d->column(field);
    d->fetchTo(position);
    if (position < 0 || position >= d->rows.size())
        return QVariant();
    return d->rows[position][column];
}

} // namespace db
