#pragma once
// How kovalt-inspect prints the texts of one film: "name: value" lines or one JSON object.

#include <QByteArray>

struct AviTexts;

namespace inspect {

QByteArray asLines(const AviTexts& shown);
QByteArray asJson(const AviTexts& shown);

} // namespace inspect
