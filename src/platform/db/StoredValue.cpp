// Checks of the values a table file holds (see StoredValue.h).

#include "platform/db/StoredValue.h"

#include <cmath>

#include "platform/db/Sqlite.h"

namespace db::stored {

namespace {

// A value quoted in a message: short, and printable whatever it holds.
QString shown(const QVariant& value) {
    // NULs are spelled out before the cut, so the 40 characters are counted on the text as it will
    // be shown.
    QString text = value.toString();
    text.replace(QChar(0), QStringLiteral("\\0"));
    if (text.size() > 40)
        text = text.left(40) + QStringLiteral("...");
    return u'\'' + text + u'\'';
}

} // namespace

QString problem(const FieldDef& field, const QVariant& value) {
    if (value.isNull())
        return {};
    // The stored type decides, not what QVariant could convert: the text '1' in a boolean field is
    // refused although it would convert. Blobs arrive as QByteArray and are refused for every
    // field type.
    const int type = value.typeId();
    if (type == QMetaType::QByteArray)
        return QStringLiteral("%1 is binary data, not %2").arg(field.name, isText(field.type) ? QStringLiteral("text")
                                                                                       : QStringLiteral("a value"));
    switch (field.type) {
    case FieldType::String:
    case FieldType::Memo:
        return unreadable(field, value);
    case FieldType::Float:
        // A whole number in a float field may come back from SQLite as an integer, so both types
        // pass; infinities do not.
        if ((type == QMetaType::Double && std::isfinite(value.toDouble())) || type == QMetaType::LongLong)
            return {};
        return QStringLiteral("%1 %2 is not a number").arg(field.name, shown(value));
    case FieldType::Boolean:
        // Only the integers 0 and 1 are booleans; 2 is refused rather than read as true.
        if (type == QMetaType::LongLong && (value.toLongLong() == 0 || value.toLongLong() == 1))
            return {};
        return QStringLiteral("%1 %2 is not true or false").arg(field.name, shown(value));
    case FieldType::Integer:
        if (type == QMetaType::LongLong)
            return {};
        return QStringLiteral("%1 %2 is not a whole number").arg(field.name, shown(value));
    }
    return {};
}

QString unreadable(const FieldDef& field, const QVariant& value) {
    // Fields that are not text have nothing to check here, so a caller may pass every field of a
    // record.
    if (!isText(field.type) || value.isNull())
        return {};
    const QString text = value.toString();
    if (text.contains(QChar(0)))
        return QStringLiteral("%1 holds a NUL character").arg(field.name);
    if (field.type == FieldType::Memo && text.size() > sql::kMaxForeignMemo)
        return QStringLiteral("memo %1 is longer than %2 characters").arg(field.name).arg(sql::kMaxForeignMemo);
    return {};
}

QString recordName(const FieldDef& first, const QVariant& firstValue, qint64 number) {
    // The first field may itself be the bad value, so it names the record only after passing
    // problem(); otherwise the number does.
    if (isText(first.type) && firstValue.typeId() == QMetaType::QString && problem(first, firstValue).isEmpty()) {
        QString title = firstValue.toString();
        // A size of 0 means no limit. A longer title is cut to the field's size, so a message
        // stays short.
        if (first.size > 0 && title.size() > first.size)
            title.truncate(first.size);
        return QStringLiteral("%1 \"%2\"").arg(first.name, title);
    }
    return QStringLiteral("record %1").arg(number);
}

} // namespace db::stored
