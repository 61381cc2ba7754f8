#pragma once
// Texts cut to a string field's size. A size counts characters, not UTF-16 units: a cut never leaves
// half of a surrogate pair (which would be stored as "?") nor a letter without the marks that
// combine with it.

#include <QString>
#include <QVariant>

#include "platform/db/TableDef.h"

namespace db {

// At most `size` code points of `text`; when the cut would fall inside a character as the reader
// sees it (an emoji sequence, a letter with its accent), the whole character is left out.
// A size of 0 or less leaves the text whole.
QString cutToSize(const QString& text, int size);

// At most `units` UTF-16 units of `text`, never half of a surrogate pair.
QString cutToLength(const QString& text, qsizetype units);

// The value stored in a key field: a text key is never null, so a record written without its key
// holds the empty key and, like any other key value, at most one record can have it.
QVariant keyValue(const FieldDef& field, const QVariant& value);

} // namespace db
