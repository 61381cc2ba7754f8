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

const QColor captionYellow(255, 255, 0);
const QColor captionLime(0, 255, 0);
const QColor paleGreen(192, 220, 192);

QLabel* caption(QWidget* parent, const char* name, QPoint at, const QString& text, const QColor& colour) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setFont(look::verdana(11, true));
    look::paint(l, colour);
    l->move(at);
    l->adjustSize();
    return l;
}

QPushButton* button(QWidget* parent, const char* name, const QString& text, const QRect& place) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(place);
    b->setFont(look::verdana(place.height() < 20 ? 10 : 11, true));
    return b;
}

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

void TUTILITY::buildControls() {
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    setAutoFillBackground(true);
    Image1 = look::addBackground(this, 2);

    DBGrid1 = new DBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setGeometry(32, 8, 425, 129);
    DBGrid1->setFont(look::verdana(11, true));
    DBGrid1->addColumn(store::field::Title, QStringLiteral("Title"), 391);
    DBGrid1->setReadOnly(false);
    DBGrid1->setDataSource(DataSource1);
    QPalette cells = DBGrid1->palette();
    cells.setColor(QPalette::Base, paleGreen);
    cells.setColor(QPalette::Text, Qt::black);
    DBGrid1->setPalette(cells);
    DBGrid1->horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section { background: #008000; color: #ffff00; font: bold 11px Verdana; }"));
    DBGrid1->setAccessibleName(QStringLiteral("Titles"));
    DBGrid1->installEventFilter(this);

    DBNavigator1 = new DBNavigator(this);
    DBNavigator1->setObjectName(QStringLiteral("DBNavigator1"));
    DBNavigator1->setGeometry(32, 144, 210, 25);
    DBNavigator1->setVisibleButtons(DBNavigator::allButtons());
    DBNavigator1->setShowHints(true);
    DBNavigator1->setDataSource(DataSource1);
    DBNavigator1->setAccessibleName(QStringLiteral("Record navigator"));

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

    Button5 = button(this, "Button5", QStringLiteral("Erase DB"), {384, 144, 75, 25});
    Button7 = button(this, "Button7", QStringLiteral("Save DB"), {384, 172, 75, 25});
    Button8 = button(this, "Button8", QStringLiteral("Load DB"), {384, 200, 75, 25});

    auto* banner = new QLabel(this);
    banner->setGeometry(32, 184, 210, 44);
    banner->setPixmap(artwork::titleBanner(QStringLiteral("Edit Database"), QSize(210, 44)));
    banner->setScaledContents(true);

    // Every field box shows and stores upper case, at most its field's width (set when the table opens).
    auto edit = [this](const char* name, const QRect& place, const QString& field, QLabel* above) {
        auto* e = new DBEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setGeometry(place);
        e->setFont(look::verdana(11, false));
        e->setCharCase(DBEdit::CharCase::Upper);
        e->setDataSource(DataSource1);
        e->setDataField(field);
        if (above)
            above->setBuddy(e); // the caption is the box's accessible name, in either language
        return e;
    };
    Label2 = caption(this, "Label2", {40, 231}, QStringLiteral("Lenght"), captionYellow);
    DBEdit4 = edit("DBEdit4", {40, 248, 121, 21}, store::field::Lenght, Label2);
    Label1 = caption(this, "Label1", {40, 271}, QStringLiteral("File Size(Mb)"), captionYellow);
    DBEdit1 = edit("DBEdit1", {40, 288, 121, 21}, store::field::Filesize, Label1);
    Label4 = caption(this, "Label4", {40, 311}, QStringLiteral("Video Format"), captionYellow);
    DBEdit10 = edit("DBEdit10", {40, 328, 121, 21}, store::field::Videoformat, Label4);
    Label3 = caption(this, "Label3", {40, 351}, QStringLiteral("Video Codec"), captionYellow);
    DBEdit13 = edit("DBEdit13", {40, 368, 121, 21}, store::field::Vcodec, Label3);
    auto* audio = new QLabel(this);
    audio->setGeometry(40, 400, 145, 44);
    audio->setPixmap(artwork::titleBanner(QStringLiteral("Audio"), QSize(145, 44)));
    audio->setScaledContents(true);
    DBEdit7 = edit("DBEdit7", {40, 448, 145, 21}, store::field::Acodec, nullptr);
    DBEdit7->setAccessibleName(QStringLiteral("Audio Codec"));
    Label8 = caption(this, "Label8", {208, 231}, QStringLiteral("Kind"), captionYellow);
    DBEdit11 = edit("DBEdit11", {208, 248, 177, 21}, store::field::Kind, Label8);
    Label9 = caption(this, "Label9", {208, 271}, QStringLiteral("Main Actor"), captionYellow);
    DBEdit14 = edit("DBEdit14", {208, 288, 249, 21}, store::field::Actors, Label9);
    Label10 = caption(this, "Label10", {208, 311}, QStringLiteral("My Opinion"), captionYellow);
    DBEdit6 = edit("DBEdit6", {208, 328, 201, 21}, store::field::Rate, Label10);
    Label6 = caption(this, "Label6", {392, 231}, QStringLiteral("Support ID"), captionYellow);
    DBEdit2 = edit("DBEdit2", {392, 248, 65, 21}, store::field::Id, Label6);
    Label7 = caption(this, "Label7", {416, 311}, QStringLiteral("N\u00b0of Cd"), captionYellow);
    DBEdit8 = edit("DBEdit8", {416, 328, 41, 21}, store::field::Ncd, Label7);

    Button6 = button(this, "Button6", QStringLiteral("Change Cover"), {208, 368, 105, 25});
    MINIPIC = new CoverPicture(this);
    MINIPIC->setObjectName(QStringLiteral("MINIPIC"));
    MINIPIC->setGeometry(352, 360, 105, 105);
    MINIPIC->setStretch(true);
    MINIPIC->setPicture(cover::placeholder());
    MINIPIC->setAccessibleName(QStringLiteral("Cover"));

    Label11 = caption(this, "Label11", {464, 12}, QStringLiteral("Edit Film Info"), captionLime);
    memo4 = textBox(this, "memo4", {464, 32, 193, 89});
    Label11->setBuddy(memo4);
    Button9 = button(this, "Button9", QStringLiteral("Paste"), {572, 5, 41, 17});
    Button4 = button(this, "Button4", QStringLiteral("Save"), {616, 5, 41, 17});

    Label5 = caption(this, "Label5", {464, 126}, QStringLiteral("Edit Kinds"), captionLime);
    Memo1 = textBox(this, "Memo1", {464, 144, 193, 89});
    Label5->setBuddy(Memo1);
    Button2 = button(this, "Button2", QStringLiteral("Save"), {598, 125, 59, 17});
    Label12 = caption(this, "Label12", {464, 246}, QStringLiteral("Edit Actors List"), captionLime);
    Memo2 = textBox(this, "Memo2", {464, 264, 193, 89});
    Label12->setBuddy(Memo2);
    Button1 = button(this, "Button1", QStringLiteral("Save"), {598, 245, 59, 17});
    Label13 = caption(this, "Label13", {464, 358}, QStringLiteral("Edit Rates"), captionLime);
    Memo3 = textBox(this, "Memo3", {464, 376, 193, 89});
    Label13->setBuddy(Memo3);
    Button3 = button(this, "Button3", QStringLiteral("Save"), {598, 357, 59, 17});

    Radio1 = new LanguageRadio(Language::English, {240, 400}, this);
    Radio1->setObjectName(QStringLiteral("Radio1"));
    Radio2 = new LanguageRadio(Language::Italian, {240, 424}, this);
    Radio2->setObjectName(QStringLiteral("Radio2"));
    Radio1->setChecked(true);

    ImgBtn1 = new ImageButton(this);
    ImgBtn1->setObjectName(QStringLiteral("ImgBtn1"));
    ImgBtn1->setGeometry(200, 442, 70, 30);
    ImgBtn1->setFaces(artwork::helpButtonFace(false), artwork::helpButtonFace(true),
                      artwork::helpButtonFace(true));
    ImgBtn1->setCursor(Qt::PointingHandCursor);
    ImgBtn1->setAccessibleName(QStringLiteral("Help"));
}
