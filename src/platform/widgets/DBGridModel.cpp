// Grid model over an engine cursor: row count from the view, cell values by position.
#include "platform/widgets/DBGridModel.h"

#include <algorithm>

#include "platform/Error.h"
#include "platform/db/Table.h"
#include "platform/ui/HandlerGuard.h"

DBGridModel::DBGridModel(QObject* parent) : QAbstractTableModel(parent) {}

// The count is taken between the begin and end of the reset, so the view never pairs the new data
// set with the old number of rows.
void DBGridModel::setDataSet(db::DataSet* dataSet) {
    beginResetModel();
    m_dataSet = dataSet;
    m_rows = liveRowCount();
    endResetModel();
}

void DBGridModel::setColumns(const QList<DBGridColumn>& columns) {
    beginResetModel();
    m_columns = columns;
    endResetModel();
}

void DBGridModel::addColumn(const DBGridColumn& column) {
    beginInsertColumns(QModelIndex(), m_columns.size(), m_columns.size());
    m_columns << column;
    endInsertColumns();
}

// A column number out of range is ignored. Only the heading is signalled as changed, so the view
// keeps its selection and scroll position, which a reset would disturb.
void DBGridModel::setColumnTitle(int column, const QString& title) {
    if (column < 0 || column >= m_columns.size())
        return;
    m_columns[column].title = title;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

// An insert adds one for the blank row: 5 stored records make 6 rows. A data set that throws while
// being counted shows as an empty grid, so the exception does not travel on into the view.
int DBGridModel::liveRowCount() const {
    if (!m_dataSet || !m_dataSet->active())
        return 0;
    try {
        return m_dataSet->recordCount() + (newRecordRow() >= 0 ? 1 : 0);
    } catch (const std::exception&) {
        return 0;
    }
}

// Clamping keeps the blank row inside the grid. A record number below 0 gives row 0, and with 5
// records the row is 5 at most, the last of the 6 that liveRowCount() reports.
int DBGridModel::newRecordRow() const {
    const auto* table = qobject_cast<const db::Table*>(m_dataSet.data());
    if (!table || !table->active() || table->state() != db::TableState::Insert)
        return -1;
    return std::clamp(table->recNo(), 0, table->recordCount());
}

// With the blank row at 2, rows 0 and 1 keep their positions and row 3 reads position 2. Row 2
// itself also returns 2, which belongs to the record below it, so callers test for newRecordRow()
// first.
int DBGridModel::positionOfRow(int row) const {
    const int newRow = newRecordRow();
    return newRow >= 0 && row > newRow ? row - 1 : row;
}

void DBGridModel::resync() {
    const int rows = liveRowCount();
    // An empty field list also forces the reset: setDataSet() already set the count, so comparing
    // counts alone would leave typeOf() without any types.
    if (rows != m_rows || (rows > 0 && m_fields.isEmpty())) {
        beginResetModel();
        m_rows = rows;
        m_fields = rows > 0 ? m_dataSet->fields() : QList<db::FieldDef>();
        endResetModel();
        return;
    }
    // Without rows or columns the bottom right index would be invalid, so nothing is signalled.
    if (m_rows > 0 && !m_columns.isEmpty())
        emit dataChanged(index(0, 0), index(m_rows - 1, int(m_columns.size()) - 1),
                         {Qt::DisplayRole, Qt::EditRole});
}

// Field names match in any letter case; a field that is not in the cached list is shown as a
// string.
db::FieldType DBGridModel::typeOf(const QString& field) const {
    for (const db::FieldDef& def : m_fields) {
        if (def.name.compare(field, Qt::CaseInsensitive) == 0)
            return def.type;
    }
    return db::FieldType::String;
}

int DBGridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_rows;
}

int DBGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant DBGridModel::data(const QModelIndex& index, int role) const {
    // Rows are checked against the cached count the view was told of, not against the live size of
    // the data set.
    if (!index.isValid() || index.row() >= m_rows || index.column() >= m_columns.size())
        return {};
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(m_columns[index.column()].alignment);
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    if (!m_dataSet || !m_dataSet->active())
        return {};
    const QString& field = m_columns[index.column()].field;
    try {
        // The record being edited or inserted shows its pending values, the others what is stored.
        const auto* table = qobject_cast<const db::Table*>(m_dataSet.data());
        const int newRow = newRecordRow();
        // During an insert only the blank row is pending. The record that was at that position now
        // sits one row lower and still shows its stored values through valueAt().
        const bool pending = newRow >= 0 ? index.row() == newRow
                                         : table && table->recNo() == index.row() &&
                                               table->state() == db::TableState::Edit;
        const QVariant value =
            pending ? m_dataSet->value(field) : m_dataSet->valueAt(positionOfRow(index.row()), field);
        return db::DataSet::displayText(value, typeOf(field));
    } catch (const std::exception&) {
        return {}; // the view changed under a paint; the resync that follows repaints the row
    }
}

QVariant DBGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < m_columns.size())
        return m_columns[section].title;
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags DBGridModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    if (!m_readOnly && qobject_cast<db::Table*>(m_dataSet.data()))
        result |= Qt::ItemIsEditable;
    return result;
}

bool DBGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    auto* table = qobject_cast<db::Table*>(m_dataSet.data());
    if (role != Qt::EditRole || m_readOnly || !table || !index.isValid() || index.row() >= m_rows)
        return false;
    const QString field = m_columns[index.column()].field;
    const bool written = ui::guard([&] {
        // fieldText(), edit() and setFieldText() take only a field and work on the current record,
        // so the cursor has to reach the row first. The blank row needs no move, as its record is
        // the pending one.
        if (index.row() != newRecordRow() && table->recNo() != positionOfRow(index.row()))
            table->moveTo(positionOfRow(index.row()));
        // A cell editor closed as it opened changes nothing: a new record stays untouched (and is
        // dropped rather than stored blank), a stored one is not rewritten.
        if (table->fieldText(field) == value.toString())
            return;
        // A record already being edited or inserted keeps its state, so changes to several cells
        // gather in one pending record.
        if (table->state() == db::TableState::Browse)
            table->edit();
        table->setFieldText(field, value.toString());
    });
    if (written)
        emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    return written;
}
