#pragma once
// The exchange window's small button pictures, drawn in code: a floppy disk (load and erase) and a
// printer (print the list), each with a normal and a pressed face.

#include <QPixmap>

namespace exchangeart {

QPixmap floppyIcon(bool pressed);  // 30 x 30
QPixmap printerIcon(bool pressed); // 30 x 30

} // namespace exchangeart
