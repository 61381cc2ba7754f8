// A cursor on one table file: opening, moves, pending records, posts and emptying (see Table.h).

#include "platform/db/Table.h"

#include <optional>
#include <utility>

#include <QFileInfo>
#include <QLocale>

#include "platform/EngineConfig.h"
#include "platform/WinPath.h"
#include "platform/db/ConnectionPool.h"
#include "platform/db/FieldText.h"
#include "platform/db/SchemaCache.h"
#include "platform/db/StoredValue.h"
#include "platform/db/TableImpl.h"

namespace db {

namespace {

QString recordsTable() {
    return QString::fromLatin1(sql::kRecords);
}

} // namespace

// ---- location -----------------------------------------------------------------------------------

QString Table::Impl::resolvePath() const {
    // The database location is either a folder path or the name of a configured alias. The table
    // name is resolved against the folder found, and each failure on the way is an EngineError
    // that names what was missing.
    if (tableName.isEmpty())
        throw EngineError(QStringLiteral("No table name given (database %1)").arg(location));
    const EngineConfig config = EngineConfig::load();
    QString folder;
    // A drive letter or a slash of either kind makes the location a path; a plain word such as
    // KOVALT is looked up as an alias.
    const bool looksLikePath =
        winpath::hasDriveLetter(location) || location.contains(u'\\') || location.contains(u'/');
    if (looksLikePath) {
        try {
            folder = winpath::resolve(location, QString(), config);
        } catch (const KovaltError& e) {
            throw EngineError(e.message());
        }
    } else {
        folder = config.aliasFolder(location);
        if (folder.isEmpty())
            throw EngineError(QStringLiteral("Alias not configured: %1").arg(location));
    }
    // Checked before the table name is resolved, so a missing folder is reported as such and not
    // as a missing table.
    if (!QFileInfo(folder).isDir())
        throw EngineError(QStringLiteral("Folder does not exist: %1 (database %2)").arg(folder, location));
    return winpath::resolve(tableName, folder, config);
}

void Table::Impl::releaseConnection() {
    // Statements go first: SQLite keeps a connection half alive while one of its statements is not
    // finalized, and a pooled connection must not carry this cursor's statements to its next user.
    finalizeStatements();
    // A foreign connection was opened by open() itself, immutable and read-only, and is closed.
    // One of our own returns to the pool together with the file state it was leased with.
    if (foreign)
        conn.reset();
    else
        sql::pool::giveBack(path, {std::move(conn), std::exchange(connFile, std::nullopt)});
}

void Table::Impl::rereadFromFirst() {
    // For a changed filter, range or view. The move is forced because the first record may be the
    // same one as before while the records around it differ.
    rebuild();
    setPosition(0, true);
    atBof = true;
    atEof = recordCount() == 0;
}

void Table::Impl::requireActive() const {
    if (!active)
        throw EngineError(QStringLiteral("Table is not open: %1").arg(describe()));
}

void Table::Impl::requireWritable() const {
    if (foreign)
        throw EngineError(QStringLiteral("Table is read-only: %1").arg(path));
}

// ---- values -------------------------------------------------------------------------------------

int Table::Impl::fieldIndexOrThrow(const QString& field) const {
    const int index = def.fieldIndex(field);
    if (index < 0)
        throw EngineError(QStringLiteral("Field not found: %1 (%2)").arg(field, describe()));
    return index;
}

// Turns typed text into the value a field stores, or throws with Kind::Conversion. Empty text
// becomes null for memos, numbers and booleans, but stays an empty text in a string field.
QVariant Table::Impl::convertText(const FieldDef& field, const QString& text) const {
    switch (field.type) {
    case FieldType::String:
    case FieldType::Memo:
        // A NUL would end the text for every reader that takes it as a C string: refused.
        if (text.contains(QChar(0)))
            throw EngineError(QStringLiteral("%1 holds a NUL character").arg(field.name),
                              EngineError::Kind::Conversion);
        if (field.type == FieldType::Memo) // cut, as strings are, to what a copy's reader takes
            return text.isEmpty() ? QVariant() : QVariant(cutToLength(text, sql::kMaxForeignMemo));
        // An empty text is a value like any other (an empty title is a key, at most once); only a
        // field never written stays null.
        return text.isNull() ? QStringLiteral("") : cutToSize(text, field.size);
    case FieldType::Float: {
        if (text.isEmpty())
            return QVariant();
        // Digit grouping is refused: "1,5" must not become 15 where the comma groups thousands.
        QLocale locale;
        locale.setNumberOptions(QLocale::RejectGroupSeparator);
        bool ok = false;
        // The default locale decides the decimal sign: where that is a comma, "1,5" gives 1.5.
        const double number = locale.toDouble(text, &ok);
        if (!ok)
            throw EngineError(QStringLiteral("'%1' is not a valid floating point value").arg(text),
                              EngineError::Kind::Conversion);
        return number;
    }
    case FieldType::Boolean:
        if (text.isEmpty())
            return QVariant();
        // Only the two words count, in any letter case; "1" or "yes" is refused.
        if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return true;
        if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            return false;
        throw EngineError(
            QStringLiteral("'%1' is not a valid boolean value for field %2").arg(text, field.name),
            EngineError::Kind::Conversion);
    case FieldType::Integer: {
        if (text.isEmpty())
            return QVariant();
        bool ok = false;
        // Blanks around the number are dropped, so " 12 " gives 12. Text of blanks alone is not
        // empty above and fails here.
        const qlonglong number = text.trimmed().toLongLong(&ok);
        if (!ok)
            throw EngineError(QStringLiteral("'%1' is not a valid integer value").arg(text),
                              EngineError::Kind::Conversion);
        return number;
    }
    }
    return QVariant();
}

QVariant Table::Impl::convertValue(const FieldDef& field, const QVariant& value) const {
    if (!value.isValid() || value.isNull())
        return QVariant();
    // Text takes the same path as typed text, so setValue and setFieldText apply the same rules to
    // it.
    if (value.typeId() == QMetaType::QString)
        return convertText(field, value.toString());
    switch (field.type) {
    case FieldType::String:
    case FieldType::Memo:
        // Numbers and other values are written into text fields through convertText too, which
        // checks and cuts them. Booleans are spelled out because QVariant would give "true" in
        // lower case.
        return convertText(field, value.typeId() == QMetaType::Bool
                                      ? (value.toBool() ? QStringLiteral("True") : QStringLiteral("False"))
                                      : value.toString());
    case FieldType::Float: {
        bool ok = false;
        const double number = value.toDouble(&ok);
        if (!ok)
            throw EngineError(
                QStringLiteral("'%1' is not a valid floating point value").arg(value.toString()),
                EngineError::Kind::Conversion);
        return number;
    }
    case FieldType::Boolean:
        return value.toBool();
    case FieldType::Integer: {
        bool ok = false;
        const qlonglong number = value.toLongLong(&ok);
        if (!ok)
            throw EngineError(QStringLiteral("'%1' is not a valid integer value").arg(value.toString()),
                              EngineError::Kind::Conversion);
        return number;
    }
    }
    return QVariant();
}

QString Table::Impl::columnExpr(int i) const {
    // Read whole, by length: SQLite's text functions end a text at a NUL. A file from elsewhere is
    // read with a bound on any one value (sql::kMaxForeignValueBytes), and cut in fromStorage.
    return sql::quoted(def.fields[i].name);
}

// Column i of the list belongs to def.fields[i], the pairing recordFromStorage relies on.
QString Table::Impl::columnList() const {
    QStringList columns;
    for (int i = 0; i < def.fields.size(); ++i)
        columns << columnExpr(i);
    return columns.join(u',');
}

QVariant Table::Impl::fromStorage(const FieldDef& field, const QVariant& stored) const {
    if (stored.isNull())
        return QVariant();
    // The memo length is tested ahead of stored::problem, which refuses the same length, so that
    // an overlong memo is reported as a damaged table and not as a wrong value.
    if (foreign) {
        // A friend's copy may hold anything in any field: only values of the field's type are read,
        // and texts only as long as the field takes.
        if (field.type == FieldType::Memo && stored.typeId() == QMetaType::QString &&
            stored.toString().size() > sql::kMaxForeignMemo)
            throw EngineError(QStringLiteral("Table is damaged: %1 (memo %2 is longer than %3 characters)")
                                  .arg(path, field.name)
                                  .arg(sql::kMaxForeignMemo));
        if (const QString why = stored::problem(field, stored); !why.isEmpty())
            throw EngineError(why, EngineError::Kind::Conversion);
        if (field.type == FieldType::String && field.size > 0)
            return cutToSize(stored.toString(), field.size);
    }
    // Values of our own tables come straight here without the checks above. SQLite has no boolean
    // type, so a boolean is stored as an integer and read back as "not zero".
    switch (field.type) {
    case FieldType::Boolean:
        return stored.toLongLong() != 0;
    case FieldType::Float:
        return stored.toDouble();
    case FieldType::Integer:
        return stored.toLongLong();
    case FieldType::String:
    case FieldType::Memo:
        return stored.toString();
    }
    return stored;
}

// Converts the first `count` columns. `number` serves only to name the record in an error when its
// first field cannot.
QVariantList Table::Impl::recordFromStorage(const QVariantList& columns, int count, qint64 number) const {
    QVariantList record;
    record.reserve(count);
    try {
        for (int i = 0; i < count; ++i)
            record << fromStorage(def.fields[i], columns[i]);
    } catch (const EngineError& e) {
        // Only a wrong value gets the record's name put before it, as in: Title "MATRIX": Size
        // 'abc' is not a number. Other errors pass unchanged.
        if (e.kind() != EngineError::Kind::Conversion)
            throw;
        const QString name = stored::recordName(def.fields[0], columns.value(0), number);
        throw EngineError(QStringLiteral("Cannot read %1: %2: %3").arg(path, name, e.message()),
                          EngineError::Kind::Conversion);
    }
    return record;
}

void Table::Impl::writeField(int index, const QVariant& converted) {
    // Field changes go into `pending` alone. The stored record in `current` stays as it was until
    // post(), which is why cancel() only has to drop `pending`.
    if (state != TableState::Insert && state != TableState::Edit)
        throw EngineError(QStringLiteral("Table is not in edit or insert mode: %1").arg(describe()));
    pending[index] = converted;
    // Set even when the new value equals the old one; checkBrowseMode() then posts the record
    // instead of cancelling.
    modified = true;
    emit q->fieldChanged(def.fields[index].name);
}

// ---- cursor -------------------------------------------------------------------------------------

void Table::Impl::setPosition(int position, bool force) {
    // Every cursor move ends here. The position is clamped: with 5 records, 12 becomes 4 and -3
    // becomes 0; an empty view gives -1. atBof and atEof are not touched, so each caller sets them
    // afterwards.
    const int total = recordCount();
    qint64 rowid = -1;
    if (total == 0) {
        pos = -1;
        current.clear();
    } else {
        pos = std::clamp(position, 0, total - 1);
        rowid = rowidAt(pos);
        current = rowValues(pos);
    }
    // Moves are recognised by rowid, not by position, so landing on the same record is silent.
    // Callers force the signals when the record's contents or its neighbours may have changed.
    const bool changed = force || rowid != currentRowid;
    // Stored before the signals, so a listener that asks the table already finds the new record.
    currentRowid = rowid;
    if (changed) {
        emit q->afterScroll();
        emit q->recordChanged();
    }
}

void Table::Impl::checkBrowseMode() {
    // Called before anything that moves the cursor or changes the view. A changed record is
    // posted, an untouched one cancelled. When the post fails it throws, so the caller's move does
    // not happen and the record stays pending.
    if (state == TableState::Insert || state == TableState::Edit) {
        // A control still holding typed text (its box kept the focus, as when a navigator button is
        // clicked) writes it now, so the change is posted rather than dropped as unchanged.
        emit q->beforePost();
        if (modified)
            q->post();
        else
            q->cancel();
    }
}

Table::Table(QObject* parent) : DataSet(parent), d(std::make_unique<Impl>(this)) {}

// Does not go through close(), which would emit signals from an object being destroyed. A record
// still pending is dropped.
Table::~Table() {
    if (d->active) {
        registry::remove(d->path, this);
        d->releaseConnection();
    }
}

void Table::setDatabaseName(const QString& location) {
    // Location and table name are read when the path is resolved, so a change while the table is
    // open leaves the open file as it is.
    d->location = location;
}
QString Table::databaseName() const {
    return d->location;
}
void Table::setTableName(const QString& file) {
    d->tableName = file;
}
QString Table::tableName() const {
    return d->tableName;
}
QString Table::indexName() const {
    return d->indexName;
}
void Table::setReadOnly(bool on) {
    // Read by open(), which then treats the table as foreign; a table already open keeps its mode.
    d->readOnlyAsked = on;
}
bool Table::readOnly() const {
    return d->readOnlyAsked || d->foreign;
}
bool Table::active() const {
    return d->active;
}
QString Table::filePath() const {
    return d->path;
}
TableDef Table::definition() const {
    return d->def;
}
TableState Table::state() const {
    return d->state;
}
bool Table::modified() const {
    return d->modified;
}
bool Table::filtered() const {
    return d->filtered;
}
QList<FieldDef> Table::fields() const {
    return d->def.fields;
}
void Table::setOnFilterRecord(std::function<bool(Table&)> accept) {
    // Only stores the filter; the records of an open view are not reread here.
    d->accept = std::move(accept);
}
void Table::setOnPostError(std::function<void(Table&, const EngineError&)> handler) {
    d->onPostError = std::move(handler);
}

void Table::setAcceptedDefinitions(const QList<TableDef>& definitions) {
    d->accepted = definitions;
}

// An empty list accepts any definition the schema reader let through. Otherwise the definition
// must equal one of the list as a whole.
static void requireAccepted(const TableDef& def, const QList<TableDef>& accepted, const QString& path) {
    if (!accepted.isEmpty() && !accepted.contains(def))
        throw EngineError(
            QStringLiteral("Not a table of this engine: %1 (its fields, key or indexes are not the ones "
                           "expected)")
                .arg(path),
            EngineError::Kind::NotOurs);
}

// Without an index name the primary key gives the order. For a table without a key that list is
// empty, and findNearest() and setRange() then refuse.
static QStringList orderFor(const TableDef& def, const QString& indexName, const QString& path) {
    if (indexName.isEmpty())
        return def.primaryKey;
    for (const IndexDef& index : def.indexes) {
        if (index.name.compare(indexName, Qt::CaseInsensitive) == 0)
            return index.fields;
    }
    throw EngineError(QStringLiteral("Index not found: %1 (%2)").arg(indexName, path));
}

// Connection, layout, accepted definitions and index are all checked in local variables first, so
// a failure there leaves the object closed and unchanged. Only then is the state filled in and the
// view read.
void Table::open() {
    if (d->active)
        return;
    const QString path = d->resolvePath();
    // A table reached through a drive letter comes from elsewhere: read it only, immutable and
    // unmapped, and check that its layout is exactly one of ours before a record is read.
    // A table asked for read-only is taken as one from elsewhere too (a copy in a folder).
    const bool elsewhere = d->readOnlyAsked || winpath::hasDriveLetter(d->location);
    // A foreign file gets a connection of its own with no remembered file state, since it never
    // goes to the pool.
    sql::pool::Lease lease = elsewhere ? sql::pool::Lease{sql::open(path, sql::OpenMode::Foreign), std::nullopt}
                                       : sql::pool::take(path);
    sql::Connection conn = std::move(lease.connection);
    // One deadline covers both the layout check and the first reading of the view, so a foreign
    // file cannot spend the allowance twice.
    std::optional<sql::TimeBudget> budget;
    if (elsewhere)
        budget.emplace(conn.get(), foreignBudgetMs);
    // A file of our own is checked once per change of the file; one from elsewhere every time.
    TableDef def = elsewhere ? sql::readSchema(conn.get(), path, true) : sql::readSchemaCached(conn.get(), path);
    requireAccepted(def, d->accepted, path);
    const QStringList order = orderFor(def, d->indexName, path);

    d->conn = std::move(conn);
    d->connFile = lease.file;
    d->path = path;
    d->def = std::move(def);
    d->foreign = elsewhere;
    // Asked of the file itself, for findKey() has to compare text the way this table's keys are
    // ordered.
    d->collation = sql::textCollation(d->conn.get(), path);
    d->orderFields = order;
    d->active = true;
    d->state = TableState::Browse;
    d->modified = false;
    d->pending.clear();
    d->currentRowid = -1;
    // Registered before the first read; close() below takes the entry out again if that read
    // fails.
    registry::add(path, this);
    try {
        d->rebuild();
        d->setPosition(0, true);
    } catch (...) {
        // The table counts as active by now, so a failed first read has to undo everything through
        // close(). Listeners then get afterClose without having had afterOpen.
        close();
        throw;
    }
    d->atBof = true;
    d->atEof = d->recordCount() == 0;
    // The allowance ends before the signals, so whatever listeners read is not counted against it.
    budget.reset();
    emit stateChanged();
    emit afterOpen();
}

// A pending record is dropped, not posted: callers that want to keep it must post first.
void Table::close() {
    if (!d->active)
        return;
    registry::remove(d->path, this);
    d->releaseConnection();
    d->invalidate();
    d->active = false;
    d->state = TableState::Inactive;
    d->pending.clear();
    d->modified = false;
    d->current.clear();
    d->currentRowid = -1;
    d->pos = -1;
    // A closed table is at both ends, so a loop that runs until eof() does not start.
    d->atBof = d->atEof = true;
    emit stateChanged();
    emit afterClose();
}

void Table::setIndexName(const QString& name) {
    // While closed the name is only remembered; open() checks whether the index exists.
    if (!d->active) {
        d->indexName = name;
        return;
    }
    d->checkBrowseMode();
    // Looked up before the name or the range changes, so an unknown index throws and leaves the
    // present order in force.
    d->orderFields = orderFor(d->def, name, d->path);
    d->indexName = name;
    d->ranged = false; // a range belongs to the index it was set on
    // Inside changeView() the reread is left to the end of the whole change.
    if (d->deferView())
        return;
    d->rebuild();
    first();
    // first() is silent when the same record stays first, but its neighbours are different in the
    // new order, so listeners are told here.
    emit recordChanged();
}

int Table::recordCount() const {
    return d->recordCount();
}

void Table::first() {
    d->requireActive();
    d->checkBrowseMode();
    // Not forced: a cursor already on the first record emits nothing.
    d->setPosition(0);
    d->atBof = true;
    d->atEof = d->recordCount() == 0;
}

void Table::last() {
    d->requireActive();
    d->checkBrowseMode();
    // The count is taken after checkBrowseMode(), because a post there can add a record. For an
    // empty view this passes -1, which setPosition() handles.
    d->setPosition(d->recordCount() - 1);
    d->atEof = true;
    d->atBof = d->recordCount() == 0;
}

void Table::next() {
    moveBy(1);
}

void Table::prior() {
    moveBy(-1);
}

// Returns the records actually moved, negative when going back. With 5 records and the cursor at
// position 3, moveBy(4) wants 7, stops at 4 and returns 1 with eof set.
int Table::moveBy(int distance) {
    d->requireActive();
    d->checkBrowseMode();
    const int total = d->recordCount();
    if (total == 0) {
        d->atBof = d->atEof = true;
        return 0;
    }
    // Added in 64 bits, so a very large distance cannot overflow before it is clamped.
    const qint64 wanted = qint64(d->pos) + distance;
    const int target = int(std::clamp<qint64>(wanted, 0, total - 1));
    const int moved = target - d->pos;
    if (moved != 0)
        d->setPosition(target);
    // Reaching the last record does not set eof; only trying to go beyond it does. A loop of
    // next() until eof() therefore still visits the last record.
    d->atEof = distance > 0 && wanted > total - 1;
    d->atBof = distance < 0 && wanted < 0;
    return moved;
}

void Table::moveTo(int position) {
    d->requireActive();
    d->checkBrowseMode();
    d->setPosition(position);
    // After a direct move both flags are false, even on the first or last record; only an empty
    // view sets them.
    d->atBof = d->atEof = d->recordCount() == 0;
}

bool Table::bof() const {
    return !d->active || d->atBof;
}
bool Table::eof() const {
    return !d->active || d->atEof;
}
int Table::recNo() const {
    return d->active ? d->pos : -1;
}

// Searches by the first field of the current order, which is the chosen index or else the primary
// key.
void Table::findNearest(const QVariant& value) {
    d->requireActive();
    d->checkBrowseMode();
    if (d->orderFields.isEmpty())
        throw EngineError(QStringLiteral("Table has no index to search: %1").arg(d->path));
    const FieldDef& field = d->def.fields[d->def.fieldIndex(d->orderFields[0])];
    const QVariant key = d->convertValue(field, value);
    // An empty number, boolean or memo converts to null and goes to the first record. An empty
    // text in a string field is a key like any other and is searched for.
    if (key.isNull()) {
        first();
        return;
    }
    qint64 rowid = -1;
    // A negative position leaves the cursor where it was.
    const int position = d->nearestPosition(key, &rowid);
    if (position < 0)
        return;
    if (rowid >= 0)
        d->seedAround(position, rowid);
    d->setPosition(position);
    d->atBof = d->atEof = false;
}

// Searches by the first field of the primary key, whatever index is in use. On false the cursor
// has not moved.
bool Table::findKey(const QVariant& key) {
    d->requireActive();
    d->checkBrowseMode();
    if (d->def.primaryKey.isEmpty())
        throw EngineError(QStringLiteral("Table has no key: %1").arg(d->path));
    const FieldDef& field = d->def.fields[d->def.fieldIndex(d->def.primaryKey[0])];
    const QVariant value = d->convertValue(field, key);
    if (value.isNull())
        return false;
    // Text is compared under the table's own collation, so a match means the same as it does for
    // the key; numbers take no COLLATE.
    const bool text = field.type == FieldType::String || field.type == FieldType::Memo;
    sql::Statement st(
        d->conn.get(),
        QStringLiteral("SELECT rowid FROM %1 WHERE %2%3 = ?")
            .arg(recordsTable(), sql::quoted(field.name),
                 text ? QStringLiteral(" COLLATE ") + QLatin1String(d->collation) : QString()),
        d->path);
    st.bind(1, value);
    if (!st.step())
        return false;
    const qint64 rowid = st.column(0).toLongLong();
    // The query sees the whole file, but a filter or range can leave the record out of the view.
    // It then has no position and counts as not found.
    const int position = d->positionOf(rowid);
    if (position < 0)
        return false;
    d->seedAround(position, rowid);
    d->setPosition(position);
    d->atBof = d->atEof = false;
    return true;
}

void Table::setFiltered(bool on) {
    if (!d->active) {
        d->filtered = on;
        return;
    }
    // The pending record is settled first, while the view is still the one it was edited in.
    d->checkBrowseMode();
    d->filtered = on;
    if (!d->deferView())
        d->rereadFromFirst();
}

void Table::setRange(const QVariant& value) {
    if (d->active && d->orderFields.isEmpty())
        throw EngineError(QStringLiteral("Table has no index for a range: %1").arg(d->path));
    if (d->active) {
        d->checkBrowseMode();
        // The range applies to the first field of the current order, and the value is converted to
        // that field's type, so "12" works for a number field.
        const FieldDef& field = d->def.fields[d->def.fieldIndex(d->orderFields[0])];
        d->rangeValue = d->convertValue(field, value);
    } else {
        // While closed the field the range belongs to is not settled yet, so the value is kept as
        // given.
        d->rangeValue = value;
    }
    d->ranged = true;
    if (d->active && !d->deferView())
        d->rereadFromFirst();
}

void Table::cancelRange() {
    // Without a range there is nothing to reread, and a pending record is then left pending.
    const bool was = d->ranged;
    d->ranged = false;
    d->rangeValue = QVariant();
    if (d->active && was) {
        d->checkBrowseMode();
        if (!d->deferView())
            d->rereadFromFirst();
    }
}

// Runs several view changes with a single reread at the end: an index, a filter and a range set
// inside `change` read the records once instead of three times.
void Table::changeView(const std::function<void()>& change) {
    if (!d->active) {
        change();
        return;
    }
    d->checkBrowseMode();
    // Counted rather than flagged, because calls may be nested; the records are read when the
    // outermost one ends.
    ++d->viewChanges;
    try {
        change();
    } catch (...) {
        // Whatever was set before the failure is the view now: read it, then report the failure.
        --d->viewChanges;
        // A failure in a nested call leaves the reread to the outer one, whose count is still
        // above zero.
        if (!d->deferView()) {
            try {
                d->rereadFromFirst();
            } catch (...) {
                // A second failure here would only hide the first, which the caller gets.
            }
        }
        throw;
    }
    if (--d->viewChanges == 0)
        d->rereadFromFirst();
}

// ---- pending records ----------------------------------------------------------------------------

void Table::insert() {
    d->requireActive();
    d->requireWritable();
    d->checkBrowseMode();
    // One null for each field, so pending[i] always belongs to def.fields[i]. Nothing is written
    // to the file before post(), and the cursor keeps its position for cancel().
    d->pending.clear();
    for (int i = 0; i < d->def.fields.size(); ++i)
        d->pending << QVariant();
    d->state = TableState::Insert;
    d->modified = false;
    d->editRowid = -1;
    emit stateChanged();
    emit recordChanged();
}

void Table::append() {
    insert();
}

void Table::edit() {
    d->requireActive();
    d->requireWritable();
    if (d->state == TableState::Insert || d->state == TableState::Edit)
        return;
    // With no record to edit, editing starts a new one.
    if (d->recordCount() == 0 || d->currentRowid < 0) {
        insert();
        return;
    }
    // Read the record afresh: another cursor may have changed it since this one moved there.
    d->rowCache.remove(d->currentRowid);
    // If the record is gone this throws before the state changes, so the table stays in browse
    // mode.
    const std::optional<QVariantList> record = d->fetch(d->currentRowid);
    if (!record)
        throw EngineError(QStringLiteral("Record has been deleted by another cursor: %1").arg(d->path));
    // Refreshed along with `pending`, so that after a cancel() the table also shows the record as
    // read now.
    d->current = *record;
    d->pending = *record;
    d->editRowid = d->currentRowid;
    d->state = TableState::Edit;
    d->modified = false;
    emit stateChanged();
}

void Table::post() {
    if (!d->active || (d->state != TableState::Insert && d->state != TableState::Edit))
        return;
    // Sent before `pending` is read, so a control can still write its typed text into the record.
    emit beforePost();
    qint64 rowid = d->editRowid;
    try {
        d->requireWritable();
        QStringList columns;
        for (const FieldDef& f : d->def.fields)
            columns << sql::quoted(f.name);
        // Key fields pass through keyValue before they are stored. The result stays in `pending`,
        // so a key violation names the key as it was sent.
        for (const QString& name : std::as_const(d->def.primaryKey)) {
            const int index = d->def.fieldIndex(name);
            d->pending[index] = keyValue(d->def.fields[index], d->pending[index]);
        }
        // The record and the table's record count change in one transaction; an exception before
        // commit() undoes both. Inside a transaction already open this is a savepoint.
        sql::Transaction tx(d->conn.get(), d->path);
        if (d->state == TableState::Insert) {
            QStringList marks;
            for (int i = 0; i < columns.size(); ++i)
                marks << QStringLiteral("?");
            sql::Statement st(d->conn.get(),
                              QStringLiteral("INSERT INTO %1(%2) VALUES(%3)")
                                  .arg(recordsTable(), columns.join(u','), marks.join(u',')),
                              d->path);
            for (int i = 0; i < d->pending.size(); ++i)
                st.bind(i + 1, d->pending[i]);
            st.step();
            // Asked right after the insert on the same connection, before another statement could
            // insert a row and change the answer.
            sql::Statement id(d->conn.get(), QStringLiteral("SELECT last_insert_rowid()"), d->path);
            id.step();
            rowid = id.column(0).toLongLong();
            sql::adjustCount(d->conn.get(), 1, d->path);
        } else {
            QStringList sets;
            for (const QString& c : columns)
                sets << c + QStringLiteral(" = ?");
            // All fields are written, changed or not, from the record edit() read. The row is
            // found by rowid, so the key itself may change.
            sql::Statement st(
                d->conn.get(),
                QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?").arg(recordsTable(), sets.join(u',')),
                d->path);
            // Parameters count from 1 in field order and the rowid comes last: with 3 fields it is
            // number 4.
            int i = 1;
            for (const QVariant& v : std::as_const(d->pending))
                st.bind(i++, v);
            st.bind(i, rowid);
            st.step();
        }
        tx.commit();
    } catch (const EngineError& raw) {
        EngineError error = raw;
        // SQLite's message does not give the key's value, so the error is rebuilt with it, several
        // key fields joined by commas.
        if (raw.kind() == EngineError::Kind::KeyViolation) {
            QStringList key;
            for (const QString& name : std::as_const(d->def.primaryKey))
                key << d->pending.value(d->def.fieldIndex(name)).toString();
            error = EngineError(
                QStringLiteral("Key violation: %1 (%2)").arg(key.join(QStringLiteral(", ")), d->path),
                EngineError::Kind::KeyViolation);
        }
        // State and `pending` are still untouched, so the record can be corrected and posted
        // again. The error is thrown even when the handler returns normally.
        if (d->onPostError)
            d->onPostError(*this, error); // may cancel, and may throw its own error instead
        throw error;
    }
    // Back to browse mode before the reread, so value() answers from the stored record when
    // listeners ask.
    d->state = TableState::Browse;
    d->modified = false;
    d->pending.clear();
    d->editRowid = -1;
    const int oldPos = d->pos;
    d->rebuild();
    // A new key can move the record within the order, so it is looked up by rowid. If the view no
    // longer holds it, the cursor stays near its old position.
    int position = d->positionOf(rowid);
    if (position >= 0)
        d->seedAround(position, rowid);
    else
        position = oldPos;
    // Forced: the rowid is often the same as before, but the fields have changed.
    d->setPosition(position, true);
    d->atBof = d->atEof = d->recordCount() == 0;
    emit stateChanged();
}

void Table::cancel() {
    if (d->state != TableState::Insert && d->state != TableState::Edit)
        return;
    // `pending` was the only copy of the changes, so nothing has to be undone in the file or the
    // cursor.
    d->state = TableState::Browse;
    d->modified = false;
    d->pending.clear();
    d->editRowid = -1;
    emit stateChanged();
    emit recordChanged();
}

void Table::deleteRecord() {
    d->requireActive();
    // A new record is not in the file yet, so deleting it only drops it; the record it stood
    // before is not touched.
    if (d->state == TableState::Insert) {
        cancel();
        return;
    }
    // Changes to a record about to be deleted are dropped, not posted.
    cancel();
    d->requireWritable();
    if (d->currentRowid < 0)
        throw EngineError(QStringLiteral("No record to delete: %1").arg(d->path));
    {
        sql::Transaction tx(d->conn.get(), d->path);
        sql::Statement st(d->conn.get(), QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(recordsTable()),
                          d->path);
        st.bind(1, d->currentRowid);
        st.step();
        // Lowered by the rows really deleted: 1 normally, 0 when another cursor removed the record
        // first, so the count does not fall twice. changes() speaks of the last statement and must
        // be read before another one runs.
        sql::adjustCount(d->conn.get(), -sql::changes(d->conn.get()), d->path);
        tx.commit();
    }
    const int oldPos = d->pos;
    d->rebuild();
    // The next record moves up into the old position. Deleting the last of 5, at position 4,
    // clamps to position 3.
    d->setPosition(oldPos, true);
    d->atBof = d->atEof = d->recordCount() == 0;
}

void Table::refresh() {
    d->requireActive();
    d->checkBrowseMode();
    const qint64 rowid = d->currentRowid;
    const int oldPos = d->pos;
    d->rebuild();
    // Another cursor may have added or removed records, so the place is found again by rowid; a
    // record that is gone leaves the cursor at its old position.
    int position = d->positionOf(rowid);
    if (position >= 0)
        d->seedAround(position, rowid);
    else
        position = oldPos;
    d->setPosition(position, true);
    d->atBof = d->atEof = d->recordCount() == 0;
    emit afterRefresh();
}

void Table::emptyTable() {
    const QString path = d->active ? d->path : d->resolvePath();
    // Held until the function returns, so the exclusive use covers the deletion, the recount and
    // the reread in both branches.
    const processhold::Exclusive held = registry::exclusiveUse(path, this);
    if (d->active) {
        d->requireWritable();
        cancel();
        // The cursor's own statements are finalized first, so none is still reading records when
        // they are deleted.
        d->finalizeStatements();
        sql::Transaction tx(d->conn.get(), path);
        sql::exec(d->conn.get(), QStringLiteral("DELETE FROM ") + recordsTable(), path);
        // In the same transaction as the deletion, so the stored count never disagrees with the
        // records.
        sql::recount(d->conn.get(), path);
        tx.commit();
        d->rebuild();
        d->setPosition(0, true);
        d->atBof = d->atEof = true;
        return;
    }
    // `foreign` is only decided by open(), so a closed table tests the same two conditions here.
    if (d->readOnlyAsked || winpath::hasDriveLetter(d->location))
        throw EngineError(QStringLiteral("Table is read-only: %1").arg(path));
    sql::Connection conn = sql::open(path, sql::OpenMode::ReadWrite);
    // Called for its check alone: it throws for a file that is not a table of this engine, before
    // anything is deleted.
    sql::readSchema(conn.get(), path);
    sql::Transaction tx(conn.get(), path);
    sql::exec(conn.get(), QStringLiteral("DELETE FROM ") + recordsTable(), path);
    sql::recount(conn.get(), path);
    tx.commit();
}

// ---- values -------------------------------------------------------------------------------------

QVariant Table::value(const QString& field) const {
    if (!d->active)
        throw EngineError(QStringLiteral("Table is not open: %1").arg(d->describe()));
    const int index = d->fieldIndexOrThrow(field);
    // Probing comes before the pending and the current record: value() then answers for the record
    // being probed, not the one under the cursor.
    if (d->probing)
        return d->probedValue(index);
    if (d->state == TableState::Insert || d->state == TableState::Edit)
        return d->pending.value(index);
    // With no current record the list is empty and this gives a null value, not an error.
    return d->current.value(index);
}

QVariant Table::valueAt(int position, const QString& field) const {
    d->requireActive();
    const int index = d->fieldIndexOrThrow(field);
    // The record being edited reads as it will be stored; a new record is no position of the view
    // until it is posted, so the record it stands before still reads as stored.
    if (position == d->pos && d->state == TableState::Edit)
        return d->pending.value(index);
    // A position outside the view gives null; it is not clamped as in moveTo().
    if (position < 0 || position >= d->recordCount())
        return QVariant();
    return d->rowValues(position).value(index);
}

void Table::setFieldText(const QString& field, const QString& text) {
    d->requireActive();
    const int index = d->fieldIndexOrThrow(field);
    // The text is converted first, so a refused one leaves the pending record as it was.
    d->writeField(index, d->convertText(d->def.fields[index], text));
}

void Table::setValue(const QString& field, const QVariant& value) {
    d->requireActive();
    const int index = d->fieldIndexOrThrow(field);
    d->writeField(index, d->convertValue(d->def.fields[index], value));
}

// ---- files --------------------------------------------------------------------------------------

void Table::create(const QString& filePath, const TableDef& def) {
    // Tested outside the try block: the cleanup below deletes the file, and must only ever meet
    // one that this call created.
    if (QFileInfo::exists(filePath))
        throw EngineError(QStringLiteral("Table already exists: %1").arg(filePath));
    try {
        sql::Connection conn = sql::open(filePath, sql::OpenMode::Create);
        sql::createSchema(conn.get(), def, filePath);
    } catch (...) {
        // The connection was closed when the try block was left, so the half-made file and its
        // rollback journal can go.
        QFile::remove(filePath);
        QFile::remove(filePath + QStringLiteral("-journal"));
        throw;
    }
}

TableDef Table::check(const QString& filePath) {
    // Read-write when possible: a table left by a killed process needs its journal rolled back.
    const bool writable =
        QFileInfo(filePath).isWritable() && QFileInfo(QFileInfo(filePath).absolutePath()).isWritable();
    // Writable means the folder too, because SQLite creates its journal beside the file. Otherwise
    // the table is only read.
    sql::Connection conn = sql::open(filePath, writable ? sql::OpenMode::ReadWrite : sql::OpenMode::ReadOnly);
    sql::integrityCheck(conn.get(), filePath);
    // Only after the integrity check has read the file, since SQLite rolls an interrupted write
    // back from the journal on the first read.
    if (writable)
        sql::removeStaleJournal(conn.get(), filePath);
    return sql::readSchema(conn.get(), filePath);
}

TableDef Table::checkForeign(const QString& filePath, const QList<TableDef>& accepted, int budgetMs) {
    sql::Connection conn = sql::open(filePath, sql::OpenMode::Foreign);
    // One allowance covers the layout and the integrity check. Declared after the connection, it
    // is removed before the connection closes.
    const sql::TimeBudget budget(conn.get(), budgetMs);
    // The layout first: the integrity check then only evaluates what the engine itself creates.
    const TableDef def = sql::readSchema(conn.get(), filePath, true);
    requireAccepted(def, accepted, filePath);
    sql::integrityCheck(conn.get(), filePath);
    return def;
}

} // namespace db
