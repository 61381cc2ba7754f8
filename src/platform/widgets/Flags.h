#pragma once
// The two flags of the language pairs and the help windows, drawn in code (25 x 15 by default).

#include <QPixmap>
#include <QSize>

namespace flags {

QPixmap unitedKingdom(QSize size = QSize(25, 15));
QPixmap italy(QSize size = QSize(25, 15));

} // namespace flags
