#pragma once
// Loading pick lists into the windows' boxes and saving boxes back; `literal` is one of
// picklist::kindsList / actorsList / rateList. Errors are those of PickList.h (KovaltError).

#include "store/PickList.h"

#include <QComboBox>
#include <QPlainTextEdit>

namespace picklist {

// Replaces the box's entries; a sorted box orders them without regard to case. The text in an
// editable box's own edit field is kept, and a non-editable box keeps showing its prompt.
inline void fillBox(QComboBox* box, QStringList entries, bool sorted) {
    if (sorted)
        entries = sortedEntries(std::move(entries));
    const QString editText = box->isEditable() ? box->currentText() : QString();
    const QSignalBlocker blocker(box);
    box->clear();
    box->addItems(entries);
    box->setCurrentIndex(-1);
    if (box->isEditable())
        box->setEditText(editText);
}

// Loads a list file into a box; a failed read leaves the box untouched.
inline void loadIntoBox(QComboBox* box, const QString& literal, bool sorted) {
    fillBox(box, readEntries(pathOf(literal)), sorted);
}

// The box's whole text becomes the file's text.
inline void loadIntoTextBox(QPlainTextEdit* box, const QString& literal) {
    box->setPlainText(readText(pathOf(literal)));
}

// Every entry of the box followed by CR LF; typed text that is not an entry is not written.
inline void saveBox(const QComboBox* box, const QString& literal) {
    QStringList entries;
    entries.reserve(box->count());
    for (int i = 0; i < box->count(); ++i)
        entries << box->itemText(i);
    writeEntries(pathOf(literal), entries);
}

// The box's text unchanged, lines separated by CR LF.
inline void saveTextBox(const QPlainTextEdit* box, const QString& literal) {
    writeText(pathOf(literal), box->toPlainText());
}

} // namespace picklist
