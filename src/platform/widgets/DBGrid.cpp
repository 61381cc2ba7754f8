// Data grid: keeps the view's current row and the engine cursor on the same record.
#include "platform/widgets/DBGrid.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>

#include "platform/db/Table.h"
#include "platform/ui/Dialogs.h"
#include "platform/widgets/DBGridIndicator.h"

#include "platform/ui/HandlerGuard.h"

namespace {

// A new record nobody typed into is dropped rather than stored blank.
void finishPending(db::Table& table) {
    if (table.modified())
        table.post();
    else
        table.cancel();
}

} // namespace

DBGrid::DBGrid(QWidget* parent) : QTableView(parent), m_model(this) {
    setModel(&m_model);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setTabKeyNavigation(false);
    verticalHeader()->hide();
    // Fixed row heights keep the header's bookkeeping flat for a view of a million rows.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(false);
    setReadOnly(true);
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current, const QModelIndex&) { rowChosen(current); });
}

void DBGrid::setDataSource(db::DataSource* source) {
    for (const auto& link : m_links)
        disconnect(link);
    m_links.clear();
    m_source = source;
    if (source) {
        m_links << connect(source, &db::DataSource::dataChange, this, [this](const QString& field) {
            if (field.isEmpty())
                syncToCursor();
            else
                viewport()->update(); // a pending field was written: repaint the edited row
        });
        m_links << connect(source, &db::DataSource::stateChange, this, &DBGrid::syncToCursor);
        m_links << connect(source, &db::DataSource::updateData, this, &DBGrid::writeOpenEditor);
        if (db::DataSet* set = source->dataSet()) {
            m_links << connect(set, &db::DataSet::afterOpen, this, &DBGrid::syncToCursor);
            m_links << connect(set, &db::DataSet::afterClose, this, &DBGrid::syncToCursor);
            m_links << connect(set, &db::DataSet::afterRefresh, this, &DBGrid::syncToCursor);
            m_links << connect(set, &db::DataSet::afterScroll, this, &DBGrid::syncToCursor);
        }
    }
    m_model.setDataSet(source ? source->dataSet() : nullptr);
    syncToCursor();
}

void DBGrid::addColumn(const QString& field, const QString& title, int width, Qt::Alignment alignment) {
    m_model.addColumn({field, title, width, alignment});
    setColumnWidth(int(m_model.columns().size()) - 1, width);
}

QString DBGrid::columnTitle(int column) const {
    return m_model.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
}

void DBGrid::setReadOnly(bool on) {
    m_model.setReadOnly(on);
    setEditTriggers(on ? QAbstractItemView::NoEditTriggers
                       : QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                             QAbstractItemView::AnyKeyPressed);
}

void DBGrid::setIndicator(bool on) {
    if (on && !m_indicator) {
        m_indicator = new DBGridIndicator(this);
        m_indicator->setDefaultSectionSize(verticalHeader()->defaultSectionSize());
        setVerticalHeader(m_indicator);
        connect(selectionModel(), &QItemSelectionModel::currentRowChanged, m_indicator,
                [this] { m_indicator->viewport()->update(); });
    }
    verticalHeader()->setVisible(on);
}

void DBGrid::setFixedColor(const QColor& colour) {
    horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section { background-color: %1; border: 0px; border-right: 1px solid %2;"
                       " border-bottom: 1px solid %2; }")
            .arg(colour.name(), colour.darker(150).name()));
    if (m_indicator)
        m_indicator->setFixedColor(colour);
}

void DBGrid::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::ControlModifier && !isReadOnly()) {
        ui::guard([this] { deleteCurrent(); });
        return;
    }
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    // Enter typed into the cell editor comes on here once the editor has seen it: the editor's own
    // closing, queued after this key, writes its text and posts the record (closeEditor).
    if (enter && openEditor()) {
        QTableView::keyPressEvent(event);
        return;
    }
    if (event->key() == Qt::Key_Escape && plain && pendingTable()) {
        dropOpenEditor();
        cancelPending();
        event->accept();
        return;
    }
    if (enter && plain && postPending()) {
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

// An editor opens on the record under the cursor only, and makes it pending at once: from then on
// every post of the data set (the navigator, a move, a refresh) first asks the grid for its text.
bool DBGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    if (!QTableView::edit(index, trigger, event))
        return false;
    if (!openEditor())
        return true;
    auto* table = qobject_cast<db::Table*>(m_model.dataSet());
    bool underCursor = false;
    const bool pending = ui::guard([&] {
        underCursor = table && table->active() && isCursorRow(index.row());
        if (underCursor && table->state() == db::TableState::Browse)
            table->edit();
    });
    if (pending && underCursor)
        return true;
    // A row the cursor could not reach (a refused move) or a record that cannot be edited.
    dropOpenEditor();
    return false;
}

// Leaving a row by key or click: the editor's text goes into the record here, and the record is
// posted where the move is made (rowChosen), which then lands on the record the user chose.
void DBGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    if (openEditor() && current.row() != previous.row()) {
        if (m_syncing)
            dropOpenEditor(); // the record moved under the editor: it was written or dropped already
        else
            writeOpenEditor();
    }
    QTableView::currentChanged(current, previous);
}

// The cell editor closes on Escape (the record's pending change goes with it) or on Enter (the
// record is posted), as the grid's own keys do when no cell is being edited.
void DBGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    QTableView::closeEditor(editor, hint);
    if (hint == QAbstractItemDelegate::RevertModelCache)
        cancelPending();
    else if (hint == QAbstractItemDelegate::SubmitModelCache)
        postPending();
}

db::Table* DBGrid::pendingTable() const {
    auto* table = qobject_cast<db::Table*>(m_model.dataSet());
    if (!table || isReadOnly() || !table->active())
        return nullptr;
    const db::TableState state = table->state();
    return state == db::TableState::Edit || state == db::TableState::Insert ? table : nullptr;
}

QWidget* DBGrid::openEditor() const {
    return state() == QAbstractItemView::EditingState ? indexWidget(currentIndex()) : nullptr;
}

bool DBGrid::isCursorRow(int row) const {
    const db::DataSet* set = m_model.dataSet();
    if (!set || !set->active())
        return false;
    const int newRow = m_model.newRecordRow();
    return newRow >= 0 ? row == newRow : set->recNo() == m_model.positionOfRow(row);
}

void DBGrid::writeOpenEditor() {
    QWidget* editor = openEditor();
    if (!editor)
        return;
    // Only the record under the cursor takes the text: it is the one about to be written.
    if (pendingTable() && isCursorRow(currentIndex().row()))
        commitData(editor);
    QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void DBGrid::dropOpenEditor() {
    if (QWidget* editor = openEditor())
        QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
}

bool DBGrid::cancelPending() {
    db::Table* table = pendingTable();
    if (!table)
        return false;
    ui::guard([table] { table->cancel(); });
    return true;
}

bool DBGrid::postPending() {
    writeOpenEditor();
    db::Table* table = pendingTable();
    if (!table)
        return false;
    ui::guard([&] { finishPending(*table); });
    return true;
}

void DBGrid::deleteCurrent() {
    auto* table = qobject_cast<db::Table*>(m_model.dataSet());
    if (!table || !table->active() || table->isEmpty())
        return;
    if (ui::dialogs().ask(QStringLiteral("Confirm"), QStringLiteral("Delete record?"), ui::Dialogs::Icon::Question,
                          {ui::Dialogs::Button::Ok, ui::Dialogs::Button::Cancel}) != ui::Dialogs::Button::Ok)
        return;
    table->deleteRecord();
}

void DBGrid::syncToCursor() {
    if (m_syncing)
        return;
    m_syncing = true;
    const int before = m_model.columns().size();
    m_model.resync();
    // A model reset forgets the column widths.
    for (int column = 0; column < before; ++column) {
        if (columnWidth(column) != m_model.columns()[column].width)
            setColumnWidth(column, m_model.columns()[column].width);
    }
    int row = -1;
    ui::guard([&] {
        if (db::DataSet* set = m_model.dataSet(); set && set->active())
            row = m_model.newRecordRow() >= 0 ? m_model.newRecordRow() : set->recNo();
    });
    if (row >= 0 && row < m_model.rowCount()) {
        const QModelIndex target = m_model.index(row, 0);
        if (currentIndex().row() != row)
            selectionModel()->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect |
                                                          QItemSelectionModel::Rows);
        scrollTo(target);
    } else {
        selectionModel()->clearCurrentIndex();
        clearSelection();
    }
    m_syncing = false;
}

namespace {

// The primary key of the record at a view position, when the key is one field; null otherwise.
QVariant keyAt(const db::Table& table, int position) {
    const QStringList key = table.definition().primaryKey;
    return key.size() == 1 ? table.valueAt(position, key.front()) : QVariant();
}

// The field that find nearest compares in the table's index in use.
QString firstKeyField(const db::Table& table) {
    const db::TableDef def = table.definition();
    const QString index = table.indexName();
    if (index.isEmpty())
        return def.primaryKey.value(0);
    for (const db::IndexDef& candidate : def.indexes) {
        if (candidate.name.compare(index, Qt::CaseInsensitive) == 0)
            return candidate.fields.value(0);
    }
    return {};
}

} // namespace

void DBGrid::keyboardSearch(const QString& search) {
    if (search.isEmpty())
        return;
    if (!m_sinceKey.isValid() || m_sinceKey.elapsed() > QApplication::keyboardInputInterval())
        m_search.clear();
    m_search += search;
    m_sinceKey.start();
    auto* table = qobject_cast<db::Table*>(m_model.dataSet());
    if (!table || m_model.columns().isEmpty())
        return;
    ui::guard([&] {
        if (!table->active())
            return;
        const QString field = firstKeyField(*table);
        if (field.isEmpty() || field.compare(m_model.columns().front().field, Qt::CaseInsensitive) != 0)
            return;
        table->findNearest(m_search);
    });
}

void DBGrid::rowChosen(const QModelIndex& current) {
    if (m_syncing || !current.isValid())
        return;
    db::DataSet* set = m_model.dataSet();
    if (!set)
        return;
    m_syncing = true;
    // Choosing the blank row of a new record keeps it; any other row is a record of the view.
    ui::guard([&] {
        if (!set->active() || isCursorRow(current.row()))
            return;
        const int position = m_model.positionOfRow(current.row());
        db::Table* table = pendingTable();
        if (!table) {
            set->moveTo(position);
            return;
        }
        // The pending record is written first, and may take any place in the order: the record
        // chosen is found again by its key, else by its former place.
        const QVariant key = keyAt(*table, position);
        finishPending(*table);
        if (key.isNull() || !table->findKey(key))
            table->moveTo(position);
    });
    m_syncing = false;
    // The move may have been refused (a pending record that could not post): show where the cursor is.
    syncToCursor();
}
