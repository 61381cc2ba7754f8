#pragma once
// The help of the exchange window: both languages side by side, shown modally.

#include "app/HelpWindow.h"

class TSCAMBIOHELP : public HelpWindow {
    Q_OBJECT
public:
    explicit TSCAMBIOHELP(QWidget* parent = nullptr);
};

extern TSCAMBIOHELP* SCAMBIOHELP;
