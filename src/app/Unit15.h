#pragma once
// The help of the title entry window: both languages side by side, shown modally.

#include "app/HelpWindow.h"

class TINSERTRECHELP : public HelpWindow {
    Q_OBJECT
public:
    explicit TINSERTRECHELP(QWidget* parent = nullptr);
};

extern TINSERTRECHELP* INSERTRECHELP;
