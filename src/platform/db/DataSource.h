#pragma once
// Links a DataSet to the data-aware controls that show it, and relays its events to them:
// dataChange(field) when the current record changes or is re-read (field empty) or a pending field
// is written (its name); updateData() just before the data set posts, so controls write back.

#include <QObject>
#include <QPointer>

#include "platform/db/DataSet.h"

namespace db {

class DataSource : public QObject {
    Q_OBJECT
public:
    explicit DataSource(QObject* parent = nullptr);
    void setDataSet(DataSet* dataSet);
    DataSet* dataSet() const { return m_dataSet; }

signals:
    void dataChange(const QString& field);
    void updateData();
    void stateChange();

private:
    QPointer<DataSet> m_dataSet;
    QList<QMetaObject::Connection> m_links;
};

} // namespace db
