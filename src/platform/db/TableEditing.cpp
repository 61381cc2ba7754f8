// A cursor's pending record: insert, append, edit, post, cancel and delete, plus refreshing and
// emptying the table (see Table.h). Posting writes the record and the stored record count in one
// transaction.

#include "platform/db/Table.h"

#include <QFileInfo>

#include "platform/WinPath.h"
#include "platform/db/FieldText.h"
#include "platform/db/TableImpl.h"

#include <sqlite3.h>

namespace db {

// Ends a pending insert or edit rather than testing for one: the record is posted if modified and
// dropped if not. When post() throws, the record stays pending and the caller's move does not take
// place.
void Table::Impl::checkBrowseMode() {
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

void Table::Impl::dropPending() {
    state = TableState::Browse;
    modified = false;
    pending.clear();
    editRowid = -1;
}

void Table::insert() {
    d->requireActive();
    d->requireWritable();
    d->checkBrowseMode();
    d->pending.clear();
    // One null per field, so that pending has the same indexes as def.fields; post() binds the
    // values by position.
    for (int i = 0; i < d->def.fields.size(); ++i)
        d->pending << QVariant();
    d->state = TableState::Insert;
    d->modified = false;
    d->editRowid = -1;
    emit stateChanged();
    emit recordChanged();
}

// Same as insert(), since the order of the view and not the cursor decides where a posted record
// appears.
void Table::append() {
    insert();
}

void Table::edit() {
    d->requireActive();
    d->requireWritable();
    if (d->state == TableState::Insert || d->state == TableState::Edit)
        return;
    if (d->recordCount() == 0 || d->currentRowid < 0) {
        insert();
        return;
    }
    // Read the record afresh: another cursor may have changed it since this one moved there.
    d->rowCache.remove(d->currentRowid);
    const std::optional<QVariantList> record = d->fetch(d->currentRowid);
    if (!record)
        throw EngineError(QStringLiteral("Record has been deleted by another cursor: %1").arg(d->path));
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
    emit beforePost();
    if (d->onBeforePost)
        d->onBeforePost(*this); // may refuse by throwing: the record stays pending
    qint64 rowid = d->editRowid;
    try {
        d->requireWritable();
        QStringList columns;
        for (const FieldDef& f : d->def.fields)
            columns << sql::quoted(f.name);
        // Changed in pending itself, so the key violation message below shows the key as it was
        // sent to the table.
        for (const QString& name : std::as_const(d->def.primaryKey)) {
            const int index = d->def.fieldIndex(name);
            d->pending[index] = keyValue(d->def.fields[index], d->pending[index]);
        }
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
            // last_insert_rowid() belongs to this connection, so an insert by another writer is
            // not picked up. rereadAt() needs the rowid to find the new record.
            sql::Statement id(d->conn.get(), QStringLiteral("SELECT last_insert_rowid()"), d->path);
            id.step();
            rowid = id.column(0).toLongLong();
            sql::adjustCount(d->conn.get(), 1, d->path);
        } else {
            QStringList sets;
            for (const QString& c : columns)
                sets << c + QStringLiteral(" = ?");
            sql::Statement st(
                d->conn.get(),
                QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?").arg(recordsTable(), sets.join(u',')),
                d->path);
            int i = 1;
            for (const QVariant& v : std::as_const(d->pending))
                st.bind(i++, v);
            // The loop leaves i one past the last field: with 3 fields they are bound to 1 to 3
            // and the rowid to 4.
            st.bind(i, rowid);
            st.step();
        }
        tx.commit();
    } catch (const EngineError& raw) {
        EngineError error = raw;
        if (raw.kind() == EngineError::Kind::KeyViolation) {
            QStringList key;
            for (const QString& name : std::as_const(d->def.primaryKey))
                key << d->pending.value(d->def.fieldIndex(name)).toString();
            error = EngineError(
                QStringLiteral("Key violation: %1 (%2)").arg(key.join(QStringLiteral(", ")), d->path),
                EngineError::Kind::KeyViolation);
        }
        // The state is still Insert or Edit here, so the typed values survive for another try
        // unless the handler cancels. The error is thrown even if it does, which stops a move that
        // began the post.
        if (d->onPostError)
            d->onPostError(*this, error); // may cancel, and may throw its own error instead
        throw error;
    }
    // Pending state is cleared first, because rereadAt() emits signals whose handlers may ask for
    // the state. The reread then follows the record to its new place if its key changed.
    d->dropPending();
    d->rereadAt(rowid);
    emit stateChanged();
}

void Table::cancel() {
    if (d->state != TableState::Insert && d->state != TableState::Edit)
        return;
    d->dropPending();
    emit stateChanged();
    emit recordChanged();
}

void Table::deleteRecord() {
    d->requireActive();
    if (d->state == TableState::Insert) {
        cancel();
        return;
    }
    // Typed changes are dropped, not posted, as the record is about to go.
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
        // Counts the rows really deleted: if another cursor has already removed the record, the
        // change is 0 and the stored count stays. The number belongs to the latest statement, so
        // it is read right after the delete.
        sql::adjustCount(d->conn.get(), -sql::changes(d->conn.get()), d->path);
        tx.commit();
    }
    const int oldPos = d->pos;
    d->rebuild();
    // The next record moves up into the deleted one's position. After deleting the last of 5 rows,
    // position 4 is clamped to 3.
    d->setPosition(oldPos, true);
    d->atBof = d->atEof = d->recordCount() == 0;
}

void Table::refresh() {
    d->requireActive();
    d->reportingBusy([this] {
        d->checkBrowseMode();
        d->readOrKeep(d->saveView(), [this] { d->rereadAt(d->currentRowid); });
    });
    emit afterRefresh();
}

void Table::startTransaction() {
    d->requireActive();
    d->requireWritable();
    // Posted before BEGIN, so the pending record is committed on its own and a later rollback()
    // keeps it. In commit() the same call comes inside the transaction.
    d->checkBrowseMode();
    if (inTransaction())
        throw EngineError(QStringLiteral("A transaction is already open: %1").arg(d->path));
    // IMMEDIATE takes the write lock now, so a competing writer shows up here and not at the first
    // post.
    sql::exec(d->conn.get(), QStringLiteral("BEGIN IMMEDIATE"), d->path);
}

void Table::commit() {
    d->requireActive();
    d->checkBrowseMode();
    if (inTransaction())
        sql::exec(d->conn.get(), QStringLiteral("COMMIT"), d->path);
}

void Table::rollback() {
    if (!inTransaction())
        return;
    cancel();
    d->finalizeStatements();
    sql::exec(d->conn.get(), QStringLiteral("ROLLBACK"), d->path);
    // The current record may have been inserted in the undone transaction, so the cursor goes back
    // to the first.
    d->rereadFromFirst();
}

bool Table::inTransaction() const {
    return d->active && d->conn && sqlite3_get_autocommit(d->conn.get()) == 0;
}

void Table::emptyTable() {
    const QString path = d->active ? d->path : d->resolvePath();
    // Held until the function returns, so it covers the delete and the commit on both paths.
    const processhold::Exclusive held = registry::exclusiveUse(path, this);
    if (d->active) {
        d->requireWritable();
        cancel();
        d->finalizeStatements();
        sql::Transaction tx(d->conn.get(), path);
        sql::exec(d->conn.get(), QStringLiteral("DELETE FROM ") + recordsTable(), path);
        sql::recount(d->conn.get(), path);
        tx.commit();
        d->rebuild();
        d->setPosition(0, true);
        d->atBof = d->atEof = true;
        return;
    }
    // The foreign flag describes the last open(), so on a closed cursor the conditions open() uses
    // are tested again.
    if (d->readOnlyAsked || winpath::hasDriveLetter(d->location))
        throw EngineError(QStringLiteral("Table is read-only: %1").arg(path));
    sql::Connection conn = sql::open(path, sql::OpenMode::ReadWrite);
    sql::readSchema(conn.get(), path);
    sql::Transaction tx(conn.get(), path);
    sql::exec(conn.get(), QStringLiteral("DELETE FROM ") + recordsTable(), path);
    sql::recount(conn.get(), path);
    tx.commit();
}

} // namespace db
