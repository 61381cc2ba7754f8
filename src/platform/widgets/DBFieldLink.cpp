// Connects one data-aware control to a field of the data set behind a data source.
#include "platform/widgets/DBFieldLink.h"

#include "platform/db/Table.h"
#include "platform/ui/HandlerGuard.h"

// Signals of the data source arrive through the connections made in relink() and leave as the
// link's own, upon which a control reads value() or text() again. Reads work on any data set,
// while writes need a table that edit() can bring into Edit or Insert state. With no source or a
// closed data set, reads come back empty and writes do nothing.
DBFieldLink::DBFieldLink(QObject* parent) : QObject(parent) {}

void DBFieldLink::setDataSource(db::DataSource* source) {
    m_source = source;
    relink();
    emit dataChange();
}

void DBFieldLink::setDataField(const QString& field) {
    // No relink is needed: the connected lambda looks at m_field when a signal arrives.
    m_field = field;
    emit dataChange();
}

void DBFieldLink::relink() {
    // Connections left standing would keep a former source driving the control, or double each
    // signal when the same source is set again.
    for (const auto& link : m_links)
        disconnect(link);
    m_links.clear();
    if (!m_source)
        return;
    m_links << connect(m_source, &db::DataSource::dataChange, this, [this](const QString& field) {
        // An empty name stands for the whole record; a named field passes only if it is this one,
        // in any letter case.
        if (field.isEmpty() || field.compare(m_field, Qt::CaseInsensitive) == 0)
            emit dataChange();
    });
    m_links << connect(m_source, &db::DataSource::updateData, this, &DBFieldLink::updateData);
    m_links << connect(m_source, &db::DataSource::stateChange, this, [this] {
        emit stateChange();
        emit dataChange();
    });
}

db::DataSet* DBFieldLink::dataSet() const {
    return m_source ? m_source->dataSet() : nullptr;
}

db::Table* DBFieldLink::table() const {
    return qobject_cast<db::Table*>(dataSet());
}

bool DBFieldLink::active() const {
    const db::DataSet* set = dataSet();
    return set && set->active();
}

std::optional<db::FieldDef> DBFieldLink::fieldDef() const {
    if (!active() || m_field.isEmpty())
        return std::nullopt;
    for (const db::FieldDef& def : dataSet()->fields()) {
        if (def.name.compare(m_field, Qt::CaseInsensitive) == 0)
            return def;
    }
    return std::nullopt;
}

QVariant DBFieldLink::value() const {
    if (!active() || m_field.isEmpty())
        return {};
    return dataSet()->value(m_field);
}

QString DBFieldLink::text() const {
    if (!active() || m_field.isEmpty())
        return {};
    return dataSet()->fieldText(m_field);
}

bool DBFieldLink::edit() {
    db::Table* target = table();
    if (!target || !target->active() || target->readOnly())
        return false;
    // A record already in Edit or Insert is left as it is. Entering edit state announces itself,
    // so a control may be told to reload before this returns; DBEdit blocks that with
    // m_startingEdit.
    if (target->state() == db::TableState::Browse)
        target->edit();
    return target->state() == db::TableState::Edit || target->state() == db::TableState::Insert;
}

bool DBFieldLink::cancel() {
    db::Table* target = table();
    if (!target || !target->active())
        return false;
    if (target->state() != db::TableState::Edit && target->state() != db::TableState::Insert)
        return false;
    target->cancel();
    return true;
}

bool DBFieldLink::cancelOnEscape(const QKeyEvent* event) {
    if (event->key() != Qt::Key_Escape || event->modifiers() != Qt::NoModifier)
        return false;
    bool cancelled = false;
    // If cancel() throws, the flag stays false and the key goes on to the window.
    ui::guard([&] { cancelled = cancel(); });
    return cancelled;
}

void DBFieldLink::writeText(const QString& text) {
    // A refused edit skips the write without an error; DBEdit calls edit() itself while the user
    // types, so that it can report the refusal.
    if (edit())
        table()->setFieldText(m_field, text);
}

void DBFieldLink::writeValue(const QVariant& value) {
    if (edit())
        table()->setValue(m_field, value);
}
