#pragma once
// The shape of a table: its fields in order, its primary key and its named secondary indexes.

#include <QList>
#include <QString>
#include <QStringList>

namespace db {

enum class FieldType { String, Float, Boolean, Memo, Integer };

// String and Memo fields hold text; they order and compare in the key collation.
inline bool isText(FieldType type) {
    return type == FieldType::String || type == FieldType::Memo;
}

struct FieldDef {
    QString name;
    FieldType type = FieldType::String;
    int size = 0; // characters for String; declared in-record size for Memo; 0 otherwise
    bool operator==(const FieldDef&) const = default;
};

struct IndexDef {
    QString name;
    QStringList fields; // key fields in order; the first one is what find-nearest compares
    bool operator==(const IndexDef&) const = default;
};

struct TableDef {
    QList<FieldDef> fields;
    QStringList primaryKey; // empty: no key
    QList<IndexDef> indexes;

    int fieldIndex(const QString& name) const; // case-insensitive; -1 when absent
    bool operator==(const TableDef&) const = default;
};

} // namespace db
