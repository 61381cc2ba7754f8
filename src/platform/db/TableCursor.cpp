// A cursor on one table file: locating and opening it, closing, the moves, finds, ranges, filters
// and index changes (see Table.h). Editing is in TableEditing.cpp, field values in TableValues.cpp,
// whole-file operations in TableFiles.cpp, and the view the cursor moves over in TableView.cpp.

#include "platform/db/Table.h"

#include <optional>
#include <utility>

#include <QFileInfo>

#include "platform/EngineConfig.h"
#include "platform/WinPath.h"
#include "platform/db/ConnectionPool.h"
#include "platform/db/SchemaCache.h"
#include "platform/db/TableImpl.h"

#include <sqlite3.h>

namespace db {

// ---- location -----------------------------------------------------------------------------------

QString Table::Impl::resolvePath() const {
    if (tableName.isEmpty())
        throw EngineError(QStringLiteral("No table name given (database %1)").arg(location));
    const EngineConfig config = EngineConfig::load();
    QString folder;
    // A drive letter or either kind of slash makes the location a folder path; anything else is
    // looked up as an alias. So "data/stock" is resolved as a path, while "stock" needs an entry
    // in the configuration.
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
    if (!QFileInfo(folder).isDir())
        throw EngineError(QStringLiteral("Folder does not exist: %1 (database %2)").arg(folder, location));
    return winpath::resolve(tableName, folder, config);
}

// Statements belong to the connection, so they are finalized before it is closed or handed on to
// the next borrower. A foreign connection was never taken from the pool and is simply closed. The
// active flag and the view are left alone; close() resets those.
void Table::Impl::releaseConnection() {
    finalizeStatements();
    if (foreign)
        conn.reset();
    else
        sql::pool::giveBack(path, {std::move(conn), std::exchange(connFile, std::nullopt)});
}

void Table::Impl::rereadFromFirst(bool force) {
    rebuild();
    setPosition(0, force);
    atBof = true;
    atEof = recordCount() == 0;
}

// Keeps the cursor on the same record across a reread. If the rowid has left the view, through
// deletion, a filter or a range, the old position number is used instead and setPosition() clamps
// it: at position 9 with only 8 rows left, the cursor lands on 7.
void Table::Impl::rereadAt(qint64 rowid) {
    const int oldPos = pos;
    rebuild();
    int position = positionOf(rowid);
    if (position >= 0)
        seedAround(position, rowid);
    else
        position = oldPos;
    // Forced, because the record under the same rowid may hold new values that listeners have to
    // show.
    setPosition(position, true);
    atBof = atEof = recordCount() == 0;
}

void Table::Impl::requireActive() const {
    if (!active)
        throw EngineError(QStringLiteral("Table is not open: %1").arg(describe()));
}

void Table::Impl::requireWritable() const {
    if (foreign)
        throw EngineError(QStringLiteral("Table is read-only: %1").arg(path));
}

// Clamps the position into the view and loads that record: with 5 rows, 9 becomes 4 and -1 becomes
// 0. An empty view gives position -1, rowid -1 and no values. The caller sets atBof and atEof
// afterwards, since only it knows which way the move went.
void Table::Impl::setPosition(int position, bool force) {
    // Everything is read before the cursor moves: a read that fails leaves it where it was.
    const int total = recordCount();
    int newPos = -1;
    qint64 rowid = -1;
    QVariantList values;
    if (total > 0) {
        newPos = std::clamp(position, 0, total - 1);
        rowid = rowidAt(newPos);
        values = rowValues(newPos);
    }
    pos = newPos;
    current = std::move(values);
    // Compared before currentRowid is overwritten. The signals follow once position, values and
    // rowid are all set, so a handler that asks the cursor sees the new record.
    const bool changed = force || rowid != currentRowid;
    currentRowid = rowid;
    if (changed) {
        emit q->afterScroll();
        emit q->recordChanged();
    }
}

// The values are matched to the members of SavedView by position, so a member added there needs
// its place in this list and a line in restoreView() as well.
Table::Impl::SavedView Table::Impl::saveView() const {
    return {orderFields, indexName, ranged, rangeValue, filtered,     count,
            materialised, rows,     rowKeys, chunks,     rowCache,   marks,
            lastFind,    dataVersion, pos,   atBof,      atEof,      currentRowid,
            current};
}

void Table::Impl::restoreView(SavedView saved) {
    orderFields = std::move(saved.orderFields);
    indexName = std::move(saved.indexName);
    ranged = saved.ranged;
    rangeValue = std::move(saved.rangeValue);
    filtered = saved.filtered;
    count = saved.count;
    materialised = saved.materialised;
    rows = std::move(saved.rows);
    rowKeys = std::move(saved.rowKeys);
    chunks = std::move(saved.chunks);
    rowCache = std::move(saved.rowCache);
    marks = std::move(saved.marks);
    lastFind = std::move(saved.lastFind);
    dataVersion = saved.dataVersion;
    pos = saved.pos;
    atBof = saved.atBof;
    atEof = saved.atEof;
    currentRowid = saved.currentRowid;
    current = std::move(saved.current);
}

// The copy has to be taken before the settings are changed, as setRange() does, because a failed
// read puts back the order, range and filter along with the rows.
void Table::Impl::readOrKeep(SavedView saved, const std::function<void()>& read) {
    try {
        read();
    } catch (...) {
        restoreView(std::move(saved));
        throw;
    }
}

// SQLite changes data_version on a connection when another connection has committed to the file,
// and not for its own commits. The numbers can be compared only on the same connection. Without a
// row the result is -1.
qint64 Table::Impl::readDataVersion() {
    if (!versionStmt)
        versionStmt = std::make_unique<sql::Statement>(conn.get(), QStringLiteral("PRAGMA data_version"), path);
    const qint64 version = versionStmt->step() ? versionStmt->column(0).toLongLong() : -1;
    // Ends the read, so the kept statement does not hold a lock on the file until the next call.
    versionStmt->reset();
    return version;
}

void Table::Impl::catchUpWithOtherWriters() {
    // A file from elsewhere is immutable; inside this cursor's own transaction no one else commits.
    if (!followOthers || foreign || sqlite3_get_autocommit(conn.get()) == 0)
        return;
    if (readDataVersion() == dataVersion)
        return;
    // After a failed read the old dataVersion is restored too, so the next move sees the
    // difference again and retries.
    readOrKeep(saveView(), [this] { rereadAt(currentRowid); });
}

Table::Table(QObject* parent) : DataSet(parent), d(std::make_unique<Impl>(this)) {}

Table::~Table() {
    if (d->active) {
        registry::remove(d->path, this);
        d->releaseConnection();
    }
}

void Table::setDatabaseName(const QString& location) {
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
    d->accept = std::move(accept);
}
void Table::setOnBeforePost(std::function<void(Table&)> handler) {
    d->onBeforePost = std::move(handler);
}

void Table::setOnBusy(std::function<void(Table&, const EngineError&)> handler) {
    d->onBusy = std::move(handler);
}

void Table::setFollowsOtherWriters(bool on) {
    d->followOthers = on;
}

void Table::setOnPostError(std::function<void(Table&, const EngineError&)> handler) {
    d->onPostError = std::move(handler);
}

// Compared in open() through TableDef equality, so another field order or String size already
// counts as a mismatch. An empty list accepts any layout.
void Table::setAcceptedDefinitions(const QList<TableDef>& definitions) {
    d->accepted = definitions;
}

// An empty name selects the primary key. For a table without a key that yields an empty order,
// which findNearest() and setRange() refuse on an open table.
static QStringList orderFor(const TableDef& def, const QString& indexName, const QString& path) {
    if (indexName.isEmpty())
        return def.primaryKey;
    for (const IndexDef& index : def.indexes) {
        if (index.name.compare(indexName, Qt::CaseInsensitive) == 0)
            return index.fields;
    }
    throw EngineError(QStringLiteral("Index not found: %1 (%2)").arg(indexName, path));
}

void Table::open() {
    if (d->active)
        return;
    const QString path = d->resolvePath();
    // A table reached through a drive letter comes from elsewhere: read it only, immutable and
    // unmapped, and check that its layout is exactly one of ours before a record is read.
    // A table asked for read-only is taken as one from elsewhere too (a copy in a folder).
    const bool elsewhere = d->readOnlyAsked || winpath::hasDriveLetter(d->location);
    sql::pool::Lease lease = elsewhere ? sql::pool::Lease{sql::open(path, sql::OpenMode::Foreign), std::nullopt}
                                       : sql::pool::take(path);
    sql::Connection conn = std::move(lease.connection);
    std::optional<sql::TimeBudget> budget;
    if (elsewhere)
        budget.emplace(conn.get(), foreignBudgetMs);
    // A file of our own is checked once per change of the file; one from elsewhere every time.
    TableDef def = elsewhere ? sql::readSchema(conn.get(), path, true) : sql::readSchemaCached(conn.get(), path);
    requireAccepted(def, d->accepted, path);
    // Resolved while the cursor is still closed: an unknown index name, stored unchecked by
    // setIndexName(), throws here before any member is changed.
    const QStringList order = orderFor(def, d->indexName, path);

    d->conn = std::move(conn);
    d->connFile = lease.file;
    d->path = path;
    d->def = std::move(def);
    d->foreign = elsewhere;
    d->collation = sql::textCollation(d->conn.get(), path);
    d->orderFields = order;
    // Set before the steps that may fail, because close() returns at once on an inactive cursor
    // and could not undo them.
    d->active = true;
    d->state = TableState::Browse;
    d->modified = false;
    d->pending.clear();
    d->currentRowid = -1;
    try {
        registry::add(path, this); // may wait for another program emptying the table, and give up
        d->rebuild();
        d->setPosition(0, true);
    } catch (...) {
        close();
        throw;
    }
    d->atBof = true;
    d->atEof = d->recordCount() == 0;
    budget.reset();
    emit stateChanged();
    emit afterOpen();
}

// A record still being inserted or edited is dropped here, unlike in the moves, which go through
// checkBrowseMode() and post it if modified.
void Table::close() {
    if (!d->active)
        return;
    // Posts of a transaction never committed are undone here, never left to a pooled connection.
    if (inTransaction()) {
        d->finalizeStatements();
        // The result is ignored, so the connection is released and the state reset even when the
        // rollback fails.
        sqlite3_exec(d->conn.get(), "ROLLBACK", nullptr, nullptr, nullptr);
    }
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
    d->atBof = d->atEof = true;
    emit stateChanged();
    emit afterClose();
}

void Table::setIndexName(const QString& name) {
    if (!d->active) {
        d->indexName = name;
        return;
    }
    d->reportingBusy([&] {
        d->checkBrowseMode();
        const QStringList order = orderFor(d->def, name, d->path);
        Impl::SavedView saved = d->saveView();
        d->orderFields = order;
        d->indexName = name;
        d->ranged = false; // a range belongs to the index it was set on
        // Inside changeView() the new settings are only stored; the outermost call reads the view
        // once at its end.
        if (d->deferView())
            return;
        d->readOrKeep(std::move(saved), [this] { d->rereadFromFirst(false); });
        emit recordChanged();
    });
}

int Table::recordCount() const {
    return d->recordCount();
}

void Table::first() {
    d->requireActive();
    d->reportingBusy([this] {
        // The moves below keep this order too. Posting a pending record and reading other writers'
        // changes can both alter the row count, so the target is worked out after them.
        d->checkBrowseMode();
        d->catchUpWithOtherWriters();
        d->setPosition(0);
        d->atBof = true;
        d->atEof = d->recordCount() == 0;
    });
}

void Table::last() {
    d->requireActive();
    d->reportingBusy([this] {
        d->checkBrowseMode();
        d->catchUpWithOtherWriters();
        d->setPosition(d->recordCount() - 1);
        d->atEof = true;
        d->atBof = d->recordCount() == 0;
    });
}

void Table::next() {
    moveBy(1);
}

void Table::prior() {
    moveBy(-1);
}

// Returns the signed number of rows really moved. The flags tell of an attempt to pass an end, not
// of standing on it: at position 8 of 10 rows, next() wants 9 and leaves eof() false, and the
// following next() wants 10, moves 0 and sets it. A loop on eof() thus still handles the last
// record.
int Table::moveBy(int distance) {
    d->requireActive();
    return d->reportingBusy([&] {
        d->checkBrowseMode();
        d->catchUpWithOtherWriters();
        const int total = d->recordCount();
        if (total == 0) {
            d->atBof = d->atEof = true;
            return 0;
        }
        // Added in 64 bits, since a position plus a very large distance would overflow int.
        const qint64 wanted = qint64(d->pos) + distance;
        const int target = int(std::clamp<qint64>(wanted, 0, total - 1));
        const int moved = target - d->pos;
        if (moved != 0)
            d->setPosition(target);
        d->atEof = distance > 0 && wanted > total - 1;
        d->atBof = distance < 0 && wanted < 0;
        return moved;
    });
}

// An out-of-range position is clamped, and landing on the first or last row does not set bof() or
// eof(); only an empty view does.
void Table::moveTo(int position) {
    d->requireActive();
    d->reportingBusy([&] {
        d->checkBrowseMode();
        d->catchUpWithOtherWriters();
        d->setPosition(position);
        d->atBof = d->atEof = d->recordCount() == 0;
    });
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

// Only the first field of the current order is compared. A value that converts to null goes to the
// first record, and a negative result from nearestPosition() leaves the cursor where it was.
void Table::findNearest(const QVariant& value) {
    d->requireActive();
    d->reportingBusy([&] {
        d->checkBrowseMode();
        d->catchUpWithOtherWriters();
        if (d->orderFields.isEmpty())
            throw EngineError(QStringLiteral("Table has no index to search: %1").arg(d->path));
        const FieldDef& field = d->def.fields[d->def.fieldIndex(d->orderFields[0])];
        const QVariant key = d->convertValue(field, value);
        if (key.isNull()) {
            first();
            return;
        }
        qint64 rowid = -1;
        const int position = d->nearestPosition(key, &rowid);
        if (position < 0)
            return;
        if (rowid >= 0)
            d->seedAround(position, rowid);
        d->setPosition(position);
        d->atBof = d->atEof = false;
    });
}

// Looks the key up in the whole table by the first primary key field, whatever index orders the
// view, and then asks positionOf() for its place. A record outside the view gives false and the
// cursor stays put.
bool Table::findKey(const QVariant& key) {
    d->requireActive();
    return d->reportingBusy([&] {
        d->checkBrowseMode();
        d->catchUpWithOtherWriters();
        if (d->def.primaryKey.isEmpty())
            throw EngineError(QStringLiteral("Table has no key: %1").arg(d->path));
        const FieldDef& field = d->def.fields[d->def.fieldIndex(d->def.primaryKey[0])];
        const QVariant value = d->convertValue(field, key);
        if (value.isNull())
            return false;
        sql::Statement st(d->conn.get(),
                          QStringLiteral("SELECT rowid FROM %1 WHERE %2 = ?")
                              .arg(recordsTable(), sql::keyColumn(field, d->collation)),
                          d->path);
        st.bind(1, value);
        if (!st.step())
            return false;
        const qint64 rowid = st.column(0).toLongLong();
        const int position = d->positionOf(rowid);
        if (position < 0)
            return false;
        d->seedAround(position, rowid);
        d->setPosition(position);
        d->atBof = d->atEof = false;
        return true;
    });
}

void Table::setFiltered(bool on) {
    if (!d->active) {
        d->filtered = on;
        return;
    }
    d->reportingBusy([&] {
        d->checkBrowseMode();
        Impl::SavedView saved = d->saveView();
        d->filtered = on;
        if (!d->deferView())
            d->readOrKeep(std::move(saved), [this] { d->rereadFromFirst(); });
    });
}

void Table::setRange(const QVariant& value) {
    if (d->active && d->orderFields.isEmpty())
        throw EngineError(QStringLiteral("Table has no index for a range: %1").arg(d->path));
    // While closed the value is kept as given: converting it needs the field definition, which
    // open() reads.
    if (!d->active) {
        d->rangeValue = value;
        d->ranged = true;
        return;
    }
    d->reportingBusy([&] {
        d->checkBrowseMode();
        const FieldDef& field = d->def.fields[d->def.fieldIndex(d->orderFields[0])];
        const QVariant converted = d->convertValue(field, value);
        Impl::SavedView saved = d->saveView();
        d->rangeValue = converted;
        d->ranged = true;
        if (!d->deferView())
            d->readOrKeep(std::move(saved), [this] { d->rereadFromFirst(); });
    });
}

void Table::cancelRange() {
    // Without a range there is nothing to reread, so the cursor does not move and a pending record
    // is not posted either.
    if (!d->active || !d->ranged) {
        d->ranged = false;
        d->rangeValue = QVariant();
        return;
    }
    d->reportingBusy([&] {
        d->checkBrowseMode();
        Impl::SavedView saved = d->saveView();
        d->ranged = false;
        d->rangeValue = QVariant();
        if (!d->deferView())
            d->readOrKeep(std::move(saved), [this] { d->rereadFromFirst(); });
    });
}

// Runs several view changes with one read: setting an index and a range inside costs one reread
// instead of two. With nested calls viewChanges goes 1, 2, 1, 0, and only the call that reaches 0
// reads.
void Table::changeView(const std::function<void()>& change) {
    if (!d->active) {
        change();
        return;
    }
    d->reportingBusy([&] {
        d->checkBrowseMode();
        Impl::SavedView saved = d->saveView();
        ++d->viewChanges;
        try {
            change();
        } catch (...) {
            // Whatever was set before the failure is the view now: read it, then report the failure.
            // A view that cannot be read is not shown: the one before comes back.
            --d->viewChanges;
            if (!d->deferView()) {
                try {
                    d->readOrKeep(std::move(saved), [this] { d->rereadFromFirst(); });
                } catch (...) {
                    // A second failure here would only hide the first, which the caller gets.
                }
            }
            throw;
        }
        // If this read fails, the saved copy undoes the whole group of changes, not just the last
        // one.
        if (--d->viewChanges == 0)
            d->readOrKeep(std::move(saved), [this] { d->rereadFromFirst(); });
    });
}

} // namespace db
