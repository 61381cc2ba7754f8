// The title entry window's controls at their places, with the colours that group the fields.
#include "entry/Unit3.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "app/Artwork.h"
#include "app/WindowLook.h"
#include "entry/CaseEdit.h"
#include "platform/db/DataSource.h"
#include "platform/db/Table.h"
#include "platform/sound/SoundPlayer.h"
#include "platform/ui/HandlerGuard.h"
#include "platform/widgets/ImageButton.h"
#include "platform/widgets/LanguageRadio.h"

namespace {

// The colours that group the fields.
const QColor valueBlue(0, 0, 255);
const QColor audioRed(255, 0, 0);
const QColor discGreen(0, 128, 0);
const QColor labelYellow(255, 255, 0);
const QColor labelLime(0, 255, 0);
const QColor comboOrange(255, 128, 0);
// The same value as labelYellow, but used for the title box alone: a change to either leaves the
// other as it is.
const QColor titleYellow(255, 255, 0);
const QColor moneyGreen(192, 220, 192);
const QColor coverGrey(192, 192, 192);

} // namespace

// The constructor runs this once, before FormCreate, because a film named on the command line is
// written straight into these boxes. Until it has run, the public control pointers hold nothing
// usable. The handlers are connected last, so the starting states set along the way play no sound
// and run no handler. The controls are made as children of the window, which deletes them with
// itself.
void TINSERTREC::buildControls() {
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    setAutoFillBackground(true);
    // Qt stacks later siblings above earlier ones, so the picture that fills the whole 692 by 473
    // window has to come before everything else.
    look::addPicture(this, {}, artwork::background(QSize(692, 473), 2), QRect(0, 0, 692, 473));
    look::addPicture(this, {}, artwork::titleBanner(QStringLiteral("New Title"), QSize(300, 50)),
                     QRect(192, 8, 300, 50), QStringLiteral("New Title"));
    // The index picks both the place and the drawing. Index 3, for example, covers y 216 to 265 at
    // x 472, between the rating box, which ends at 212, and the plot box, which starts at 272.
    const QList<QPoint> decorations{{48, 104}, {264, 104}, {48, 312}, {472, 216}, {264, 296}};
    for (int i = 0; i < decorations.size(); ++i)
        look::addPicture(this, {}, artwork::decoration(i, QSize(150, 50)),
                         QRect(decorations[i], QSize(150, 50)), QStringLiteral("Decoration"));

    auto edit = [this](CaseEdit::Case letterCase, QRect place, const QColor& colour) {
        auto* e = new CaseEdit(letterCase, this);
        e->setGeometry(place);
        e->setFont(look::verdana(11, true));
        look::paint(e, colour);
        return e;
    };
    using C = CaseEdit::Case;
    Edit1 = edit(C::Upper, {40, 72, 401, 21}, Qt::black);
    look::paint(Edit1, Qt::black, titleYellow);
    BOXFILESIZE = edit(C::Upper, {40, 176, 89, 21}, valueBlue);
    BOXLENGHT = edit(C::Upper, {136, 176, 81, 21}, valueBlue);
    boxWidth = edit(C::Upper, {40, 224, 81, 21}, valueBlue);
    BOXHEIGHT = edit(C::Upper, {136, 224, 81, 21}, valueBlue);
    boxVideoCodec = edit(C::Upper, {40, 272, 81, 21}, valueBlue);
    BOXFPS = edit(C::Upper, {136, 272, 57, 21}, valueBlue);
    BOXAUDIOCODEC = edit(C::Normal, {296, 176, 89, 21}, audioRed);
    BOXAUDIOBIT = edit(C::Upper, {296, 224, 89, 21}, audioRed);
    BOXSAMPLE = edit(C::Upper, {296, 272, 89, 21}, audioRed);
    Edit4 = edit(C::Upper, {42, 384, 65, 21}, discGreen);
    // The support ID stops at seven characters; the insert confirmation copies it into the
    // record's id.
    Edit4->setMaxLength(7);
    boxnumcd = edit(C::Upper, {152, 384, 57, 21}, discGreen);
    Edit2 = edit(C::Lower, {456, 443, 193, 19}, Qt::black);
    look::paint(Edit2, Qt::black, coverGrey);
    QFont small(QStringLiteral("serif"));
    // A size in pixels keeps the text within this box, 19 pixels high, whatever the screen's
    // resolution.
    small.setPixelSize(10);
    Edit2->setFont(small);
    // Stays hidden: showTexts puts the audio tag here and "Reset All" clears it, but the insert
    // confirmation does not copy it into the record.
    AUDIOID = edit(C::Normal, {24, 8, 33, 21}, audioRed);
    AUDIOID->setText(QStringLiteral("AUDIOID"));
    AUDIOID->hide();

    // Only the height on the window varies: the four calls below step by 32 pixels, which leaves 7
    // between buttons 25 high, and the last one ends at 465 of 473.
    auto button = [this](const QString& caption, int y) {
        QPushButton* b = look::addButton(this, {}, caption, {272, y, 137, 25});
        b->setCursor(Qt::PointingHandCursor);
        return b;
    };
    Button1 = button(QStringLiteral("Open File"), 344);
    Button2 = button(QStringLiteral("Insert in database"), 376);
    Button3 = button(QStringLiteral("Reset All"), 408);
    Button4 = button(QStringLiteral("Cover Link..."), 440);
    // Above the title, left of the banner: the one free place as wide as the other buttons.
    Button5 = look::addButton(this, {}, QStringLiteral("Whole folder..."), {40, 22, 137, 25});
    Button5->setCursor(Qt::PointingHandCursor);

    // The boxes start empty; FormShow fills them each time the window is shown. They are editable
    // because the record takes currentText, so a kind, actor or rating missing from its list can
    // still be stored.
    auto combo = [this](int y) {
        auto* c = new QComboBox(this);
        c->setEditable(true);
        // A typed text goes into the record only, never into the list.
        c->setInsertPolicy(QComboBox::NoInsert);
        c->setGeometry(456, y, 193, 21);
        c->setFont(look::verdana(11, true));
        look::paint(c, Qt::black, comboOrange);
        c->setCurrentIndex(-1);
        return c;
    };
    BOXKINDS = combo(72);
    BOXACTORS = combo(120);
    BOXRATE = combo(192);
    // Has to match the unticked "Already Saw" box made next, since sawClick runs only on a change.
    // The insert confirmation stores a rating only while this box is enabled.
    BOXRATE->setEnabled(false);

    saw = new QCheckBox(QStringLiteral("Already Saw"), this);
    saw->setGeometry(456, 152, 169, 17);
    saw->setFont(look::verdana(11, true));
    saw->setCursor(Qt::PointingHandCursor);
    look::paint(saw, labelYellow);
    Check = new QCheckBox(QStringLiteral("Check"), this);
    Check->setGeometry(64, 8, 41, 17);
    Check->setChecked(true);
    Check->hide();

    Memo1 = new QPlainTextEdit(this);
    Memo1->setGeometry(456, 272, 193, 161);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setFont(look::verdana(11, false));
    look::paint(Memo1, Qt::black, moneyGreen);

    Radio2 = new LanguageRadio(Language::English, QPoint(72, 424), this);
    Radio1 = new LanguageRadio(Language::Italian, QPoint(72, 448), this);
    // The captions given in this method are the English ones, so English must start as the checked
    // language: english() reads this button for the dialog titles, the texts of an inspected film
    // and the database messages.
    Radio2->setChecked(true);

    ImgBtn1 = look::addHelpButton(this, {600, 8});
    ImgBtn1->setHint(QStringLiteral("HELP FOR THIS PAGE"));

    Label10 = look::addCaption(this, {}, QStringLiteral("Title"), {40, 56}, labelYellow);
    Label1 = look::addCaption(this, {}, QStringLiteral("File Size (Mb)"), {40, 160}, labelYellow);
    Label2 = look::addCaption(this, {}, QStringLiteral("Duration"), {136, 160}, labelYellow);
    Label3 = look::addCaption(this, {}, QStringLiteral("Video Width"), {40, 208}, labelYellow);
    Label4 = look::addCaption(this, {}, QStringLiteral("Video Height"), {136, 208}, labelYellow);
    // Label5 to Label9 keep these texts in both languages; applyCaptions rewrites the other ten.
    Label5 = look::addCaption(this, {}, QStringLiteral("Video Codec"), {40, 256}, labelYellow);
    Label6 = look::addCaption(this, {}, QStringLiteral("FPS"), {136, 256}, labelYellow);
    Label7 = look::addCaption(this, {}, QStringLiteral("Audio Codec"), {300, 160}, audioRed);
    Label8 = look::addCaption(this, {}, QStringLiteral("Bitrate"), {318, 208}, audioRed);
    Label9 = look::addCaption(this, {}, QStringLiteral("Samplerate"), {302, 256}, audioRed);
    Label11 = look::addCaption(this, {}, QStringLiteral("Support ID"), {40, 368}, labelLime);
    Label12 = look::addCaption(this, {}, QStringLiteral("N\u00b0 of CD"), {152, 368}, labelLime);
    Label13 = look::addCaption(this, {}, QStringLiteral("Kind"), {456, 56}, labelYellow);
    Label14 = look::addCaption(this, {}, QStringLiteral("Main Actor"), {456, 104}, labelYellow);
    Label15 = look::addCaption(this, {}, QStringLiteral("Rate this film"), {456, 176}, labelYellow);
    // Screen readers name each box after the caption above it, in the window's language.
    const std::pair<QLabel*, QWidget*> captions[] = {
        {Label10, Edit1},      {Label1, BOXFILESIZE},   {Label2, BOXLENGHT}, {Label3, boxWidth},
        {Label4, BOXHEIGHT},   {Label5, boxVideoCodec}, {Label6, BOXFPS},    {Label7, BOXAUDIOCODEC},
        {Label8, BOXAUDIOBIT}, {Label9, BOXSAMPLE},     {Label11, Edit4},    {Label12, boxnumcd},
        {Label13, BOXKINDS},   {Label14, BOXACTORS},    {Label15, BOXRATE}};
    // The box is tied to the label itself and not to a copy of its text, so applyCaptions only has
    // to change the label. Both must exist by now.
    for (const auto& [caption, box] : captions)
        caption->setBuddy(box);
    // These two boxes have no caption to be named after, so they get fixed names, which a change
    // of language leaves alone.
    Edit2->setAccessibleName(QStringLiteral("Cover link"));
    Memo1->setAccessibleName(QStringLiteral("Plot"));

    // Each handler connected below plays this sound first, so it must exist before any of them can
    // run.
    Sound2 = new SoundPlayer(QStringLiteral("sounds\\02.wav"), this);
    // Only named here. The insert confirmation opens it when "Ok" is pressed, and FormClose closes
    // it.
    Table1 = new db::Table(this);
    Table1->setDatabaseName(QStringLiteral("KOVALT"));
    Table1->setTableName(QStringLiteral("Kovalt.DB"));
    Table1->setOnPostError(
        [this](db::Table& table, const db::EngineError& error) { Table1PostError(table, error); });
    // The language is asked for when the error comes, not now, so the message follows the button
    // checked at that moment.
    Table1->setOnBusy([this](db::Table&, const db::EngineError& error) { db::refuseChangedElsewhere(error, !english()); });
    DataSource1 = new db::DataSource(this);
    DataSource1->setDataSet(Table1);

    // Qt does not support exceptions that leave a slot, so each handler runs inside ui::guard.
    // When OpenAvi passes on a read error, for example, Button1Click ends before it disables the
    // language buttons, and the guard stops the error there. The handler pointer is captured by
    // value because the connection outlives this call, and naming the window as context ends the
    // connection with it.
    auto handle = [this](auto* sender, auto signal, void (TINSERTREC::*handler)()) {
        connect(sender, signal, this,
                [this, handler] { ui::guard([this, handler] { (this->*handler)(); }); });
    };
    handle(Button1, &QPushButton::clicked, &TINSERTREC::Button1Click);
    handle(Button2, &QPushButton::clicked, &TINSERTREC::Button2Click);
    // The insert confirmation clicks this button after a record is posted, so that reset comes
    // through this connection and its guard; FormClose calls Button3Click directly.
    handle(Button3, &QPushButton::clicked, &TINSERTREC::Button3Click);
    handle(Button4, &QPushButton::clicked, &TINSERTREC::Button4Click);
    handle(Button5, &QPushButton::clicked, &TINSERTREC::Button5Click);
    // The handler runs on a click and whenever the program changes the checked state.
    handle(saw, &QCheckBox::toggled, &TINSERTREC::sawClick);
    handle(Radio1, &LanguageRadio::chosen, &TINSERTREC::Radio1Click);
    handle(Radio2, &LanguageRadio::chosen, &TINSERTREC::Radio2Click);
    handle(ImgBtn1, &ImageButton::clicked, &TINSERTREC::ImgBtn1Click);
}
