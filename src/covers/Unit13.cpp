/*
 * Lays out an A4 page as a report of three bands: captions at the head and foot, and four picture
 * frames between them. Front and back frames overlap within each half of the page, so a print may
 * fill only one per half. The print studio's Button2Click fills or clears them and then previews
 * QuickRep1.
 */
#include "covers/Unit13.h"

#include "app/Product.h"

// Not set by the constructor; Button2Click uses it without a null test, so it must be assigned
// before the first print.
TSTAMPA* STAMPA = nullptr;

TSTAMPA::TSTAMPA(QWidget* parent) : TForm(parent) {
    setObjectName(QStringLiteral("STAMPA"));
    setCaption(QStringLiteral("STAMPA"));
    setClientSize(794, 1123); // an A4 page at screen resolution, as the report is laid out

    using namespace report;
    QuickRep1 = new Report(this, QStringLiteral("QuickRep1"));
    QuickRep1->setPaperSize(QSizeF(210, 297));
    QuickRep1->setMargins(Margins{10, 10, 10, 10});
    QuickRep1->setTitle(QStringLiteral("Cover sheet")); // the print studio speaks English only

    // The three heights add up to 275.96, just within the 277 that the 10 mm margins leave of 297.
    TitleBand1 = new Band(QuickRep1, QStringLiteral("TitleBand1"), BandKind::Title, 9.26);
    DetailBand1 = new Band(QuickRep1, QStringLiteral("DetailBand1"), BandKind::Detail, 262.47);
    PageFooterBand1 = new Band(QuickRep1, QStringLiteral("PageFooterBand1"), BandKind::PageFooter, 4.23);

    const auto centredText = [](Band* band, const QString& name, const QRectF& mm, const QString& text) {
        auto* label = new Label(band, name, mm);
        label->setFont(Font{QStringLiteral("Verdana"), 10, true, Qt::black});
        label->setBackground(Qt::white);
        label->setAutoSize(true);
        label->setCentredInBand(true);
        label->setCaption(text);
        return label;
    };
    QRLabel1 = centredText(TitleBand1, QStringLiteral("QRLabel1"), QRectF(0, 0.53, 35.45, 4.50),
                           QStringLiteral("Printed by Kovalt"));
    QRLabel2 = centredText(TitleBand1, QStringLiteral("QRLabel2"), QRectF(0, 4.23, 38.10, 4.50),
                           product::makerNotice);

    const auto frame = [this](const QString& name, const QRectF& mm) {
        auto* image = new ImageFrame(DetailBand1, name, mm);
        image->setStretch(true);
        image->setCentre(true);
        return image;
    };
    front1 = frame(QStringLiteral("front1"), QRectF(35.98, 4.23, 120.12, 120.12));
    back1 = frame(QStringLiteral("back1"), QRectF(19.05, 8.47, 151.08, 116.95));
    // The lower frames are the upper ones moved down by 127 mm (4.23 to 131.23, 8.47 to 135.47).
    // The upper pair ends at 125.42 at the lowest, so the halves never meet.
    front2 = frame(QStringLiteral("front2"), QRectF(35.98, 131.23, 120.12, 120.12));
    back2 = frame(QStringLiteral("back2"), QRectF(19.05, 135.47, 151.08, 116.95));

    QRLabel3 = centredText(PageFooterBand1, QStringLiteral("QRLabel3"), QRectF(0, 0, 42.07, 4.50),
                           product::makerUrlText);
}
