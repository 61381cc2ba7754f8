#pragma once
// The cover sheet report layout: never shown; it carries the report the print studio previews.

#include "platform/widgets/TForm.h"

class TSTAMPA : public TForm {
    Q_OBJECT
public:
    explicit TSTAMPA(QWidget* parent = nullptr);
};

extern TSTAMPA* STAMPA;
