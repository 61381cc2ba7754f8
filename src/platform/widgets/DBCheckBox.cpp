// Boolean data-aware box: follows the field, writes it on a click when editable.
#include "platform/widgets/DBCheckBox.h"

#include "platform/ui/HandlerGuard.h"

DBCheckBox::DBCheckBox(const QString& caption, QWidget* parent) : QCheckBox(caption, parent) {
    connect(&m_link, &DBFieldLink::dataChange, this, &DBCheckBox::reload);
}

void DBCheckBox::setReadOnly(bool on) {
    m_readOnly = on;
    setFocusPolicy(on ? Qt::NoFocus : Qt::StrongFocus);
}

void DBCheckBox::reload() {
    bool ticked = false;
    ui::guard([&] {
        const QVariant value = m_link.value();
        ticked = !value.isNull() && value.toBool();
    });
    const QSignalBlocker blocker(this);
    setChecked(ticked);
}

void DBCheckBox::nextCheckState() {
    if (m_readOnly)
        return; // the box shows the field; a click does not change it
    const bool wanted = !isChecked();
    if (ui::guard([&] { m_link.writeValue(wanted); })) {
        setChecked(wanted);
        emit userClicked();
    }
    reload();
}
