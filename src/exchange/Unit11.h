#pragma once
// The wanted-list report: never shown; it carries the report the exchange window previews. A4
// portrait, 10 mm margins; the title band with the logo and the maker's texts on page 1, the column
// heading on every page, one row per title of the exchange table in key order, the page number at
// the foot. Page 1 holds 37 titles, every further page 40.

#include "platform/report/Report.h"
#include "platform/widgets/TForm.h"

class TPRINTLIST : public TForm {
    Q_OBJECT
public:
    explicit TPRINTLIST(QWidget* parent = nullptr);

    report::Report* QuickRep1;
    report::Band* TitleBand1;
    report::Band* ColumnHeaderBand1;
    report::Band* DetailBand1;
    report::Band* PageFooterBand1;
    report::ImageFrame* QRImage1; // the logo
    report::Label* QRLabel1;      // the maker's notice
    report::Label* QRLabel2;      // the maker's web address
    report::Label* QRLabel3;      // the column heading, "TITLES I NEED" or "TITOLI MANCANTI"
    report::DataText* QRDBText1;  // the title
    report::PageNumber* QRSysData1;

    // The logo drawn for the title band: 1562 x 406 pixels.
    static QImage logo();
};

extern TPRINTLIST* PRINTLIST;
