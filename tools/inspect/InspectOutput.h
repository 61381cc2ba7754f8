#pragma once
// How kovalt-inspect prints the texts of one film: "name: value" lines or one JSON object. With
// --each a result starts with the file it comes from ("file"), so results and files stay paired.

#include <QByteArray>
#include <QString>

struct AviTexts;

namespace inspect {

QByteArray asLines(const AviTexts& shown, const QString& file = QString());
QByteArray asJson(const AviTexts& shown, const QString& file = QString());

} // namespace inspect
