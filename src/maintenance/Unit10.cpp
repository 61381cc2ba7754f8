#include "maintenance/Unit10.h"

#include <QLabel>

#include "app/WindowLook.h"

TAZZERA* AZZERA = nullptr;

TAZZERA::TAZZERA(QWidget* parent) : TForm(parent) {
    setObjectName(QStringLiteral("AZZERA"));
    setClientSize(232, 153);
    // A dialog: only the close box.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    look::setProductCaption(this);
    Image1 = look::addBackground(this, 5);
    Label1 = look::addLabel(this, QStringLiteral("Label1"), QStringLiteral("DANGER!"), {0, 50, 232, 40},
                            Qt::red, 26, Qt::AlignCenter);
}
