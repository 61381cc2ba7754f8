#pragma once
// The wanted-list report layout: never shown; it carries the report the exchange window previews.

#include "platform/widgets/TForm.h"

class TPRINTLIST : public TForm {
    Q_OBJECT
public:
    explicit TPRINTLIST(QWidget* parent = nullptr);
};

extern TPRINTLIST* PRINTLIST;
