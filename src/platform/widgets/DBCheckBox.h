#pragma once
// A check box bound to a boolean field: ticked when the field holds true. Read-only it ignores the
// user; editable, a click puts the record into edit state and writes true or false.

#include <QCheckBox>

#include "platform/widgets/DBFieldLink.h"

class DBCheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit DBCheckBox(const QString& caption, QWidget* parent = nullptr);
    void setDataSource(db::DataSource* source) { m_link.setDataSource(source); }
    void setDataField(const QString& field) { m_link.setDataField(field); }
    QString dataField() const { return m_link.dataField(); }
    void setReadOnly(bool on);
    bool isReadOnly() const { return m_readOnly; }

signals:
    void userClicked(); // after an editable box wrote its new state

protected:
    void nextCheckState() override;

private:
    void reload();
    DBFieldLink m_link;
    bool m_readOnly = false;
};
