#pragma once
// The local SQL of the statistics window: one query for every single figure, one per count list.
// Each returns the query's lines; the catalogue table is named as local SQL names it.
//
// The figures are read in two passes over the catalogue: one over the distinct frame sizes (few, so
// their pixel order is computed once each), and one for everything else, the first title at each
// extreme included (the engine's kovalt_row_at_max / kovalt_row_at_min). The values are those of
// ordering the whole catalogue and taking its first row.

#include <QStringList>

namespace stats {

// One row with these columns (null where there is no such film):
//   Seen         the number of seen titles (Saw true)
//   TotalSize    SUM(Filesize)
//   LongestTitle, Longest     Lenght descending, then Title (binary text order)
//   ShortestTitle, Shortest   Lenght ascending, then Title
//   SmallestTitle, Smallest   Filesize ascending, then Title
//   BiggestTitle, Biggest     Filesize descending, then Title
//   LowestTitle, Lowest       frame size by pixels ascending, then Title
//   HighestTitle, Highest     frame size by pixels descending, then Title
// The four extremes of length and size leave out the records without that value (null, or an
// empty length). A Videoformat that is not digits, one "x" (either case) and digits comes after
// every frame size in both directions, and such values are ordered among themselves as the
// pixel formula reads them.
QStringList figuresSql();

// Titles per Kind (columns Kind, tot), most first, ties in ascending binary order of the kind;
// letter case makes two kinds. The groups are read in the order of the "gen" index; a group
// whose kinds differ in letter case only is counted again per exact kind.
QStringList kindCountsSql();
// The same per Actors, from the "att" index.
QStringList actorCountsSql();

} // namespace stats
