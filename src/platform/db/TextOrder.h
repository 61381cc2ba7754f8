#pragma once
// The engine's text orders, registered as SQLite collations on every connection it opens, and the
// same comparison for C++ callers (a cursor comparing keys it already holds).

#include <QString>

struct sqlite3;

namespace db::sql {

// Text order of the title key and the named indexes: letter case ignored, an accented letter beside
// its base letter (É with E, Ü with U, Œ as OE), texts that differ only in accents next to each other
// and still distinct. Independent of the machine's locale.
inline constexpr char kCollation[] = "KOVALT_TITLE";
// The order of catalogues made before: letter case ignored, accented letters after Z. Still
// registered, so such files read right until `kovalt-admin reindex` rebuilds them in kCollation.
inline constexpr char kOldCollation[] = "KOVALT_NOCASE";

// The order of `collation` (kCollation or kOldCollation), for C++ callers.
int compareKeyText(const QString& a, const QString& b, const char* collation = kCollation);
// The collation the key and named indexes of the table file on `db` order text by: kOldCollation
// for a file made before, kCollation otherwise.
const char* textCollation(sqlite3* db, const QString& path);
// For a connection the engine did not open itself (tests, benchmarks).
void registerCollation(sqlite3* db);

} // namespace db::sql
