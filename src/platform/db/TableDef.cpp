// Lookups on a table's shape.

#include "platform/db/TableDef.h"

namespace db {

int TableDef::fieldIndex(const QString& name) const {
    for (int i = 0; i < fields.size(); ++i) {
        if (fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

} // namespace db
