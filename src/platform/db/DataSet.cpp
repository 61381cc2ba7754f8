// How a data-aware control shows a field's value.

#include "platform/db/DataSet.h"

#include <QLocale>

namespace db {

// The type comes from a case-insensitive match on the field list; a name not found there keeps
// String, so whatever value() gives is shown as plain text.
QString DataSet::fieldText(const QString& field) const {
    const QList<FieldDef> defs = fields();
    FieldType type = FieldType::String;
    for (const FieldDef& def : defs) {
        if (def.name.compare(field, Qt::CaseInsensitive) == 0) {
            type = def.type;
            break;
        }
    }
    return displayText(value(field), type);
}

QString DataSet::displayText(const QVariant& value, FieldType type) {
    if (value.isNull() || !value.isValid())
        return QString();
    switch (type) {
    case FieldType::Float: {
        // Shortest round-trip form in the user's regional format, without digit grouping.
        QLocale locale;
        locale.setNumberOptions(QLocale::OmitGroupSeparator);
        // With a German locale 1234.5 gives "1234,5": the decimal comma is regional, but the
        // grouping point of "1.234,5" is left out.
        return locale.toString(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    }
    case FieldType::Boolean:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case FieldType::Integer:
        // Unlike floats, whole numbers bypass the locale and have plain digits everywhere.
        return QString::number(value.toLongLong());
    case FieldType::String:
    case FieldType::Memo:
        break;
    }
    return value.toString();
}

} // namespace db
