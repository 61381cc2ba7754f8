#pragma once
// A one-line box bound to one field: shows the field's text (optionally in upper case), accepts at
// most the field's width, and when editable writes the text back only if the user changed it.
// Typed text is converted before it lands, so undo and redo work.

#include "platform/widgets/CasedLineEdit.h"

#include "platform/widgets/DBFieldLink.h"

class DBEdit : public CasedLineEdit {
    Q_OBJECT
public:
    enum class CharCase { Normal, Upper, Lower };
    explicit DBEdit(QWidget* parent = nullptr);
    void setDataSource(db::DataSource* source) { m_link.setDataSource(source); }
    void setDataField(const QString& field) { m_link.setDataField(field); }
    QString dataField() const { return m_link.dataField(); }
    void setCharCase(CharCase charCase);
    CharCase charCase() const { return m_case; }
    bool modified() const { return m_modified; }
    // Writes a pending change now (also done on leaving the box and before the record posts).
    void writeBack();

protected:
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void reload();
    void userEdited(const QString& text);
    QString cased(const QString& text) const;
    DBFieldLink m_link;
    CharCase m_case = CharCase::Normal;
    bool m_modified = false;
    bool m_startingEdit = false;
};
