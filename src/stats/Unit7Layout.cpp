// The statistics window's controls at their places, with their colours and fonts.

#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>

#include <algorithm>
#include <iterator>

#include "app/Artwork.h"
#include "app/Product.h"
#include "app/WindowLook.h"
#include "platform/widgets/DBGrid.h"
#include "platform/widgets/LanguageRadio.h"
#include "platform/widgets/LinkLabel.h"
#include "stats/Unit7.h"

namespace {

const QColor lime(0, 255, 0);
const QColor moneyGreen(0xc0, 0xdc, 0xc0);
// Label1, Label4 and Label25 all take their widths from this through countWidth(). The grids do
// not use it: CountGridFit measures the text of their largest count instead.
constexpr int kCountDigits = 8;

// Gives a grid its look and place only. It has no columns or data until buildData() adds them, and
// `window` owns it as its Qt parent.
DBGrid* grid(QWidget* window, const QString& name, const QString& accessible, QRect place) {
    auto* g = new DBGrid(window);
    g->setObjectName(name);
    g->setAccessibleName(accessible);
    g->setGeometry(place);
    // CountGridFit measures the counts in this font, and refits only when the viewport is resized
    // or the largest count changes. A font set later would not by itself refit the columns.
    g->setFont(look::verdana(11));
    g->setReadOnly(true);
    g->horizontalHeader()->hide(); // the labels above stand in for the title row
    g->setShowGrid(false);
    g->setFrameShape(QFrame::NoFrame);
    // This is a copy, so none of the colours below take effect until setPalette() hands it back.
    QPalette palette = g->palette();
    palette.setColor(QPalette::Base, moneyGreen);
    palette.setColor(QPalette::AlternateBase, moneyGreen);
    palette.setColor(QPalette::Text, Qt::red);
    palette.setColor(QPalette::Window, Qt::black);
    palette.setColor(QPalette::Button, Qt::black);
    // The selection stays visible when the grid has no focus.
    palette.setColor(QPalette::Inactive, QPalette::Highlight,
                     palette.color(QPalette::Active, QPalette::Highlight));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     palette.color(QPalette::Active, QPalette::HighlightedText));
    g->setPalette(palette);
    return g;
}

// The counts shown go up to 10,000,000 titles: eight of the widest digit of `font`, with a little
// room for the rounding of glyph advances.
int countWidth(const QFont& font) {
    // Digits may differ in width in a proportional font, so each is measured and the widest kept.
    // If the widest advances 11 pixels, eight of them take 88 and the result is 92.
    const QFontMetrics metrics(font);
    QChar widest = u'0';
    for (char16_t c = u'1'; c <= u'9'; ++c) {
        if (metrics.horizontalAdvance(QChar(c)) > metrics.horizontalAdvance(widest))
            widest = QChar(c);
    }
    return metrics.horizontalAdvance(QString(kCountDigits, widest)) + 4;
}

} // namespace

// The constructor calls this before buildData(), which uses DBGrid1 and DBGrid2 at once. The label
// pointers have no initial value, so each must be made here before anything reads it.
void TSTATISTICS::buildControls() {
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::black);
    palette.setColor(QPalette::WindowText, Qt::yellow);
    setPalette(palette);
    setAutoFillBackground(true);
    setFont(look::verdana(11));

    // Made before the other children because Qt stacks later siblings above earlier ones.
    Image1 = look::addBackground(this, 4);
    Image1->setAccessibleName(QStringLiteral("Background"));
    // Pictures say what they are: the banner its title, the others that they only decorate.
    Image2 = look::addPicture(this, QStringLiteral("Image2"),
                              artwork::titleBanner(QStringLiteral("Statistics"), {380, 100}),
                              {200, 8, 380, 100}, QStringLiteral("Statistics"));
    // `image` is the address of the window's own pointer, so the loop below can fill in the member
    // itself.
    struct Decoration {
        QLabel** image;
        const char* name;
        QPoint at;
    };
    const Decoration decorations[] = {{&Image3, "Image3", {600, 144}}, {&Image4, "Image4", {440, 104}},
                                      {&Image5, "Image5", {152, 80}},  {&Image6, "Image6", {576, 16}},
                                      {&Image7, "Image7", {32, 112}},  {&Image10, "Image10", {72, 8}}};
    // The row's index also selects the artwork, so reordering the rows changes which picture each
    // image gets. Image10 is the sixth row and asks for decoration 5.
    for (int i = 0; i < int(std::size(decorations)); ++i)
        *decorations[i].image =
            look::addPicture(this, QString::fromLatin1(decorations[i].name), artwork::decoration(i, {60, 60}),
                             QRect(decorations[i].at, QSize(60, 60)), QStringLiteral("Decoration"));

    RaylightURLLabel2 =
        new LinkLabel(QStringLiteral("More FREE Software HERE!"), product::makerUrl, lime, this);
    RaylightURLLabel2->setObjectName(QStringLiteral("RaylightURLLabel2"));
    RaylightURLLabel2->setGeometry(243, 8, 193, 16);
    RaylightURLLabel2->setFont(look::verdana(13));
    RaylightURLLabel2->setAlignment(Qt::AlignCenter);

    // Labels made with an empty text get their words from setCaptions() at the end. That call also
    // works out this label's place again from the same 264, 112, 163 and 25, so a move made only
    // here would be undone.
    Label2 = look::addLabel(this, QStringLiteral("Label2"), {}, {264, 112, 163, 25}, Qt::yellow, 21,
                            Qt::AlignCenter);
    // A QLabel does not paint its palette's Window colour by default; without this the red set
    // below would not show.
    Label2->setAutoFillBackground(true);
    QPalette red = Label2->palette();
    red.setColor(QPalette::Window, Qt::red);
    Label2->setPalette(red);
    // The total stays centred where it was designed (312..387) and widens both ways to hold eight
    // digits; it is made after the decorations, so a wide total is drawn over the picture beside it.
    Label1 = look::addLabel(this, QStringLiteral("Label1"), QStringLiteral("360"), {312, 136, 75, 42},
                            Qt::red, 35, Qt::AlignCenter);
    const int totalWidth = std::max(75, countWidth(Label1->font()));
    // For a total width of 95 the left edge is 312 + (75 - 95) / 2 = 302, so the label grows 10
    // pixels on each side. The division drops the fraction, so an odd excess puts its extra pixel
    // on the right.
    Label1->setGeometry(312 + (75 - totalWidth) / 2, 136, totalWidth, 42);

    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    Label3 = look::addLabel(this, QStringLiteral("Label3"), {}, {24, 176, 128, 16}, Qt::red, 13);
    // The seen and to-see numbers keep their right edge by the percentages and widen leftwards, into
    // the room the captions leave, to hold eight digits.
    Label4 = look::addLabel(this, QStringLiteral("Label4"), QStringLiteral("9999"), {155, 176, 36, 16},
                            Qt::yellow, 13, right);
    const int numberWidth = std::max(36, countWidth(Label4->font()));
    // 191 is the designed right edge, 155 + 36. A width of 80 starts the label at 111 and still
    // ends it one pixel short of the percentage at 192.
    Label4->setGeometry(191 - numberWidth, 176, numberWidth, 16);
    Label13 = look::addLabel(this, QStringLiteral("Label13"), QStringLiteral("(100%)"), {192, 176, 58, 16},
                             Qt::red, 13);
    Label24 = look::addLabel(this, QStringLiteral("Label24"), {}, {24, 192, 128, 16}, Qt::red, 13);
    // Uses the width measured for Label4, which holds as long as both labels keep the same font
    // size.
    Label25 = look::addLabel(this, QStringLiteral("Label25"), QStringLiteral("9999"),
                             {191 - numberWidth, 192, numberWidth, 16}, Qt::yellow, 13, right);
    Label26 = look::addLabel(this, QStringLiteral("Label26"), QStringLiteral("(100%)"), {192, 192, 58, 16},
                             Qt::red, 13);

    // Caption, value beside it, title on the line below: one block per extreme.
    struct Extreme {
        QLabel** caption;
        const char* captionName;
        int captionTop;
        QLabel** value;
        const char* valueName;
        const char* placeholder;
        QLabel** title;
        const char* titleName;
        int titleTop;
    };
    // Label numbers do not follow one pattern: the first row has its value in Label10 and its
    // title in Label9, the second its value in Label11 and its title in Label12. FormShow() fills
    // them by member name, so a swapped pair would show a title in the place of a value.
    const Extreme extremes[] = {
        {&Label5, "Label5", 222, &Label10, "Label10", "Time", &Label9, "Label9", 240},
        {&Label6, "Label6", 264, &Label11, "Label11", "Time", &Label12, "Label12", 280},
        {&Label7, "Label7", 304, &Label14, "Label14", "Size", &Label15, "Label15", 320},
        {&Label8, "Label8", 342, &Label16, "Label16", "Size", &Label17, "Label17", 360},
        {&Label18, "Label18", 384, &Label20, "Label20", "Res", &Label21, "Label21", 400},
        {&Label19, "Label19", 422, &Label22, "Label22", "Res", &Label23, "Label23", 440},
    };
    for (const Extreme& e : extremes) {
        *e.caption = look::addLabel(this, QString::fromLatin1(e.captionName), {}, {24, e.captionTop, 130, 16},
                                    Qt::yellow, 13);
        *e.value = look::addLabel(this, QString::fromLatin1(e.valueName), QString::fromLatin1(e.placeholder),
                                  {155, e.captionTop, 210, 16}, Qt::yellow, 13);
        *e.title = look::addLabel(this, QString::fromLatin1(e.titleName), QStringLiteral("Title"),
                                  {24, e.titleTop, 345, 17}, lime, 13);
    }

    Label27 = look::addLabel(this, QStringLiteral("Label27"), {}, {392, 176, 200, 16}, Qt::yellow, 13);
    Label28 =
        look::addLabel(this, QStringLiteral("Label28"), QStringLiteral("GB"), {392, 192, 280, 16}, lime, 13);
    // These four labels are the grids' column headings. At the designed widths the count column
    // starts at 392 + 215 = 607, beside the heading at 608; the headings stay put when
    // CountGridFit narrows the name column.
    Label29 = look::addLabel(this, QStringLiteral("Label29"), {}, {392, 224, 120, 13}, Qt::yellow, 11);
    Label30 = look::addLabel(this, QStringLiteral("Label30"), {}, {608, 224, 60, 13}, Qt::yellow, 11);
    Label31 = look::addLabel(this, QStringLiteral("Label31"), {}, {392, 360, 120, 13}, Qt::yellow, 11);
    Label32 = look::addLabel(this, QStringLiteral("Label32"), {}, {608, 360, 60, 13}, Qt::yellow, 11);

    // The width of 273 is exactly the designed columns of this grid, 215 + 58. Changing it means
    // changing the widths in buildData() too.
    DBGrid1 = grid(this, QStringLiteral("DBGrid1"), QStringLiteral("Titles per kind"), {392, 240, 273, 85});
    DBGrid2 = grid(this, QStringLiteral("DBGrid2"), QStringLiteral("Titles per actor"), {392, 376, 273, 85});

    Radio2 = new LanguageRadio(Language::English, {424, 336}, this);
    Radio2->setObjectName(QStringLiteral("Radio2"));
    Radio1 = new LanguageRadio(Language::Italian, {544, 336}, this);
    Radio1->setObjectName(QStringLiteral("Radio1"));
    // The constructor connects the radios only after this function returns, so checking one here
    // cannot reach Radio2Click(), which plays Sound2 before that object would exist.
    Radio2->setChecked(true);
    // Has to stay last: it writes through every label listed in kCaptions without checking the
    // pointers. English matches the radio checked above.
    setCaptions(true);
}
