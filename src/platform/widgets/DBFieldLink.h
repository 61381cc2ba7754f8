#pragma once
// What every single-field data-aware control shares: the data source and field it shows, the
// field's current text, and the write-back path for editable controls.

#include <optional>

#include <QKeyEvent>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include "platform/db/DataSource.h"
#include "platform/db/TableDef.h"

namespace db {
class Table;
}

class DBFieldLink : public QObject {
    Q_OBJECT
public:
    explicit DBFieldLink(QObject* parent = nullptr);

    void setDataSource(db::DataSource* source);
    db::DataSource* dataSource() const { return m_source; }
    void setDataField(const QString& field);
    QString dataField() const { return m_field; }

    db::DataSet* dataSet() const;
    // The data set when it can take writes (a table), else nullptr.
    db::Table* table() const;
    bool active() const;
    // The declared field, when the data set is open and has it.
    std::optional<db::FieldDef> fieldDef() const;

    // Null / empty while there is nothing to show (no source, closed, no current record).
    QVariant value() const;
    QString text() const;

    // Puts the current record into edit state so a control may write; false when it cannot.
    bool edit();
    // Drops the pending edit or new record, as the navigator's Cancel does; false when none was pending.
    bool cancel();
    // Plain Escape in a data-aware box: the pending change dropped as by cancel(), errors shown to the
    // user; true when the key was used so, false when it should go on to the window.
    bool cancelOnEscape(const QKeyEvent* event);
    // Writes through the engine's text conversions; errors are the engine's.
    void writeText(const QString& text);
    void writeValue(const QVariant& value);

signals:
    // The field may show another value now: the record moved, was re-read, or this field was written.
    void dataChange();
    // The data set is about to post: editable controls write their pending text now.
    void updateData();
    // Opened, closed, or entered/left edit state.
    void stateChange();

private:
    void relink();
    QPointer<db::DataSource> m_source;
    QString m_field;
    QList<QMetaObject::Connection> m_links;
};
