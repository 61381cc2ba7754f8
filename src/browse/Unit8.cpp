#include "browse/Unit8.h"

TPREVIEW* PREVIEW = nullptr;

TPREVIEW::TPREVIEW(QWidget* parent) : TForm(parent) {
    setClientSize(692, 473);
}
