// Case conversion of input before it reaches the edit, so the edit's undo history stays whole.
#include "platform/widgets/CasedLineEdit.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>

// Each handler takes one way the user can put text in, runs the text through converted() and gives
// QLineEdit a rebuilt event or an insert(), so the base class still does the editing. Where
// nothing has to change, the handlers pass the original event on untouched. Text set by code
// through setText() does not come this way and keeps its case.
CasedLineEdit::CasedLineEdit(QWidget* parent) : QLineEdit(parent) {}

// The result can be longer than the input: in Upper, "ß" becomes "SS".
QString CasedLineEdit::converted(const QString& text) const {
    switch (m_letterCase) {
    case LetterCase::Upper:
        return text.toUpper();
    case LetterCase::Lower:
        return text.toLower();
    case LetterCase::Normal:
        break;
    }
    return text;
}

void CasedLineEdit::pasteConverted() {
    if (isReadOnly())
        return;
    // insert() replaces the selection but does not itself respect read-only, hence the check
    // above.
    insert(converted(QGuiApplication::clipboard()->text(QClipboard::Clipboard)));
}

void CasedLineEdit::keyPressEvent(QKeyEvent* event) {
    if (m_letterCase == LetterCase::Normal) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    // Paste is caught before the text check because the key event does not carry the clipboard's
    // text; the base class would insert that unconverted.
    if (event == QKeySequence::Paste) {
        pasteConverted();
        event->accept();
        return;
    }
    const QString text = converted(event->text());
    // Arrows, digits and letters already in the right case end here.
    if (text == event->text()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    QKeyEvent same(event->type(), event->key(), event->modifiers(), event->nativeScanCode(),
                   event->nativeVirtualKey(), event->nativeModifiers(), text, event->isAutoRepeat(),
                   event->count());
    QLineEdit::keyPressEvent(&same);
    // The base class judged the copy, so its verdict is carried back; an ignored key can then
    // still go on to the parent.
    event->setAccepted(same.isAccepted());
}

void CasedLineEdit::inputMethodEvent(QInputMethodEvent* event) {
    const QString commit = converted(event->commitString());
    if (commit == event->commitString()) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    QInputMethodEvent same(event->preeditString(), event->attributes());
    // The replacement range refers to text already in the box, so it is passed on as it is.
    same.setCommitString(commit, event->replacementStart(), event->replacementLength());
    QLineEdit::inputMethodEvent(&same);
}

void CasedLineEdit::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = createStandardContextMenu();
    // popup() returns at once, so the menu has to delete itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    if (m_letterCase != LetterCase::Normal) {
        if (QAction* paste = menu->findChild<QAction*>(QStringLiteral("edit-paste"))) {
            // Without this the base class's own paste would run too and insert a second,
            // unconverted copy.
            paste->disconnect();
            connect(paste, &QAction::triggered, this, &CasedLineEdit::pasteConverted);
        }
    }
    menu->popup(event->globalPos());
}

void CasedLineEdit::dropEvent(QDropEvent* event) {
    const QMimeData* data = event->mimeData();
    if (m_letterCase == LetterCase::Normal || !data || !data->hasText() || isReadOnly()) {
        QLineEdit::dropEvent(event);
        return;
    }
    QMimeData convertedData;
    convertedData.setText(converted(data->text()));
    QDropEvent same(event->position(), event->possibleActions(), &convertedData, event->buttons(),
                    event->modifiers(), event->type());
    same.setDropAction(event->dropAction());
    QLineEdit::dropEvent(&same);
    // The drag's source learns from the original event whether the drop was taken, and as which
    // action.
    event->setDropAction(same.dropAction());
    event->setAccepted(same.isAccepted());
}

void CasedLineEdit::mouseReleaseEvent(QMouseEvent* event) {
    // The middle button pastes the X11 selection: converted as any paste.
    if (m_letterCase != LetterCase::Normal && event->button() == Qt::MiddleButton && !isReadOnly() &&
        QGuiApplication::clipboard()->supportsSelection()) {
        const QString selection = QGuiApplication::clipboard()->text(QClipboard::Selection);
        if (!selection.isEmpty()) {
            // A selection left standing would be replaced by insert().
            deselect();
            setCursorPosition(cursorPositionAt(event->position().toPoint()));
            insert(converted(selection));
            event->accept();
            return;
        }
    }
    QLineEdit::mouseReleaseEvent(event);
}
