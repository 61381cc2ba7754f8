// An edit box that converts its text to one letter case as it is typed or set.
#include "entry/CaseEdit.h"

CaseEdit::CaseEdit(Case letterCase, QWidget* parent) : QLineEdit(parent), m_case(letterCase) {
    if (m_case != Case::Normal)
        connect(this, &QLineEdit::textChanged, this, &CaseEdit::convert);
}

void CaseEdit::convert(const QString& text) {
    const QString converted = m_case == Case::Upper ? text.toUpper() : text.toLower();
    if (converted == text)
        return;
    // Setting the converted text fires textChanged once more, which then finds nothing to change.
    const int cursor = cursorPosition();
    setText(converted);
    setCursorPosition(qMin(cursor, int(converted.size())));
}
