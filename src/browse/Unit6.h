#pragma once
// The browse window: the catalogue read-only, with filters, quick search and the cover.

#include "platform/widgets/TForm.h"

class TGUARDA : public TForm {
    Q_OBJECT
public:
    explicit TGUARDA(QWidget* parent = nullptr);
};

extern TGUARDA* GUARDA;
