#pragma once
// The cover sheet report: never shown; it carries the report the print studio previews. One A4
// page: the two texts at the top, up to two CD inserts at their physical size (a front insert or a
// back inlay in each half), the web address at the foot. The frames start empty.

#include "platform/report/Report.h"
#include "platform/widgets/TForm.h"

class TSTAMPA : public TForm {
    Q_OBJECT
public:
    explicit TSTAMPA(QWidget* parent = nullptr);

    report::Report* QuickRep1;
    report::Band* TitleBand1;
    report::Band* DetailBand1;
    report::Band* PageFooterBand1;
    report::Label* QRLabel1; // "Printed by Kovalt"
    report::Label* QRLabel2; // the maker's notice
    report::Label* QRLabel3; // the maker's web address
    report::ImageFrame* front1; // upper front insert, 120.12 mm square
    report::ImageFrame* back1;  // upper back inlay, 151.08 x 116.95 mm
    report::ImageFrame* front2; // lower front insert
    report::ImageFrame* back2;  // lower back inlay
};

extern TSTAMPA* STAMPA;
