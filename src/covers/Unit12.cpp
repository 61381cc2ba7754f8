#include "covers/Unit12.h"

#include <QLabel>

#include "app/Unit1.h"
#include "app/WindowLook.h"

TPRINTSTUDIO* PRINTSTUDIO = nullptr;

TPRINTSTUDIO::TPRINTSTUDIO(QWidget* parent) : TForm(parent) {
    setObjectName(QStringLiteral("PRINTSTUDIO"));
    setClientSize(692, 473);
    look::setProductCaption(this);
    Image1 = look::addBackground(this, 5);
    Label1 = look::addLabel(this, QStringLiteral("Label1"), QStringLiteral("PRINT STUDIO"), {0, 200, 692, 40},
                            QColor(0xff, 0x2e, 0x88), 28, Qt::AlignCenter);
}

void TPRINTSTUDIO::FormClose() {
    Hide();
    if (MAIN)
        MAIN->Show();
}
