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

db::TableDef catalogueDef() {
    db::TableDef def;
    def.fields = catalogueFields();
    def.primaryKey = {field::Title};
    // One key field each: the browse window ranges on it, and the title orders the "tit" view.
    def.indexes = {
        {indexes::ByTitle, {field::Title}},        {indexes::ByKind, {field::Kind}},
        {indexes::ByActor, {field::Actors}},       {indexes::ByRate, {field::Rate}},
        {indexes::ForStatistics, {field::Lenght}},
    };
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

} // namespace store
