#pragma once
// The title entry window: a film's AVI file is inspected and its record prepared here.

#include "platform/widgets/TForm.h"

class TINSERTREC : public TForm {
    Q_OBJECT
public:
    explicit TINSERTREC(QWidget* parent = nullptr);
};

extern TINSERTREC* INSERTREC;
