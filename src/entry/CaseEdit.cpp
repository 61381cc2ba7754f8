// An edit box that converts its text to one letter case as it is typed or set.
#include "entry/CaseEdit.h"

CaseEdit::CaseEdit(Case letterCase, QWidget* parent) : CasedLineEdit(parent), m_case(letterCase) {
    setLetterCase(m_case == Case::Upper   ? LetterCase::Upper
                  : m_case == Case::Lower ? LetterCase::Lower
                                          : LetterCase::Normal);
    if (m_case != Case::Normal)
        connect(this, &QLineEdit::textChanged, this, &CaseEdit::convert);
}

void CaseEdit::convert(const QString& text) {
    const QString converted = CasedLineEdit::converted(text);
    if (converted == text)
        return;
    // Only a text set by the program gets here (typed text arrives converted). Setting the converted
    // text fires textChanged once more, which then finds nothing to change.
    const int cursor = cursorPosition();
    setText(converted);
    setCursorPosition(qMin(cursor, int(converted.size())));
}
