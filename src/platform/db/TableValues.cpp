// Field values of a cursor: reading the current record's fields, and converting what is written to
// them (texts cut to size, numbers in the user's format) or read from a file from elsewhere (refused
// unless of the field's type), so every path into and out of a record converts the same way.

#include "platform/db/Table.h"

#include <QLocale>

#include "platform/db/FieldText.h"
#include "platform/db/StoredValue.h"
#include "platform/db/TableImpl.h"

namespace db {

int Table::Impl::fieldIndexOrThrow(const QString& field) const {
    const int index = def.fieldIndex(field);
    if (index < 0)
        throw EngineError(QStringLiteral("Field not found: %1 (%2)").arg(field, describe()));
    return index;
}

QVariant Table::Impl::convertText(const FieldDef& field, const QString& text) const {
    switch (field.type) {
    case FieldType::String:
    case FieldType::Memo:
        // A NUL would end the text for every reader that takes it as a C string: refused.
        if (text.contains(QChar(0)))
            throw EngineError(QStringLiteral("%1 holds a NUL character").arg(field.name),
                              EngineError::Kind::Conversion);
        if (field.type == FieldType::Memo) // cut, as strings are, to what a copy's reader takes
            return text.isEmpty() ? QVariant() : QVariant(cutToLength(text, sql::kMaxForeignMemo));
        // An empty text is a value like any other (an empty title is a key, at most once); only a
        // field never written stays null.
        return text.isNull() ? QStringLiteral("") : cutToSize(text, field.size);
    case FieldType::Float: {
        if (text.isEmpty())
            return QVariant();
        // Digit grouping is refused: "1,5" must not become 15 where the comma groups thousands.
        QLocale locale;
        locale.setNumberOptions(QLocale::RejectGroupSeparator);
        bool ok = false;
        const double number = locale.toDouble(text, &ok);
        if (!ok)
            throw EngineError(QStringLiteral("'%1' is not a valid floating point value").arg(text),
                              EngineError::Kind::Conversion);
        return number;
    }
    case FieldType::Boolean:
        if (text.isEmpty())
            return QVariant();
        if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return true;
        if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            return false;
        throw EngineError(
            QStringLiteral("'%1' is not a valid boolean value for field %2").arg(text, field.name),
            EngineError::Kind::Conversion);
    case FieldType::Integer: {
        if (text.isEmpty())
            return QVariant();
        bool ok = false;
        const qlonglong number = text.trimmed().toLongLong(&ok);
        if (!ok)
            throw EngineError(QStringLiteral("'%1' is not a valid integer value").arg(text),
                              EngineError::Kind::Conversion);
        return number;
    }
    }
    return QVariant();
}

QVariant Table::Impl::convertValue(const FieldDef& field, const QVariant& value) const {
    if (!value.isValid() || value.isNull())
        return QVariant();
    if (value.typeId() == QMetaType::QString)
        return convertText(field, value.toString());
    switch (field.type) {
    case FieldType::String:
    case FieldType::Memo:
        return convertText(field, value.typeId() == QMetaType::Bool
                                      ? (value.toBool() ? QStringLiteral("True") : QStringLiteral("False"))
                                      : value.toString());
    case FieldType::Float: {
        bool ok = false;
        const double number = value.toDouble(&ok);
        if (!ok)
            throw EngineError(
                QStringLiteral("'%1' is not a valid floating point value").arg(value.toString()),
                EngineError::Kind::Conversion);
        return number;
    }
    case FieldType::Boolean:
        return value.toBool();
    case FieldType::Integer: {
        bool ok = false;
        const qlonglong number = value.toLongLong(&ok);
        if (!ok)
            throw EngineError(QStringLiteral("'%1' is not a valid integer value").arg(value.toString()),
                              EngineError::Kind::Conversion);
        return number;
    }
    }
    return QVariant();
}

QString Table::Impl::columnExpr(int i) const {
    // Read whole, by length: SQLite's text functions end a text at a NUL. A file from elsewhere is
    // read with a bound on any one value (sql::kMaxForeignValueBytes), and cut in fromStorage.
    return sql::quoted(def.fields[i].name);
}

QString Table::Impl::columnList() const {
    QStringList columns;
    for (int i = 0; i < def.fields.size(); ++i)
        columns << columnExpr(i);
    return columns.join(u',');
}

QVariant Table::Impl::fromStorage(const FieldDef& field, const QVariant& stored) const {
    if (stored.isNull())
        return QVariant();
    if (foreign) {
        // A friend's copy may hold anything in any field: only values of the field's type are read,
        // and texts only as long as the field takes.
        if (field.type == FieldType::Memo && stored.typeId() == QMetaType::QString &&
            stored.toString().size() > sql::kMaxForeignMemo)
            throw EngineError(QStringLiteral("Table is damaged: %1 (memo %2 is longer than %3 characters)")
                                  .arg(path, field.name)
                                  .arg(sql::kMaxForeignMemo));
        if (const QString why = stored::problem(field, stored); !why.isEmpty())
            throw EngineError(why, EngineError::Kind::Conversion);
        if (field.type == FieldType::String && field.size > 0)
            return cutToSize(stored.toString(), field.size);
    }
    switch (field.type) {
    case FieldType::Boolean:
        return stored.toLongLong() != 0;
    case FieldType::Float:
        return stored.toDouble();
    case FieldType::Integer:
        return stored.toLongLong();
    case FieldType::String:
    case FieldType::Memo:
        return stored.toString();
    }
    return stored;
}

QVariantList Table::Impl::recordFromStorage(const QVariantList& columns, int count, qint64 number) const {
    QVariantList record;
    record.reserve(count);
    try {
        for (int i = 0; i < count; ++i)
            record << fromStorage(def.fields[i], columns[i]);
    } catch (const EngineError& e) {
        if (e.kind() != EngineError::Kind::Conversion)
            throw;
        const QString name = stored::recordName(def.fields[0], columns.value(0), number);
        throw EngineError(QStringLiteral("Cannot read %1: %2: %3").arg(path, name, e.message()),
                          EngineError::Kind::Conversion);
    }
    return record;
}

void Table::Impl::writeField(int index, const QVariant& converted) {
    if (state != TableState::Insert && state != TableState::Edit)
        throw EngineError(QStringLiteral("Table is not in edit or insert mode: %1").arg(describe()));
    pending[index] = converted;
    modified = true;
    emit q->fieldChanged(def.fields[index].name);
}

QVariant Table::value(const QString& field) const {
    if (!d->active)
        throw EngineError(QStringLiteral("Table is not open: %1").arg(d->describe()));
    const int index = d->fieldIndexOrThrow(field);
    if (d->probing)
        return d->probedValue(index);
    if (d->state == TableState::Insert || d->state == TableState::Edit)
        return d->pending.value(index);
    return d->current.value(index);
}

QVariant Table::valueAt(int position, const QString& field) const {
    d->requireActive();
    const int index = d->fieldIndexOrThrow(field);
    // The record being edited reads as it will be stored; a new record is no position of the view
    // until it is posted, so the record it stands before still reads as stored.
    if (position == d->pos && d->state == TableState::Edit)
        return d->pending.value(index);
    if (position < 0 || position >= d->recordCount())
        return QVariant();
    return d->rowValues(position).value(index);
}

void Table::setFieldText(const QString& field, const QString& text) {
    d->requireActive();
    const int index = d->fieldIndexOrThrow(field);
    d->writeField(index, d->convertText(d->def.fields[index], text));
}

void Table::setValue(const QString& field, const QVariant& value) {
    d->requireActive();
    const int index = d->fieldIndexOrThrow(field);
    d->writeField(index, d->convertValue(d->def.fields[index], value));
}

} // namespace db
