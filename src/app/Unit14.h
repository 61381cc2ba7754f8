#pragma once
// The help of the browse window: both languages side by side, shown modally.

#include "app/HelpWindow.h"

class TGUARDAHELP : public HelpWindow {
    Q_OBJECT
public:
    explicit TGUARDAHELP(QWidget* parent = nullptr);
};

extern TGUARDAHELP* GUARDAHELP;
