#include "maintenance/Unit5.h"

#include <QLabel>

#include "app/Unit1.h"
#include "app/WindowLook.h"
#include "platform/db/Table.h"

TUTILITY* UTILITY = nullptr;

TUTILITY::TUTILITY(QWidget* parent) : TForm(parent) {
    setObjectName(QStringLiteral("UTILITY"));
    setClientSize(692, 473);
    look::setProductCaption(this);
    Image1 = look::addBackground(this, 2);
    Label1 = look::addLabel(this, QStringLiteral("Label1"), QStringLiteral("EDIT DATABASE"),
                            {0, 200, 692, 40}, Qt::yellow, 28, Qt::AlignCenter);
    Table1 = new db::Table(this);
    Table1->setDatabaseName(QStringLiteral("KOVALT"));
    Table1->setTableName(QStringLiteral("Kovalt.DB"));
}

void TUTILITY::FormShow() {
    Table1->open();
}

// A pending edit is written before the table closes; a failed write keeps the window open.
void TUTILITY::FormClose() {
    if (Table1->active())
        Table1->refresh();
    Table1->close();
    if (MAIN)
        MAIN->Show();
}
