#pragma once
// The catalogue, exchange and floppy-copy tables: where they live, their fields, key and indexes.
// The one place that names them; kovalt-admin, the windows and the tests all read it from here.

#include <QString>

#include "platform/db/TableDef.h"

namespace store {

// The engine alias of the folder holding the catalogue and the exchange table.
inline const QString kAlias = QStringLiteral("KOVALT");
inline const QString kCatalogueFile = QStringLiteral("Kovalt.DB");
inline const QString kExchangeFile = QStringLiteral("Exchange.DB");
// The scratch table kovalt-admin exchange gathers a list in, beside the exchange table
// (".exchange.<pid>.partial"; see db::scratch).
inline const QString kExchangeScratch = QStringLiteral("exchange");
// The floppy copy: the catalogue's file name in the root of drive A.
inline const QString kFloppyFolder = QStringLiteral("A:\\");
inline const QString kFloppyFile = QStringLiteral("Kovalt.DB");
// The catalogue table as local SQL names it.
inline const QString kCatalogueSqlName = QStringLiteral(":KOVALT:Kovalt.DB");

// Field names, spelled as the tables define them.
namespace field {
inline const QString Title = QStringLiteral("Title");
inline const QString Kind = QStringLiteral("Kind");
inline const QString Lenght = QStringLiteral("Lenght");
inline const QString Filesize = QStringLiteral("Filesize");
inline const QString Actors = QStringLiteral("Actors");
inline const QString Rate = QStringLiteral("Rate");
inline const QString Ncd = QStringLiteral("Ncd");
inline const QString Vcodec = QStringLiteral("Vcodec");
inline const QString Videoformat = QStringLiteral("Videoformat");
inline const QString Acodec = QStringLiteral("Acodec");
inline const QString Saw = QStringLiteral("Saw");
inline const QString Trama = QStringLiteral("Trama");
inline const QString Cover = QStringLiteral("Cover");
inline const QString Id = QStringLiteral("Id");
} // namespace field

// Videoformat holds a whole frame size such as "1920x1080". Catalogues made before kept 7 characters
// (1920x10); they still open and cut at their own width until `kovalt-admin upgrade` widens them.
inline constexpr int kVideoformatSize = 11;
inline constexpr int kOldVideoformatSize = 7;

// Secondary index names of the catalogue.
namespace indexes {
inline const QString ByTitle = QStringLiteral("tit");
inline const QString ByKind = QStringLiteral("gen");
inline const QString ByActor = QStringLiteral("att");
inline const QString ByRate = QStringLiteral("giu");
inline const QString ForStatistics = QStringLiteral("tim");
} // namespace indexes

// The catalogue: fourteen fields, Title first and the primary key, indexes tit/gen/att/giu/tim.
db::TableDef catalogueDef();
// Its named indexes: "tit" on Title; "gen", "att", "giu", "tim" on Kind, Actors, Rate, Lenght,
// each with Title as second key field.
QList<db::IndexDef> catalogueIndexes();
// The exchange table: Title only, the primary key.
db::TableDef exchangeDef();
// The floppy copy: the catalogue's fields, no key, no index.
db::TableDef floppyDef();
// Every form a floppy copy may have: the current one, and the one written before Videoformat was
// widened (kOldVideoformatSize). Copies of either restore and exchange.
QList<db::TableDef> floppyDefs();

} // namespace store
