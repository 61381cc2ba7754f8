/*
 * Walks the records by position and reads each field by name, discarding every value.
 */
#include "support/ReadEverything.h"

#include "platform/db/Table.h"

namespace support {

void readEverything(db::Table& table) {
    for (int i = 0; i < table.recordCount(); ++i) {
        for (const db::FieldDef& f : table.fields())
            table.valueAt(i, f.name);
    }
}

} // namespace support
