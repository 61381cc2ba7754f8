#pragma once
// Aggregates of local SQL that find, in one pass, the row holding a column's extreme and, among
// several such rows, the one with the least value of another column. Plain SQL needs two passes for
// it: one for `MAX(key)`, one for `MIN(CASE WHEN key = that THEN value END)`.

struct sqlite3;

namespace db::sql {

// Registers, on a connection that runs local SQL:
//   kovalt_row_at_max(key, value, rowid): the rowid of the row holding the largest non-NULL `key`;
//     where several rows hold it, the one with the least non-NULL `value`, or, none having a value,
//     the first of them. NULL when no row has a key.
//   kovalt_row_at_min(key, value, rowid): the same for the smallest `key`.
// Keys and values compare as SQLite's MIN and MAX compare them (numbers before texts before blobs,
// texts byte by byte), so the row's key equals what MAX or MIN gives, and its value is exactly what
// the second pass gives wherever one of the rows has a value. Equal keys are the same value except
// for an integer and a real of equal worth, which a column of TEXT or REAL affinity never holds.
void registerExtremeAggregates(sqlite3* db);

} // namespace db::sql
