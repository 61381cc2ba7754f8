#pragma once
// The local SQL of the statistics window's ten queries, one function per query, in the window's
// order. Each returns the query's lines; the second line names the catalogue table.

#include <QStringList>

namespace stats {

QStringList seenCountSql(); // Query1: the number of seen titles (no row when none is seen)
// The four extremes of length and size leave out the records without that value; no row when none
// has one.
QStringList longestSql();     // Query2: Lenght descending, then Title
QStringList shortestSql();    // Query3: Lenght ascending, then Title
QStringList smallestSql();    // Query4: Filesize ascending, then Title
QStringList biggestSql();     // Query5: Filesize descending, then Title
QStringList lowestResSql();   // Query6: frame size by pixels ascending, then Title
QStringList highestResSql();  // Query7: frame size by pixels descending, then Title
QStringList totalSizeSql();   // Query8: SUM(Filesize)
QStringList kindCountsSql();  // Query9: titles per Kind, most first
QStringList actorCountsSql(); // Query10: titles per Actors, most first

} // namespace stats
