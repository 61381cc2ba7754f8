// Cutting texts to a field's size at whole characters.

#include "platform/db/FieldText.h"

#include <QTextBoundaryFinder>

namespace db {

QString cutToSize(const QString& text, int size) {
    // No more UTF-16 units than the size means no more code points either.
    if (size <= 0 || text.size() <= size)
        return text;
    qsizetype end = 0;
    for (int counted = 0; counted < size && end < text.size(); ++counted) {
        const bool pair =
            text.at(end).isHighSurrogate() && end + 1 < text.size() && text.at(end + 1).isLowSurrogate();
        end += pair ? 2 : 1;
    }
    if (end >= text.size())
        return text;
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, text);
    characters.setPosition(end);
    if (!characters.isAtBoundary()) {
        const qsizetype start = characters.toPreviousBoundary();
        end = start < 0 ? 0 : start;
    }
    return text.left(end);
}

QString cutToLength(const QString& text, qsizetype units) {
    if (text.size() <= units)
        return text;
    const qsizetype end = units > 0 && text.at(units - 1).isHighSurrogate() ? units - 1 : units;
    return text.left(end);
}

QVariant keyValue(const FieldDef& field, const QVariant& value) {
    if (isText(field.type) && value.isNull())
        return QStringLiteral("");
    return value;
}

} // namespace db
