#pragma once
// The erase confirmation: a small modal dialog over the record editor that asks twice before the
// whole catalogue is emptied.

#include "platform/widgets/TForm.h"

class QLabel;

class TAZZERA : public TForm {
    Q_OBJECT
public:
    explicit TAZZERA(QWidget* parent = nullptr);

    QLabel* Image1;
    QLabel* Label1;
};

extern TAZZERA* AZZERA;
