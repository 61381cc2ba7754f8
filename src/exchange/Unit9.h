#pragma once
// The exchange window: a friend's floppy copy is loaded into the exchange table and the titles the
// user already owns are removed, leaving the wanted list.

#include "platform/widgets/TForm.h"

class QLabel;
namespace db {
class Table;
}

class TSCAMBIO : public TForm {
    Q_OBJECT
public:
    explicit TSCAMBIO(QWidget* parent = nullptr);

    QLabel* Image1;
    QLabel* Label1;
    db::Table* Table1; // the catalogue
    db::Table* Table3; // the exchange table

protected:
    void FormShow() override;
    void FormClose() override;
};

extern TSCAMBIO* SCAMBIO;
