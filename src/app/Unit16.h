#pragma once
// The help of the print studio: both languages side by side, shown modally.

#include "app/HelpWindow.h"

class TPRINTSTUDIOHELP : public HelpWindow {
    Q_OBJECT
public:
    explicit TPRINTSTUDIOHELP(QWidget* parent = nullptr);
};

extern TPRINTSTUDIOHELP* PRINTSTUDIOHELP;
