// kovalt_row_at_max / kovalt_row_at_min: the row holding a column's extreme, in one pass.

#include "platform/db/ExtremeAggregates.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>

namespace db::sql {

namespace {

// SQLite's order of storage classes: NULL, numbers, texts, blobs.
int classRank(int type) {
    switch (type) {
    case SQLITE_NULL:
        return 0;
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        return 1;
    case SQLITE_TEXT:
        return 2;
    default:
        return 3;
    }
}

int sign(auto difference) {
    return difference < 0 ? -1 : difference > 0 ? 1 : 0;
}

int compareBytes(const void* a, int aSize, const void* b, int bSize) {
    const int common = std::min(aSize, bSize);
    const int c = common > 0 ? std::memcmp(a, b, size_t(common)) : 0;
    return c != 0 ? sign(c) : sign(aSize - bSize);
}

// The comparison of SQLite's MIN and MAX under the BINARY collation. Numbers compare exactly, as
// SQLite compares an integer with a real, through a long double (wide enough for both).
int compareValues(sqlite3_value* a, sqlite3_value* b) {
    const int ta = sqlite3_value_type(a);
    const int tb = sqlite3_value_type(b);
    if (classRank(ta) != classRank(tb))
        return sign(classRank(ta) - classRank(tb));
    switch (ta) {
    case SQLITE_NULL:
        return 0;
    case SQLITE_INTEGER:
    case SQLITE_FLOAT: {
        const auto number = [](sqlite3_value* v, int type) {
            return type == SQLITE_INTEGER ? static_cast<long double>(sqlite3_value_int64(v))
                                          : static_cast<long double>(sqlite3_value_double(v));
        };
        const long double x = number(a, ta), y = number(b, tb);
        return x < y ? -1 : x > y ? 1 : 0;
    }
    case SQLITE_TEXT:
        return compareBytes(sqlite3_value_text(a), sqlite3_value_bytes(a), sqlite3_value_text(b),
                            sqlite3_value_bytes(b));
    default:
        return compareBytes(sqlite3_value_blob(a), sqlite3_value_bytes(a), sqlite3_value_blob(b),
                            sqlite3_value_bytes(b));
    }
}

// The extreme key so far, and the row that holds it with the least value (the first row holding it
// while none has a value). Lives in SQLite's zeroed aggregate memory; the copies are freed when the
// aggregate ends.
struct Extreme {
    sqlite3_value* key;
    sqlite3_value* value;
    sqlite3_int64 row;
    bool found;
};

bool keep(sqlite3_context* ctx, sqlite3_value** slot, sqlite3_value* from) {
    sqlite3_value* copy = nullptr;
    if (sqlite3_value_type(from) != SQLITE_NULL) {
        copy = sqlite3_value_dup(from);
        if (!copy) {
            sqlite3_result_error_nomem(ctx);
            return false;
        }
    }
    sqlite3_value_free(*slot);
    *slot = copy;
    return true;
}

// Arguments: key, value, row. `direction` is 1 for the largest key, -1 for the smallest.
template <int direction>
void step(sqlite3_context* ctx, int, sqlite3_value** argv) {
    sqlite3_value* key = argv[0];
    sqlite3_value* value = argv[1];
    if (sqlite3_value_type(key) == SQLITE_NULL)
        return;
    auto* extreme = static_cast<Extreme*>(sqlite3_aggregate_context(ctx, sizeof(Extreme)));
    if (!extreme) {
        sqlite3_result_error_nomem(ctx);
        return;
    }
    const int beyond = extreme->found ? compareValues(key, extreme->key) * direction : 1;
    const bool better = beyond > 0 || (beyond == 0 && sqlite3_value_type(value) != SQLITE_NULL &&
                                       (!extreme->value || compareValues(value, extreme->value) < 0));
    if (!better)
        return;
    if ((beyond > 0 && !keep(ctx, &extreme->key, key)) || !keep(ctx, &extreme->value, value))
        return;
    extreme->row = sqlite3_value_int64(argv[2]);
    extreme->found = true;
}

void final(sqlite3_context* ctx) {
    auto* extreme = static_cast<Extreme*>(sqlite3_aggregate_context(ctx, 0));
    if (!extreme)
        return; // no row, or none with a key: NULL
    if (extreme->found)
        sqlite3_result_int64(ctx, extreme->row);
    sqlite3_value_free(extreme->key);
    sqlite3_value_free(extreme->value);
}

} // namespace

void registerExtremeAggregates(sqlite3* db) {
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    sqlite3_create_function_v2(db, "kovalt_row_at_max", 3, flags, nullptr, nullptr, &step<1>, &final, nullptr);
    sqlite3_create_function_v2(db, "kovalt_row_at_min", 3, flags, nullptr, nullptr, &step<-1>, &final, nullptr);
}

} // namespace db::sql
