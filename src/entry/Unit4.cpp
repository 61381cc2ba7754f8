#include "entry/Unit4.h"

TINSERISCO* INSERISCO = nullptr;

TINSERISCO::TINSERISCO(QWidget* parent) : TForm(parent) {
    setClientSize(692, 473);
}
