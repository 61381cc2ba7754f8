#pragma once
// Reads every field of every record of an open table, as a user scrolling through it all would:
// whatever cannot be read throws on the way. Include as "support/ReadEverything.h".

namespace db {
class Table;
}

namespace support {

void readEverything(db::Table& table);

} // namespace support
