#pragma once
// The table model behind a data grid: one row per record of the data set's view, read by position
// with valueAt(), so a view only asks for the rows it paints, whatever the size of the catalogue.

#include <QAbstractTableModel>
#include <QPointer>

#include "platform/db/DataSet.h"

struct DBGridColumn {
    QString field;
    QString title;
    int width = 64;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
};

class DBGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DBGridModel(QObject* parent = nullptr);

    void setDataSet(db::DataSet* dataSet);
    db::DataSet* dataSet() const { return m_dataSet; }
    void setColumns(const QList<DBGridColumn>& columns);
    void addColumn(const DBGridColumn& column);
    const QList<DBGridColumn>& columns() const { return m_columns; }
    void setColumnTitle(int column, const QString& title);
    void setReadOnly(bool on) { m_readOnly = on; }
    bool readOnly() const { return m_readOnly; }

    // While a new record is being inserted it shows as a blank row before the current record, which
    // moves one row down; -1 otherwise. Rows and view positions convert through these.
    int newRecordRow() const;
    int positionOfRow(int row) const;

    // Re-reads the size of the view: rows added or removed reset the model, otherwise the rows
    // are marked changed (a new order or re-read values) and the view repaints what it shows.
    void resync();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

private:
    int liveRowCount() const;
    db::FieldType typeOf(const QString& field) const;

    QPointer<db::DataSet> m_dataSet;
    QList<DBGridColumn> m_columns;
    QList<db::FieldDef> m_fields; // cached at resync: the types the values are shown by
    int m_rows = 0;
    bool m_readOnly = true;
};
