// The definitions of the catalogue, exchange and floppy-copy tables.

#include "store/CatalogueTables.h"

namespace store {

using db::FieldDef;
using db::FieldType;

namespace {

QList<FieldDef> catalogueFields() {
    return {
        {field::Title, FieldType::String, 100},     {field::Kind, FieldType::String, 100},
        {field::Lenght, FieldType::String, 8},      {field::Filesize, FieldType::Float, 0},
        {field::Actors, FieldType::String, 50},     {field::Rate, FieldType::String, 20},
        {field::Ncd, FieldType::String, 2},         {field::Vcodec, FieldType::String, 20},
        {field::Videoformat, FieldType::String, kVideoformatSize}, {field::Acodec, FieldType::String, 30},
        {field::Saw, FieldType::Boolean, 0},        {field::Trama, FieldType::Memo, 240},
        {field::Cover, FieldType::String, 200},     {field::Id, FieldType::String, 7},
    };
}

} // namespace

QList<db::IndexDef> catalogueIndexes() {
    return {
        {indexes::ByTitle, {field::Title}},
        {indexes::ByKind, {field::Kind, field::Title}},
        {indexes::ByActor, {field::Actors, field::Title}},
        {indexes::ByRate, {field::Rate, field::Title}},
        {indexes::ForStatistics, {field::Lenght, field::Title}},
    };
}

db::TableDef catalogueDef() {
    db::TableDef def;
    def.fields = catalogueFields();
    def.primaryKey = {field::Title};
    // The browse window ranges on the first key field; the title as second field orders the films
    // of one kind, actor or rating alphabetically. Catalogues made with one-field indexes still open
    // (the engine takes the index fields from the file) until kovalt-admin rebuilds their indexes.
    def.indexes = catalogueIndexes();
    return def;
}

db::TableDef exchangeDef() {
    db::TableDef def;
    def.fields = {{field::Title, FieldType::String, 100}};
    def.primaryKey = {field::Title};
    return def;
}

db::TableDef floppyDef() {
    db::TableDef def;
    def.fields = catalogueFields();
    return def;
}

QList<db::TableDef> floppyDefs() {
    db::TableDef old = floppyDef();
    old.fields[old.fieldIndex(field::Videoformat)].size = kOldVideoformatSize;
    return {floppyDef(), old};
}

} // namespace store
