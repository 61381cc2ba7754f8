#pragma once
// A one-line edit box that holds its text in one letter case: whatever is typed or set by the program
// is converted at once, so what the box shows is also what is read back and stored.

#include <QLineEdit>

class CaseEdit : public QLineEdit {
    Q_OBJECT
public:
    enum class Case { Normal, Upper, Lower };
    explicit CaseEdit(Case letterCase, QWidget* parent = nullptr);
    Case letterCase() const { return m_case; }

private:
    void convert(const QString& text);
    Case m_case;
};
