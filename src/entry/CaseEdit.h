#pragma once
// A one-line edit box that holds its text in one letter case: whatever is typed or set by the program
// is converted at once, so what the box shows is also what is read back and stored. Typing converts
// before the text lands, so undo and redo work; a text set by the program is converted after.

#include "platform/widgets/CasedLineEdit.h"

class CaseEdit : public CasedLineEdit {
    Q_OBJECT
public:
    enum class Case { Normal, Upper, Lower };
    explicit CaseEdit(Case letterCase, QWidget* parent = nullptr);
    Case letterCase() const { return m_case; }

private:
    void convert(const QString& text);
    Case m_case;
};
