#pragma once
// The print studio: CD cover inserts from JPEG pictures, laid out on an A4 sheet and printed.

#include "platform/widgets/TForm.h"

class QLabel;

class TPRINTSTUDIO : public TForm {
    Q_OBJECT
public:
    explicit TPRINTSTUDIO(QWidget* parent = nullptr);

    QLabel* Image1;
    QLabel* Label1;

protected:
    void FormClose() override;
};

extern TPRINTSTUDIO* PRINTSTUDIO;
