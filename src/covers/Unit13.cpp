#include "covers/Unit13.h"

TSTAMPA* STAMPA = nullptr;

TSTAMPA::TSTAMPA(QWidget* parent) : TForm(parent) {
    setObjectName(QStringLiteral("STAMPA"));
    setCaption(QStringLiteral("STAMPA"));
    setClientSize(794, 1123); // an A4 page at screen resolution, as the report is laid out
}
