#include "exchange/Unit11.h"

TPRINTLIST* PRINTLIST = nullptr;

TPRINTLIST::TPRINTLIST(QWidget* parent) : TForm(parent) {
    setObjectName(QStringLiteral("PRINTLIST"));
    setCaption(QStringLiteral("PRINTLIST"));
    setClientSize(794, 1123); // an A4 page at screen resolution, as the report is laid out
}
