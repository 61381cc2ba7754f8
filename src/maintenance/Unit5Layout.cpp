// The record editor's controls at their places: grid and navigator on top, the field boxes under
// their captions, the plot and the three lists down the right side.
#include "maintenance/Unit5.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "app/Artwork.h"
#include "app/WindowLook.h"
#include "browse/CoverLoader.h"
#include "browse/CoverPicture.h"
#include "platform/db/DataSource.h"
#include "platform/widgets/DBCheckBox.h"
#include "platform/widgets/DBEdit.h"
#include "platform/widgets/DBGrid.h"
#include "platform/widgets/DBNavigator.h"
#include "platform/widgets/ImageButton.h"
#include "platform/widgets/LanguageRadio.h"
#include "store/CatalogueTables.h"

namespace {

// Yellow captions name the field boxes bound to the current record; lime ones name the four text
// boxes, which have "Save" buttons of their own. Pale green fills the grid's cells.
const QColor captionYellow(255, 255, 0);
const QColor captionLime(0, 255, 0);
const QColor paleGreen(192, 220, 192);

// Makes one of the four multi-line boxes on the right. None is given a data source, so unlike the
// field boxes they don't follow the record by themselves: handlers have to fill them and store
// their text. The scroll bar is shown at all times, so the wrapping width stays the same when the
// text outgrows the box.
QPlainTextEdit* textBox(QWidget* parent, const char* name, const QRect& place) {
    auto* box = new QPlainTextEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setGeometry(place);
    box->setFont(look::verdana(11, false));
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    return box;
}

} // namespace

// DataSource1 must exist before this runs, because the grid, the navigator, the check box and the
// field boxes are given the pointer here. The controls are children of the window, which deletes
// them. The order of creation matters: Qt stacks later siblings above earlier ones and moves the
// Tab key through them in that order.
void TUTILITY::buildControls() {
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    setAutoFillBackground(true);
    // The background comes first so that the controls made after it lie above it.
    Image1 = look::addBackground(this, 2);

    DBGrid1 = new DBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setGeometry(32, 8, 425, 129);
    DBGrid1->setFont(look::verdana(11, true));
    // The single column takes 391 of the grid's 425 pixels, which leaves 34 for the grid's own
    // parts, such as its frame and scroll bar.
    DBGrid1->addColumn(store::field::Title, QStringLiteral("Title"), 391);
    // Titles are edited right in the grid: no field box below is bound to the title.
    DBGrid1->setReadOnly(false);
    DBGrid1->setDataSource(DataSource1);
    // Works on a copy of the grid's palette, so the roles not set here, such as the selection
    // colours, keep their values. The header gets a style sheet instead, since a style may draw
    // header sections without using these roles.
    QPalette cells = DBGrid1->palette();
    cells.setColor(QPalette::Base, paleGreen);
    cells.setColor(QPalette::Text, Qt::black);
    DBGrid1->setPalette(cells);
    DBGrid1->horizontalHeader()->setStyleSheet(QStringLiteral(
        "QHeaderView::section { background: #008000; color: #ffff00; font: bold 11px Verdana; }"));
    DBGrid1->setAccessibleName(QStringLiteral("Titles"));
    // Installed after the grid's set-up, so the events that the setters above send don't pass
    // through eventFilter().
    DBGrid1->installEventFilter(this);

    DBNavigator1 = new DBNavigator(this);
    DBNavigator1->setObjectName(QStringLiteral("DBNavigator1"));
    DBNavigator1->setGeometry(32, 144, 210, 25);
    DBNavigator1->setVisibleButtons(DBNavigator::allButtons());
    DBNavigator1->setShowHints(true);
    DBNavigator1->setDataSource(DataSource1);
    DBNavigator1->setAccessibleName(QStringLiteral("Record navigator"));

    // The prompt is real text and not a placeholder: text() returns it until something replaces
    // it, so search code has to tell it from typed input. Given in the constructor, it raises no
    // change signal that a handler could hear.
    Edit1 = new QLineEdit(QStringLiteral("Fast Search..."), this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setGeometry(256, 144, 89, 21);
    Edit1->setFont(look::verdana(11, false));
    look::paint(Edit1, Qt::black, Qt::yellow);
    Edit1->setAccessibleName(QStringLiteral("Fast Search"));
    Edit1->installEventFilter(this);

    DBCheckBox1 = new DBCheckBox(QStringLiteral("Already Saw"), this);
    DBCheckBox1->setObjectName(QStringLiteral("DBCheckBox1"));
    DBCheckBox1->setGeometry(256, 168, 105, 17);
    DBCheckBox1->setFont(look::verdana(11, true));
    look::paint(DBCheckBox1, QColor(255, 128, 0));
    DBCheckBox1->setDataSource(DataSource1);
    DBCheckBox1->setDataField(store::field::Saw);

    Button5 =
        look::addButton(this, QStringLiteral("Button5"), QStringLiteral("Erase DB"), {384, 144, 75, 25});
    Button7 = look::addButton(this, QStringLiteral("Button7"), QStringLiteral("Save DB"), {384, 172, 75, 25});
    Button8 = look::addButton(this, QStringLiteral("Button8"), QStringLiteral("Load DB"), {384, 200, 75, 25});

    // The banner is drawn at the size of its place, 210 by 44, so it needs no scaling. Change both
    // sizes together.
    look::addPicture(this, {}, artwork::titleBanner(QStringLiteral("Edit Database"), QSize(210, 44)),
                     {32, 184, 210, 44});

    // Every field box shows and stores upper case, at most its field's width (set when the table opens).
    auto edit = [this](const char* name, const QRect& place, const QString& field, QLabel* above) {
        auto* e = new DBEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setGeometry(place);
        e->setFont(look::verdana(11, false));
        e->setCharCase(DBEdit::CharCase::Upper);
        e->setDataSource(DataSource1);
        e->setDataField(field);
        // Null only for the audio box, whose heading is a picture and can't be a buddy.
        if (above)
            above->setBuddy(e); // the caption is the box's accessible name, in either language
        return e;
    };
    // The field boxes stand in rows 40 pixels apart, each caption 17 above its box: captions at
    // 231, 271, 311 and 351, boxes at 248, 288, 328 and 368. A caption is made before its box
    // because edit() ties the two together.
    Label2 =
        look::addCaption(this, QStringLiteral("Label2"), QStringLiteral("Lenght"), {40, 231}, captionYellow);
    DBEdit4 = edit("DBEdit4", {40, 248, 121, 21}, store::field::Lenght, Label2);
    Label1 = look::addCaption(this, QStringLiteral("Label1"), QStringLiteral("File Size(Mb)"), {40, 271},
                              captionYellow);
    DBEdit1 = edit("DBEdit1", {40, 288, 121, 21}, store::field::Filesize, Label1);
    Label4 = look::addCaption(this, QStringLiteral("Label4"), QStringLiteral("Video Format"), {40, 311},
                              captionYellow);
    DBEdit10 = edit("DBEdit10", {40, 328, 121, 21}, store::field::Videoformat, Label4);
    Label3 = look::addCaption(this, QStringLiteral("Label3"), QStringLiteral("Video Codec"), {40, 351},
                              captionYellow);
    DBEdit13 = edit("DBEdit13", {40, 368, 121, 21}, store::field::Vcodec, Label3);
    look::addPicture(this, {}, artwork::titleBanner(QStringLiteral("Audio"), QSize(145, 44)),
                     {40, 400, 145, 44});
    DBEdit7 = edit("DBEdit7", {40, 448, 145, 21}, store::field::Acodec, nullptr);
    // With no caption label to take a name from, the box gets its accessible name here.
    DBEdit7->setAccessibleName(QStringLiteral("Audio Codec"));
    Label8 =
        look::addCaption(this, QStringLiteral("Label8"), QStringLiteral("Kind"), {208, 231}, captionYellow);
    DBEdit11 = edit("DBEdit11", {208, 248, 177, 21}, store::field::Kind, Label8);
    Label9 = look::addCaption(this, QStringLiteral("Label9"), QStringLiteral("Main Actor"), {208, 271},
                              captionYellow);
    // The right edge of this column lines up with the grid's: 208 + 249 = 457, as 32 + 425. The
    // Support ID box (392 + 65), the Cd box (416 + 41) and the cover (352 + 105) end there too, so
    // a wider grid means moving them all.
    DBEdit14 = edit("DBEdit14", {208, 288, 249, 21}, store::field::Actors, Label9);
    Label10 = look::addCaption(this, QStringLiteral("Label10"), QStringLiteral("My Opinion"), {208, 311},
                               captionYellow);
    DBEdit6 = edit("DBEdit6", {208, 328, 201, 21}, store::field::Rate, Label10);
    Label6 = look::addCaption(this, QStringLiteral("Label6"), QStringLiteral("Support ID"), {392, 231},
                              captionYellow);
    DBEdit2 = edit("DBEdit2", {392, 248, 65, 21}, store::field::Id, Label6);
    // The degree sign is written as an escape, so the text doesn't depend on the encoding of the
    // source file.
    Label7 = look::addCaption(this, QStringLiteral("Label7"), QStringLiteral("N\u00b0of Cd"), {416, 311},
                              captionYellow);
    DBEdit8 = edit("DBEdit8", {416, 328, 41, 21}, store::field::Ncd, Label7);

    Button6 =
        look::addButton(this, QStringLiteral("Button6"), QStringLiteral("Change Cover"), {208, 368, 105, 25});
    MINIPIC = new CoverPicture(this);
    MINIPIC->setObjectName(QStringLiteral("MINIPIC"));
    MINIPIC->setGeometry(352, 360, 105, 105);
    MINIPIC->setStretch(true);
    // Gives the cover something to show before any record's picture is set.
    MINIPIC->setPicture(cover::placeholder());
    MINIPIC->setAccessibleName(QStringLiteral("Cover"));

    // The right side starts at 464 and is 193 wide, so it ends at 657. The small buttons above the
    // boxes end there as well: 616 + 41 for the plot's "Save", 598 + 59 for those of the lists.
    // The plot's button is narrower to leave room for "Paste" in the same row.
    Label11 = look::addCaption(this, QStringLiteral("Label11"), QStringLiteral("Edit Film Info"), {464, 12},
                               captionLime);
    memo4 = textBox(this, "memo4", {464, 32, 193, 89});
    Label11->setBuddy(memo4);
    Button9 = look::addButton(this, QStringLiteral("Button9"), QStringLiteral("Paste"), {572, 5, 41, 17}, 10);
    Button4 = look::addButton(this, QStringLiteral("Button4"), QStringLiteral("Save"), {616, 5, 41, 17}, 10);

    // Button numbers don't follow the order of the boxes: Button2 belongs to Memo1 (kinds),
    // Button1 to Memo2 (actors) and Button3 to Memo3 (ratings). Check the pair before moving or
    // connecting one.
    Label5 = look::addCaption(this, QStringLiteral("Label5"), QStringLiteral("Edit Kinds"), {464, 126},
                              captionLime);
    Memo1 = textBox(this, "Memo1", {464, 144, 193, 89});
    Label5->setBuddy(Memo1);
    Button2 =
        look::addButton(this, QStringLiteral("Button2"), QStringLiteral("Save"), {598, 125, 59, 17}, 10);
    Label12 = look::addCaption(this, QStringLiteral("Label12"), QStringLiteral("Edit Actors List"),
                               {464, 246}, captionLime);
    Memo2 = textBox(this, "Memo2", {464, 264, 193, 89});
    Label12->setBuddy(Memo2);
    Button1 =
        look::addButton(this, QStringLiteral("Button1"), QStringLiteral("Save"), {598, 245, 59, 17}, 10);
    Label13 = look::addCaption(this, QStringLiteral("Label13"), QStringLiteral("Edit Rates"), {464, 358},
                               captionLime);
    Memo3 = textBox(this, "Memo3", {464, 376, 193, 89});
    Label13->setBuddy(Memo3);
    Button3 =
        look::addButton(this, QStringLiteral("Button3"), QStringLiteral("Save"), {598, 357, 59, 17}, 10);

    Radio1 = new LanguageRadio(Language::English, {240, 400}, this);
    Radio1->setObjectName(QStringLiteral("Radio1"));
    Radio2 = new LanguageRadio(Language::Italian, {240, 424}, this);
    Radio2->setObjectName(QStringLiteral("Radio2"));
    // English starts checked, to match the English captions given above.
    Radio1->setChecked(true);

    ImgBtn1 = new ImageButton(this);
    ImgBtn1->setObjectName(QStringLiteral("ImgBtn1"));
    ImgBtn1->setGeometry(200, 442, 70, 30);
    // The second and third faces are the same picture, so the button has two looks for its three
    // states.
    ImgBtn1->setFaces(artwork::helpButtonFace(false), artwork::helpButtonFace(true),
                      artwork::helpButtonFace(true));
    ImgBtn1->setCursor(Qt::PointingHandCursor);
    ImgBtn1->setAccessibleName(QStringLiteral("Help"));
    // Comes last because the buttons must exist by now; four of them carry the same text, "Save".
    nameSaveButtons();
}
