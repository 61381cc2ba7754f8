#pragma once
// The two flags of the language pairs and the help windows, drawn in code (25 x 15 by default).

#include <QPixmap>
#include <QSize>
#include <QString>

namespace flags {

QPixmap unitedKingdom(QSize size = QSize(25, 15));
QPixmap italy(QSize size = QSize(25, 15));
// What each flag shows, for screen readers.
inline QString unitedKingdomName() {
    return QStringLiteral("United Kingdom flag");
}
inline QString italyName() {
    return QStringLiteral("Italian flag");
}

} // namespace flags
