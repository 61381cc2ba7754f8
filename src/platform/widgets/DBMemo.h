#pragma once
// A multi-line box bound to one memo or text field. Read-only it only follows the record; editable,
// typing puts the record into edit state and the text is written back before the record posts.

#include <QPlainTextEdit>

#include "platform/widgets/DBFieldLink.h"

class DBMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit DBMemo(QWidget* parent = nullptr);
    void setDataSource(db::DataSource* source) { m_link.setDataSource(source); }
    void setDataField(const QString& field) { m_link.setDataField(field); }
    QString dataField() const { return m_link.dataField(); }
    void setReadOnlyField(bool on) { setReadOnly(on); }
    bool modified() const { return m_modified; }

protected:
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void reload();
    void userChanged();
    void writeBack();
    DBFieldLink m_link;
    bool m_loading = false;
    bool m_modified = false;
    bool m_startingEdit = false;
};
