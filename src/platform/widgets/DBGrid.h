#pragma once
// A data grid: a table view over the data set behind a data source. The highlighted row follows
// the cursor and choosing a row moves the cursor; columns carry a field, a title and a width.
// Read-only by default; editable grids write a cell through the engine's text conversions.
// A grid that is not read-only deletes the current record on Ctrl+Delete after "Delete record?",
// drops a pending edit or new record on Escape (the navigator's Cancel) and posts it on Enter. A new
// record shows as a blank row before the current one, which moves down.
// A cell editor belongs to the pending record: opening one puts the record into edit state, and what
// it holds is written into the record before anything posts it (Enter, a move to another row, the
// navigator, a refresh), so the record is never re-read or dropped under an editor's typed text.

#include <QElapsedTimer>
#include <QPointer>
#include <QTableView>

#include "platform/db/DataSource.h"
#include "platform/widgets/DBGridModel.h"

namespace db {
class Table;
}

class DBGrid : public QTableView {
    Q_OBJECT
public:
    explicit DBGrid(QWidget* parent = nullptr);

    void setDataSource(db::DataSource* source);
    db::DataSource* dataSource() const { return m_source; }
    void addColumn(const QString& field, const QString& title, int width,
                   Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);
    void setColumnTitle(int column, const QString& title) { m_model.setColumnTitle(column, title); }
    QString columnTitle(int column) const;
    void setReadOnly(bool on);
    bool isReadOnly() const { return m_model.readOnly(); }
    DBGridModel* gridModel() { return &m_model; }
    // The row indicator column at the left, and the colour of the fixed cells (headings, indicator).
    void setIndicator(bool on);
    void setFixedColor(const QColor& colour);

    // Brings the model and the highlighted row in line with the data set (done on its events).
    void syncToCursor();

    // Typing in the grid: the letters typed in quick succession are a key for the engine's find
    // nearest, when the grid's first column is the first key field of the table's index in use.
    // Otherwise typing moves nothing: the rows are never read one by one to find a match.
    void keyboardSearch(const QString& search) override;

    using QTableView::edit;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    void deleteCurrent();
    db::Table* pendingTable() const; // the table when it holds a pending edit or new record
    bool cancelPending();
    bool postPending();
    void rowChosen(const QModelIndex& current);
    bool isCursorRow(int row) const; // the row showing the record under the cursor
    QWidget* openEditor() const; // the cell editor, when one is open
    // Writes the open cell editor's text into the pending record and closes the editor.
    void writeOpenEditor();
    // Closes the open cell editor and keeps nothing of its text.
    void dropOpenEditor();

    DBGridModel m_model;
    QPointer<db::DataSource> m_source;
    QList<QMetaObject::Connection> m_links;
    bool m_syncing = false;
    class DBGridIndicator* m_indicator = nullptr;
    QString m_search;
    QElapsedTimer m_sinceKey;
};
