// Lookups on a table's shape.

#include "platform/db/TableDef.h"

namespace db {

int TableDef::fieldIndex(const QString& name) const {
    // Callers nearly always spell the name as defined: a plain comparison finds it first (a
    // filter callback asks for a field once per record).
    for (int i = 0; i < fields.size(); ++i) {
        if (fields[i].name == name)
            return i;
    }
    for (int i = 0; i < fields.size(); ++i) {
        if (fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

} // namespace db
