// Multi-line data-aware box: shows the field's whole text; writes it back when editable.
#include "platform/widgets/DBMemo.h"

#include "platform/Error.h"
#include "platform/ui/HandlerGuard.h"

DBMemo::DBMemo(QWidget* parent) : QPlainTextEdit(parent) {
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    connect(&m_link, &DBFieldLink::dataChange, this, &DBMemo::reload);
    connect(&m_link, &DBFieldLink::updateData, this, &DBMemo::writeBack);
    connect(this, &QPlainTextEdit::textChanged, this, &DBMemo::userChanged);
}

void DBMemo::reload() {
    QString shown;
    ui::guard([&] { shown = m_link.text(); });
    m_loading = true;
    if (shown != toPlainText())
        setPlainText(shown);
    m_loading = false;
    m_modified = false;
}

void DBMemo::userChanged() {
    if (m_loading || isReadOnly())
        return;
    if (!m_modified && !ui::guard([this] {
            if (!m_link.edit())
                throw KovaltError(QStringLiteral("The data cannot be changed"));
        })) {
        reload();
        return;
    }
    m_modified = true;
}

void DBMemo::writeBack() {
    if (!m_modified || isReadOnly())
        return;
    m_modified = false;
    m_link.writeText(toPlainText());
}

void DBMemo::focusOutEvent(QFocusEvent* event) {
    QPlainTextEdit::focusOutEvent(event);
    ui::guard([this] { writeBack(); });
}
