#pragma once
// What a report's detail band walks: a record count and, by position, a field's text. Reading by
// position lets the layout read only the rows of the page it draws, so a list of any length costs
// the same per page.

#include <QPointer>
#include <QString>
#include <QStringList>

namespace db {
class DataSet;
}

namespace report {

class Records {
public:
    virtual ~Records() = default;
    virtual int count() const = 0;
    virtual QString text(int row, const QString& field) const = 0;
};

// A dataset's records in the dataset's order, read without moving its cursor; a closed or deleted
// dataset has none.
class DataSetRecords : public Records {
public:
    explicit DataSetRecords(db::DataSet* dataSet);
    int count() const override;
    QString text(int row, const QString& field) const override;

private:
    QPointer<db::DataSet> m_dataSet;
};

// Fixed values of one field, for the tool and for tests.
class ListRecords : public Records {
public:
    ListRecords(QString field, QStringList values);
    int count() const override;
    QString text(int row, const QString& field) const override;

private:
    QString m_field;
    QStringList m_values;
};

} // namespace report
