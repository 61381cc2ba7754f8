#pragma once
// Prompts a window puts into its boxes ("Fast Search...", "Filter by Kind"): shown from their first
// character. Setting a text leaves the caret at its end, which scrolls the start of a prompt wider
// than its box out of sight.

#include <QComboBox>
#include <QLineEdit>

namespace prompt {

inline void show(QLineEdit* box, const QString& text) {
    box->setText(text);
    box->setCursorPosition(0);
}

inline void show(QComboBox* box, const QString& text) {
    box->setEditText(text);
    if (QLineEdit* edit = box->lineEdit())
        edit->setCursorPosition(0);
}

} // namespace prompt
