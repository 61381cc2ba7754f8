#include "exchange/Unit9.h"

#include <QLabel>

#include "app/Unit1.h"
#include "app/WindowLook.h"
#include "platform/db/Table.h"

TSCAMBIO* SCAMBIO = nullptr;

TSCAMBIO::TSCAMBIO(QWidget* parent) : TForm(parent) {
    setObjectName(QStringLiteral("SCAMBIO"));
    setClientSize(692, 473);
    look::setProductCaption(this);
    Image1 = look::addBackground(this, 1);
    Label1 = look::addLabel(this, QStringLiteral("Label1"), QStringLiteral("KOVALT eXCHANGE"),
                            {0, 200, 692, 40}, Qt::cyan, 28, Qt::AlignCenter);
    Table1 = new db::Table(this);
    Table1->setDatabaseName(QStringLiteral("KOVALT"));
    Table1->setTableName(QStringLiteral("Kovalt.DB"));
    Table3 = new db::Table(this);
    Table3->setDatabaseName(QStringLiteral("KOVALT"));
    Table3->setTableName(QStringLiteral("Exchange.DB"));
}

// The window hides the menu itself, whoever shows it.
void TSCAMBIO::FormShow() {
    Table1->open();
    Table3->open();
    if (MAIN)
        MAIN->Hide();
}

void TSCAMBIO::FormClose() {
    Table1->close();
    Table3->close();
    if (MAIN)
        MAIN->Show();
}
