// One-line data-aware box with case conversion and the field's width as its limit.
#include "platform/widgets/DBEdit.h"

#include <QKeyEvent>

#include "platform/Error.h"
#include "platform/ui/HandlerGuard.h"

DBEdit::DBEdit(QWidget* parent) : CasedLineEdit(parent) {
    connect(&m_link, &DBFieldLink::dataChange, this, &DBEdit::reload);
    connect(&m_link, &DBFieldLink::updateData, this, &DBEdit::writeBack);
    connect(this, &QLineEdit::textEdited, this, &DBEdit::userEdited);
}

void DBEdit::setCharCase(CharCase charCase) {
    m_case = charCase;
    setLetterCase(charCase == CharCase::Upper   ? LetterCase::Upper
                  : charCase == CharCase::Lower ? LetterCase::Lower
                                                : LetterCase::Normal);
    reload();
}

QString DBEdit::cased(const QString& text) const {
    switch (m_case) {
    case CharCase::Upper:
        return text.toUpper();
    case CharCase::Lower:
        return text.toLower();
    case CharCase::Normal:
        break;
    }
    return text;
}

void DBEdit::reload() {
    if (m_startingEdit)
        return;
    QString shown;
    int width = 32767;
    ui::guard([&] {
        shown = m_link.text();
        if (const auto def = m_link.fieldDef(); def && def->type == db::FieldType::String && def->size > 0)
            width = def->size;
    });
    setMaxLength(width);
    const QSignalBlocker blocker(this);
    setText(cased(shown));
    setCursorPosition(0);
    m_modified = false;
}

void DBEdit::userEdited(const QString& text) {
    if (isReadOnly())
        return;
    // Entering edit state announces itself; the text being typed must not be reloaded over.
    m_startingEdit = true;
    const bool editing = m_modified || ui::guard([this] {
                             if (!m_link.edit())
                                 throw KovaltError(QStringLiteral("The data cannot be changed"));
                         });
    m_startingEdit = false;
    if (!editing) {
        reload();
        return;
    }
    m_modified = true;
    const QString converted = cased(text);
    if (converted != text) {
        const int caret = cursorPosition();
        const QSignalBlocker blocker(this);
        setText(converted);
        setCursorPosition(caret);
    }
}

void DBEdit::writeBack() {
    if (!m_modified || isReadOnly())
        return;
    m_modified = false;
    m_link.writeText(text());
}

void DBEdit::focusOutEvent(QFocusEvent* event) {
    CasedLineEdit::focusOutEvent(event);
    ui::guard([this] { writeBack(); });
}

// Escape drops the pending change of the record, as the navigator's Cancel does, and the box shows
// the stored text again; with nothing pending it goes on to the window.
void DBEdit::keyPressEvent(QKeyEvent* event) {
    if (m_link.cancelOnEscape(event)) {
        m_modified = false;
        reload();
        event->accept();
        return;
    }
    CasedLineEdit::keyPressEvent(event);
}
