#include "browse/Unit6.h"

TGUARDA* GUARDA = nullptr;

TGUARDA::TGUARDA(QWidget* parent) : TForm(parent) {
    setClientSize(692, 473);
}
