#pragma once
// What tables and query results share: a cursor over an ordered view of records, read by field name.
//
// Cursor contract (Table and Query alike):
// - Closed: every read or move throws EngineError("... is not open").
// - Empty view: recordCount() == 0, bof() and eof() both true, recNo() == -1, every field reads null.
// - Open on a non-empty view: the cursor is on a record (recNo() in 0..count-1) right after open,
//   first(), last(), a filter change, an index change and a refresh.
// - next() on the last record stays there and sets eof(); prior() on the first stays and sets bof().
//   Any move that lands on a record clears the flag it did not set. moveBy(n) moves up to n records
//   and returns how many it moved (negative backwards).
// - After a delete the cursor is on the record that followed, else on the new last record.
// - After a failed post the record stays pending (state Insert or Edit) with its values until
//   cancel() or a successful post; the post-error handler may cancel it.
// - refresh() keeps the cursor on the same record when it still exists in the view, else on the
//   record that now sits at the same position, else on the last one.
// Moves that change the current record emit afterScroll() and recordChanged().

#include <QObject>
#include <QString>
#include <QVariant>

#include "platform/db/TableDef.h"

namespace db {

class DataSet : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~DataSet() override = default;

    virtual void open() = 0;
    virtual void close() = 0;
    virtual bool active() const = 0;
    void setActive(bool on) { on ? open() : close(); }

    virtual int recordCount() const = 0;
    virtual void first() = 0;
    virtual void next() = 0;
    virtual void prior() = 0;
    virtual void last() = 0;
    virtual int moveBy(int distance) = 0;
    virtual void moveTo(int position) = 0; // 0-based view position, clamped to the view
    virtual bool bof() const = 0;
    virtual bool eof() const = 0;
    virtual int recNo() const = 0; // 0-based, -1 when there is no current record
    bool isEmpty() const { return recordCount() == 0; }

    virtual QList<FieldDef> fields() const = 0;
    // The current record's value (the pending values while inserting or editing); null when none.
    virtual QVariant value(const QString& field) const = 0;
    // A record's value by view position without moving the cursor: what a grid paints. The record
    // being edited gives its pending values; a new record being inserted has no position yet.
    virtual QVariant valueAt(int position, const QString& field) const = 0;
    // The value as a data-aware control shows it: floats in the user's regional format, booleans
    // "True"/"False", null as "".
    QString fieldText(const QString& field) const;
    static QString displayText(const QVariant& value, FieldType type);

signals:
    void afterScroll();
    void afterRefresh();
    void afterOpen();
    void afterClose();
    void recordChanged();                    // the current record is another one, or was re-read
    void fieldChanged(const QString& field); // a pending record's field was written
    void stateChanged();                     // browse / insert / edit / inactive
    void beforePost();                       // data sources ask their controls to write back
};

} // namespace db
