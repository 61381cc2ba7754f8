// The insert confirmation: the question, the clapper, and the new record built field by field.
#include "entry/Unit4.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "app/Artwork.h"
#include "app/Product.h"
#include "app/WindowLook.h"
#include "entry/CaseEdit.h"
#include "entry/Unit3.h"
#include "platform/db/Table.h"
#include "platform/sound/SoundPlayer.h"
#include "platform/ui/HandlerGuard.h"
#include "platform/widgets/FrameAnimator.h"
#include "platform/widgets/LanguageRadio.h"
#include "store/NewRecord.h"

TINSERISCO* INSERISCO = nullptr;

TINSERISCO::TINSERISCO(QWidget* parent) : TForm(parent) {
    setClientSize(232, 153);
    setCaption(product::caption);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    setAutoFillBackground(true);

    Image2 = look::addPicture(this, {}, artwork::background(QSize(232, 153), 3), {0, 0, 232, 153});

    Label1 = look::addLabel(this, {}, {}, {12, 8, 210, 30}, QColor(255, 255, 0), 11,
                            Qt::AlignHCenter | Qt::AlignTop);
    Label1->setWordWrap(true);

    ani = new FrameAnimator(this);
    ani->setGeometry(88, 40, 60, 60);
    ani->setFrames(artwork::clapper(QSize(60, 60)));
    ani->setAccessibleName(QStringLiteral("Clapperboard"));

    Button1 = new QPushButton(QStringLiteral("Ok"), this);
    Button1->setGeometry(40, 112, 49, 25);
    Button2 = new QPushButton(QStringLiteral("Close"), this);
    Button2->setGeometry(144, 112, 49, 25);
    setTabOrder(Button1, Button2);
    Button1->setDefault(true); // Enter presses "Ok" while it has the focus
    Button1->setFocus();

    Sound2 = new SoundPlayer(QStringLiteral("Sounds\\02.wav"), this);

    connect(Button1, &QPushButton::clicked, this, [this] { ui::guard([this] { Button1Click(); }); });
    connect(Button2, &QPushButton::clicked, this, [this] { ui::guard([this] { Button2Click(); }); });
}

void TINSERISCO::FormShow() {
    if (INSERTREC->Radio2->isChecked())
        Label1->setText(QStringLiteral("Insert this title in the database?"));
    if (INSERTREC->Radio1->isChecked())
        Label1->setText(QStringLiteral("Inserisco il titolo nel database ?"));
    ani->start();
}

void TINSERISCO::FormClose() {
    ani->stop();
}

void TINSERISCO::Button1Click() {
    Sound2->Play();
    db::Table* table = INSERTREC->Table1;
    table->open();
    table->insert();
    try {
        writeFields();
    } catch (...) {
        // A field that refused its text stops the write; the half-built record is dropped at once so
        // that no later insert or refresh can ever store it.
        table->cancel();
        throw;
    }
    // Posts the new record; a refusal runs the window's post-error handler, which cancels and raises.
    table->refresh();
    INSERTREC->Button3->click();
    Close();
}

void TINSERISCO::Button2Click() {
    Sound2->Play();
    Close();
}

void TINSERISCO::writeFields() {
    const TINSERTREC& w = *INSERTREC;
    store::NewRecord record;
    record.title = w.Edit1->text();
    record.kind = w.BOXKINDS->currentText();
    record.length = w.BOXLENGHT->text();
    record.sizeMb = w.BOXFILESIZE->text();
    record.id = w.Edit4->text();
    record.parts = w.boxnumcd->text();
    record.videoCodec = w.boxVideoCodec->text();
    record.width = w.boxWidth->text();
    record.height = w.BOXHEIGHT->text();
    record.audioCodec = w.BOXAUDIOCODEC->text();
    record.audioBitrate = w.BOXAUDIOBIT->text();
    record.sampleRate = w.BOXSAMPLE->text();
    record.saw = w.saw->isChecked();
    record.actor = w.BOXACTORS->currentText();
    record.plot = w.Memo1->toPlainText();
    record.cover = w.Edit2->text();
    // The rating counts only while its box is enabled, that is while "Already Saw" is ticked.
    if (w.BOXRATE->isEnabledTo(&w))
        record.rate = w.BOXRATE->currentText();
    store::writeNewRecord(*w.Table1, record);
}
