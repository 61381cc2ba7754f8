// Relays a data set's events to the controls fed by a data source.

#include "platform/db/DataSource.h"

namespace db {

DataSource::DataSource(QObject* parent) : QObject(parent) {}

void DataSource::setDataSet(DataSet* dataSet) {
    // Old links go first, even for a null data set; otherwise setting the same one twice would
    // relay each event twice.
    for (const QMetaObject::Connection& link : std::as_const(m_links))
        disconnect(link);
    m_links.clear();
    m_dataSet = dataSet;
    if (!dataSet)
        return;
    auto wholeRecord = [this] { emit dataChange(QString()); };
    m_links << connect(dataSet, &DataSet::recordChanged, this, wholeRecord);
    m_links << connect(dataSet, &DataSet::afterOpen, this, wholeRecord);
    m_links << connect(dataSet, &DataSet::afterClose, this, wholeRecord);
    m_links << connect(dataSet, &DataSet::fieldChanged, this, &DataSource::dataChange);
    m_links << connect(dataSet, &DataSet::beforePost, this, &DataSource::updateData);
    m_links << connect(dataSet, &DataSet::stateChanged, this, &DataSource::stateChange);
    // This link is in m_links too, so switching data sets cuts it: the later destruction of the
    // former one cannot clear the links of its successor.
    m_links << connect(dataSet, &QObject::destroyed, this, [this] { m_links.clear(); });
}

} // namespace db
