// Multi-line data-aware box: shows the field's whole text; writes it back when editable.
#include "platform/widgets/DBMemo.h"

#include <QKeyEvent>

#include "platform/Error.h"
#include "platform/ui/HandlerGuard.h"

namespace {

// True when the text holds a run without any blank longer than a word could be.
bool hasUnbrokenRun(const QString& text) {
    constexpr int longestWord = 200;
    int run = 0;
    for (const QChar c : text) {
        run = c.isSpace() ? 0 : run + 1;
        if (run > longestWord)
            return true;
    }
    return false;
}

} // namespace

DBMemo::DBMemo(QWidget* parent) : QPlainTextEdit(parent) {
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setTabChangesFocus(true); // a field's text takes no tab characters from the keyboard
    connect(&m_link, &DBFieldLink::dataChange, this, &DBMemo::reload);
    connect(&m_link, &DBFieldLink::updateData, this, &DBMemo::writeBack);
    connect(this, &QPlainTextEdit::textChanged, this, &DBMemo::userChanged);
}

void DBMemo::reload() {
    if (m_startingEdit)
        return;
    QString shown;
    ui::guard([&] { shown = m_link.text(); });
    // Stored texts end their lines with CR LF; the box holds one line end per line.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    m_loading = true;
    if (shown != toPlainText()) {
        // Word wrapping searches each unbroken run for a break, which costs the square of its length:
        // a megabyte typed as one word would freeze the window. Such text is wrapped anywhere.
        setWordWrapMode(hasUnbrokenRun(shown) ? QTextOption::WrapAnywhere : QTextOption::WordWrap);
        setPlainText(shown);
    }
    m_loading = false;
    m_modified = false;
}

void DBMemo::userChanged() {
    if (m_loading || isReadOnly())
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
}

void DBMemo::writeBack() {
    if (!m_modified || isReadOnly())
        return;
    m_modified = false;
    QString text = toPlainText();
    m_link.writeText(text.replace(QLatin1Char('\n'), QStringLiteral("\r\n")));
}

void DBMemo::focusOutEvent(QFocusEvent* event) {
    QPlainTextEdit::focusOutEvent(event);
    ui::guard([this] { writeBack(); });
}

// Escape drops the pending change of the record, as the navigator's Cancel does, and the box shows
// the stored text again; with nothing pending it goes on to the window.
void DBMemo::keyPressEvent(QKeyEvent* event) {
    if (m_link.cancelOnEscape(event)) {
        m_modified = false;
        reload();
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}
