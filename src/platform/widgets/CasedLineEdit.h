#pragma once
// A one-line box that keeps its text in one letter case by converting what the user puts in before
// it lands: typed keys, input-method text, pasted and dropped text. The box's own editing then
// records each change, so undo and redo work as in any box (converting afterwards by setting the
// whole text would wipe the undo history at every key stroke).

#include <QLineEdit>

class CasedLineEdit : public QLineEdit {
    Q_OBJECT
public:
    enum class LetterCase { Normal, Upper, Lower };
    explicit CasedLineEdit(QWidget* parent = nullptr);
    void setLetterCase(LetterCase letterCase) { m_letterCase = letterCase; }
    LetterCase letterCase() const { return m_letterCase; }
    QString converted(const QString& text) const;

    void pasteConverted(); // paste, converted: what Ctrl+V and the context menu's "Paste" do

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    LetterCase m_letterCase = LetterCase::Normal;
};
