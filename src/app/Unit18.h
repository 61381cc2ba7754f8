#pragma once
// The help of the record editor: both languages side by side, shown modally.

#include "app/HelpWindow.h"

class TUTILITYHELP : public HelpWindow {
    Q_OBJECT
public:
    explicit TUTILITYHELP(QWidget* parent = nullptr);
};

extern TUTILITYHELP* UTILITYHELP;
