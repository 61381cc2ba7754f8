#include "entry/Unit3.h"

TINSERTREC* INSERTREC = nullptr;

TINSERTREC::TINSERTREC(QWidget* parent) : TForm(parent) {
    setClientSize(692, 473);
}
