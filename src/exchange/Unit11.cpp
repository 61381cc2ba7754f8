/*
 * Builds the printed list of missing titles as a form that carries one report: the constructor
 * makes the bands and puts the logo, texts, title field and page number in them. No data is
 * attached at that point; a handler run just before each layout binds the report to the exchange
 * window's Table3 and names the print job. The exchange window sets the caption of QRLabel3 first
 * and then asks for the preview, and that caption is also what tells the handler which language to
 * use.
 */
#include "exchange/Unit11.h"

#include <QPainter>
#include <QPainterPath>

#include "app/Product.h"
#include "exchange/Unit9.h"
#include "platform/db/Table.h"

TPRINTLIST* PRINTLIST = nullptr;

namespace {

report::Font verdanaBold(double points) {
    return report::Font{QStringLiteral("Verdana"), points, true, Qt::black};
}

// The colour Windows gives the borders of active windows, which the heading takes as its background.
const QColor activeBorder(180, 180, 180);

} // namespace

TPRINTLIST::TPRINTLIST(QWidget* parent) : TForm(parent) {
    setObjectName(QStringLiteral("PRINTLIST"));
    setCaption(QStringLiteral("PRINTLIST"));
    // 210 x 297 mm at 96 dots per inch: 210 / 25.4 x 96 is 793.7 and 297 / 25.4 x 96 is 1122.5.
    setClientSize(794, 1123); // an A4 page at screen resolution, as the report is laid out

    using namespace report;
    QuickRep1 = new Report(this, QStringLiteral("QuickRep1"));
    QuickRep1->setPaperSize(QSizeF(210, 297));
    QuickRep1->setMargins(Margins{10, 10, 10, 10});

    // The heights decide how many titles a page holds. Within the margins 277 mm remain; less
    // title, heading and footer that is 240.23 mm on page 1, or 37 rows of 6.35. Without the title
    // band it is 260.07 mm, or 40 rows.
    TitleBand1 = new Band(QuickRep1, QStringLiteral("TitleBand1"), BandKind::Title, 19.84);
    ColumnHeaderBand1 = new Band(QuickRep1, QStringLiteral("ColumnHeaderBand1"), BandKind::ColumnHeader, 10.58);
    DetailBand1 = new Band(QuickRep1, QStringLiteral("DetailBand1"), BandKind::Detail, 6.35);
    PageFooterBand1 = new Band(QuickRep1, QStringLiteral("PageFooterBand1"), BandKind::PageFooter, 6.35);

    QRImage1 = new ImageFrame(TitleBand1, QStringLiteral("QRImage1"), QRectF(61.38, 2.12, 66.15, 17.20));
    // The frame has the logo's own proportions, 66.15 / 17.20 and 1562 / 406 both being about
    // 3.85, so stretching does not distort it. Change one and the other must follow.
    QRImage1->setStretch(true);
    QRImage1->setPicture(logo());

    const auto text = [](Control* control, const Font& font, const QColor& background) {
        control->setFont(font);
        control->setAlignment(Align::Left);
        control->setBackground(background);
        control->setAutoSize(true);
    };
    QRLabel1 = new Label(TitleBand1, QStringLiteral("QRLabel1"), QRectF(2.12, 2.12, 38.10, 4.50));
    text(QRLabel1, verdanaBold(10), Qt::white);
    QRLabel1->setCaption(product::makerNotice);
    QRLabel2 = new Label(TitleBand1, QStringLiteral("QRLabel2"), QRectF(146.05, 2.12, 42.07, 4.50));
    text(QRLabel2, verdanaBold(10), Qt::white);
    QRLabel2->setCaption(product::makerUrlText);

    QRLabel3 = new Label(ColumnHeaderBand1, QStringLiteral("QRLabel3"), QRectF(2.12, 2.12, 34.66, 5.03));
    text(QRLabel3, verdanaBold(12), activeBorder);
    QRLabel3->setCaption(QStringLiteral("TITLES I NEED"));

    QRDBText1 = new DataText(DetailBand1, QStringLiteral("QRDBText1"), QRectF(2.12, 0.79, 8.47, 4.50),
                             QStringLiteral("Title"));
    text(QRDBText1, verdanaBold(10), Qt::white);

    QRSysData1 = new PageNumber(PageFooterBand1, QStringLiteral("QRSysData1"), QRectF(0, 0.79, 16.40, 4.50));
    QRSysData1->setFont(verdanaBold(10));
    QRSysData1->setAlignment(Align::Centre);
    QRSysData1->setBackground(Qt::white);
    QRSysData1->setCentredInBand(true);

    // The report walks the exchange window's exchange table; bound when it runs, since the windows
    // may be made in any order.
    connect(QuickRep1, &Report::aboutToLayOut, this, [this] {
        // Bound once: later layouts find the data set in place and keep it.
        if (SCAMBIO && !QuickRep1->records())
            QuickRep1->setDataSet(SCAMBIO->Table3);
        // Print jobs and PDFs are named in the heading's language.
        QuickRep1->setTitle(QRLabel3->caption() == QLatin1String("TITOLI MANCANTI")
                                ? QStringLiteral("Lista dei titoli mancanti")
                                : QStringLiteral("Wanted list"));
    });
}

QImage TPRINTLIST::logo() {
    QImage image(1562, 406, QImage::Format_RGB32);
    // A new QImage holds undefined pixels, so the ground has to be filled before drawing.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // A film strip: a dark band with sprocket holes along both edges, the name across it.
    const QRectF strip(20, 40, 1522, 326);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(30, 30, 30));
    painter.drawRoundedRect(strip, 24, 24);
    painter.setBrush(Qt::white);
    // Nineteen holes in each row, at x = 60 to 1500; the last ends at 1540, just inside the
    // strip's edge at 1542. The rows and the yellow plate between them are spaced 18 pixels apart.
    for (int x = 60; x < 1520; x += 80) {
        painter.drawRoundedRect(QRectF(x, 58, 40, 34), 6, 6);
        painter.drawRoundedRect(QRectF(x, 314, 40, 34), 6, 6);
    }
    painter.setBrush(QColor(230, 200, 40));
    painter.drawRect(QRectF(40, 110, 1482, 186));
    QFont font(QStringLiteral("Verdana"));
    font.setFamilies({QStringLiteral("Verdana"), QStringLiteral("DejaVu Sans")});
    font.setBold(true);
    // In pixels, not points, so the name fills the same part of the image whatever the screen's
    // resolution.
    font.setPixelSize(150);
    painter.setFont(font);
    painter.setPen(QColor(30, 30, 30));
    painter.drawText(QRectF(40, 110, 1482, 186), Qt::AlignCenter, QStringLiteral("KOVALT"));
    return image;
}
