/*
 * Two row sources behind one interface: one asks its dataset afresh on each call, the other
 * answers from its own list of strings.
 */
#include "platform/report/Records.h"

#include "platform/db/DataSet.h"

namespace report {

DataSetRecords::DataSetRecords(db::DataSet* dataSet) : m_dataSet(dataSet) {}

int DataSetRecords::count() const {
    return m_dataSet && m_dataSet->active() ? m_dataSet->recordCount() : 0;
}

QString DataSetRecords::text(int row, const QString& field) const {
    if (!m_dataSet || !m_dataSet->active())
        return QString();
    return m_dataSet->valueAt(row, field).toString();
}

ListRecords::ListRecords(QString field, QStringList values)
    : m_field(std::move(field)), m_values(std::move(values)) {}

int ListRecords::count() const {
    return int(m_values.size());
}

QString ListRecords::text(int row, const QString& field) const {
    // Field names match in any case; with two values, row 2 or -1 gives an empty text, as does any
    // other field.
    if (field.compare(m_field, Qt::CaseInsensitive) != 0 || row < 0 || row >= m_values.size())
        return QString();
    return m_values.at(row);
}

} // namespace report
