// Read-only field label: re-reads its field whenever the data source reports a change.
#include "platform/widgets/DBText.h"

#include "platform/ui/HandlerGuard.h"

DBText::DBText(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    connect(&m_link, &DBFieldLink::dataChange, this, &DBText::reload);
}

void DBText::reload() {
    QString shown;
    ui::guard([&] { shown = m_link.text(); });
    // A field value is one line of text; the label shows it as it stands.
    setText(shown);
}
