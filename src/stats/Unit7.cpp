#include "stats/Unit7.h"

#include <QLabel>

#include "app/Unit1.h"
#include "app/WindowLook.h"
#include "platform/db/Table.h"
#include "platform/sound/SoundPlayer.h"
#include "platform/ui/HandlerGuard.h"
#include "platform/widgets/LanguageRadio.h"

TSTATISTICS* STATISTICS = nullptr;

TSTATISTICS::TSTATISTICS(QWidget* parent) : TForm(parent) {
    setObjectName(QStringLiteral("STATISTICS"));
    setClientSize(692, 473);
    look::setProductCaption(this);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::black);
    setPalette(palette);
    Image1 = look::addBackground(this, 4);

    Label2 = look::addLabel(this, QStringLiteral("Label2"), QStringLiteral("TOTAL TITLES"),
                            {264, 112, 163, 25}, Qt::yellow, 21, Qt::AlignCenter);
    Label2->setAutoFillBackground(true);
    QPalette red = Label2->palette();
    red.setColor(QPalette::Window, Qt::red);
    Label2->setPalette(red);
    Label1 = look::addLabel(this, QStringLiteral("Label1"), QStringLiteral("360"), {312, 136, 75, 42},
                            Qt::red, 35, Qt::AlignCenter);

    Radio2 = new LanguageRadio(Language::English, {424, 336}, this);
    Radio2->setObjectName(QStringLiteral("Radio2"));
    Radio2->setChecked(true);
    Radio1 = new LanguageRadio(Language::Italian, {544, 336}, this);
    Radio1->setObjectName(QStringLiteral("Radio1"));
    Sound2 = new SoundPlayer(QStringLiteral("Sounds\\02.wav"), this);
    connect(Radio2, &LanguageRadio::chosen, this, [this] { ui::guard([this] { Radio2Click(); }); });
    connect(Radio1, &LanguageRadio::chosen, this, [this] { ui::guard([this] { Radio1Click(); }); });

    Table1 = new db::Table(this);
    Table1->setDatabaseName(QStringLiteral("KOVALT"));
    Table1->setTableName(QStringLiteral("Kovalt.DB"));
    Table1->setIndexName(QStringLiteral("tim"));
    Table1->open();
}

void TSTATISTICS::Radio2Click() {
    Sound2->Play();
    Label2->setText(QStringLiteral("TOTAL TITLES"));
}

void TSTATISTICS::Radio1Click() {
    Sound2->Play();
    Label2->setText(QStringLiteral("TOTALE TITOLI"));
}

void TSTATISTICS::FormShow() {
    Table1->refresh();
    Label1->setText(QString::number(Table1->recordCount()));
}

void TSTATISTICS::FormClose() {
    if (Table1->active())
        Table1->refresh();
    Table1->close();
    if (MAIN)
        MAIN->Show();
}
