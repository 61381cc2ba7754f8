#pragma once
// The print studio's pictures, drawn in code: the banner's frames and the placeholder that asks the
// user to load a cover.

#include <QImage>
#include <QList>
#include <QPixmap>

namespace studioart {

QList<QPixmap> banner(QSize size); // the window's name with a light sweeping across it, frame 0 still
QImage placeholder();              // 330 x 265: "Load a cover" on a dark card

} // namespace studioart
