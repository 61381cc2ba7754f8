#pragma once
// A label that shows one field of the current record, as the data-aware controls show values.

#include <QLabel>

#include "platform/widgets/DBFieldLink.h"

class DBText : public QLabel {
    Q_OBJECT
public:
    explicit DBText(QWidget* parent = nullptr);
    void setDataSource(db::DataSource* source) { m_link.setDataSource(source); }
    void setDataField(const QString& field) { m_link.setDataField(field); }
    QString dataField() const { return m_link.dataField(); }

private:
    void reload();
    DBFieldLink m_link;
};
