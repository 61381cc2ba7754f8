#pragma once
// The record editor and database maintenance: every field of the catalogue's records, the three pick
// lists, backup and restore on the floppy, and erasing the catalogue.

#include "platform/widgets/TForm.h"

class QLabel;
namespace db {
class Table;
}

class TUTILITY : public TForm {
    Q_OBJECT
public:
    explicit TUTILITY(QWidget* parent = nullptr);

    QLabel* Image1;
    QLabel* Label1;
    db::Table* Table1; // the catalogue, open while the window is shown

protected:
    void FormShow() override;
    void FormClose() override;
};

extern TUTILITY* UTILITY;
