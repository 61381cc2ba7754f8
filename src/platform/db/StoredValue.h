#pragma once
// What a table file from elsewhere may hold in a field. SQLite keeps any value in any column, so a
// crafted or damaged copy can hold the text 'abc' in a float field, 'maybe' in a boolean one, or a
// title as binary data; the engine never writes such values and never reads them as something else
// (a silent 0 or false), but refuses them, naming the record and the field.

#include <QString>
#include <QVariant>

#include "platform/db/TableDef.h"

namespace db::stored {

// Why `value`, as a statement read it from a file (null, qlonglong, double, QString or QByteArray),
// is not a value of `field`; empty when it is one. Texts must be text without NUL characters.
QString problem(const FieldDef& field, const QVariant& value);

// Why a value about to be written is one a reader of the file would refuse (a NUL in a text, a memo
// longer than a copy's reader takes); empty when it is fine.
QString unreadable(const FieldDef& field, const QVariant& value);

// How a message names a record: its first field when that is readable text (`Title "MATRIX"`),
// else its number in reading order (`record 3`).
QString recordName(const FieldDef& first, const QVariant& firstValue, qint64 number);

} // namespace db::stored
