#include "maintenance/Unit5.h"

#include <QScopedValueRollback>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include "app/Unit1.h"
#include "app/Unit18.h"
#include "app/WindowLook.h"
#include "browse/CoverLoader.h"
#include "browse/CoverPicture.h"
#include "platform/db/DataSource.h"
#include "platform/db/Table.h"
#include "platform/sound/SoundPlayer.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/HandlerGuard.h"
#include "platform/widgets/DBCheckBox.h"
#include "platform/widgets/DBGrid.h"
#include "platform/widgets/DBNavigator.h"
#include "platform/widgets/ImageButton.h"
#include "platform/widgets/LanguageRadio.h"
#include "platform/widgets/Prompt.h"
#include "store/CatalogueTables.h"
#include "store/PickListBoxes.h"

TUTILITY* UTILITY = nullptr;

namespace {

const QSize thumbnailSize(105, 105);
const QString englishSearchPrompt = QStringLiteral("Fast Search...");
const QString italianSearchPrompt = QStringLiteral("Ricerca Rapida...");
const QString duplicateTitle = QStringLiteral("ERROR! TITLE ALREADY IN DATABASE!");
const QString emptyTitleEnglish =
    QStringLiteral("ERROR! THE TITLE IS EMPTY! Type the film's title in the grid, or press Esc to drop the change.");
const QString emptyTitleItalian = QStringLiteral(
    "ERRORE! IL TITOLO \u00c8 VUOTO! Scrivi il titolo del film nella griglia, o premi Esc per annullare la modifica.");

} // namespace

TUTILITY::TUTILITY(QWidget* parent) : TForm(parent) {
    setObjectName(QStringLiteral("UTILITY"));
    setClientSize(692, 473);
    look::setProductCaption(this);
    Table1 = new db::Table(this);
    Table1->setDatabaseName(store::kAlias);
    Table1->setTableName(store::kCatalogueFile);
    Table1->setOnBeforePost([this](db::Table& table) { Table1BeforePost(table); });
    Table1->setOnPostError([this](db::Table& table, const db::EngineError& error) { Table1PostError(table, error); });
    Table1->setOnBusy([this](db::Table&, const db::EngineError& error) { db::refuseChangedElsewhere(error, !english()); });
    DataSource1 = new db::DataSource(this);
    DataSource1->setDataSet(Table1);
    Sound2 = new SoundPlayer(QStringLiteral("sounds\\02.wav"), this);
    buildControls();
    connectHandlers();
}

void TUTILITY::connectHandlers() {
    auto guarded = [](auto handler) { return [handler] { ui::guard(handler); }; };
    // Every change of the current record: moves, and also a new record and a cancelled one.
    connect(Table1, &db::DataSet::recordChanged, this, guarded([this] { Table1AfterScroll(); }));
    connect(Table1, &db::DataSet::afterRefresh, this, guarded([this] { Table1AfterRefresh(); }));
    connect(DataSource1, &db::DataSource::updateData, this, guarded([this] { DataSource1UpdateData(); }));
    connect(Button4, &QPushButton::clicked, this, guarded([this] { Button4Click(); }));
    connect(Button9, &QPushButton::clicked, this, guarded([this] { Button9Click(); }));
    connect(Button6, &QPushButton::clicked, this, guarded([this] { Button6Click(); }));
    connect(Button2, &QPushButton::clicked, this, guarded([this] { Button2Click(); }));
    connect(Button1, &QPushButton::clicked, this, guarded([this] { Button1Click(); }));
    connect(Button3, &QPushButton::clicked, this, guarded([this] { Button3Click(); }));
    connect(Button7, &QPushButton::clicked, this, guarded([this] { Button7Click(); }));
    connect(Button8, &QPushButton::clicked, this, guarded([this] { Button8Click(); }));
    connect(Button5, &QPushButton::clicked, this, guarded([this] { Button5Click(); }));
    // The user's typing searches; the prompts the window sets do not.
    connect(Edit1, &QLineEdit::textEdited, this, guarded([this] { Edit1Change(); }));
    connect(DBNavigator1, &DBNavigator::clicked, this, guarded([this] { DBNavigator1Click(); }));
    connect(DBCheckBox1, &DBCheckBox::userClicked, this, guarded([this] { DBCheckBox1Click(); }));
    connect(ImgBtn1, &ImageButton::clicked, this, guarded([this] { ImgBtn1Click(); }));
    connect(Radio1, &LanguageRadio::chosen, this, guarded([this] { Radio1Click(); }));
    connect(Radio2, &LanguageRadio::chosen, this, guarded([this] { Radio2Click(); }));
}

bool TUTILITY::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Edit1 && event->type() == QEvent::MouseButtonPress)
        ui::guard([this] { Edit1Click(); });
    if (watched == DBGrid1 && event->type() == QEvent::KeyPress && gridKey(static_cast<QKeyEvent*>(event)))
        return true;
    return TForm::eventFilter(watched, event);
}

// The grid's own keys: Insert starts a new record, Ctrl+Delete deletes the current one after asking.
bool TUTILITY::gridKey(QKeyEvent* event) {
    if (event->key() == Qt::Key_Insert && event->modifiers() == Qt::NoModifier) {
        ui::guard([this] { Table1->insert(); });
        return true;
    }
    if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::ControlModifier) {
        ui::guard([this] {
            if (!Table1->active() || Table1->isEmpty())
                return;
            if (ui::dialogs().ask(QStringLiteral("Confirm"), QStringLiteral("Delete record?"),
                                  ui::Dialogs::Icon::Question,
                                  {ui::Dialogs::Button::Ok, ui::Dialogs::Button::Cancel}) == ui::Dialogs::Button::Ok)
                Table1->deleteRecord();
        });
        return true;
    }
    return false;
}

bool TUTILITY::english() const {
    return Radio1->isChecked();
}

void TUTILITY::FormShow() {
    m_config = EngineConfig::load();
    Table1->open();
    Table1->refresh();
    picklist::loadIntoTextBox(Memo1, picklist::kindsList);
    picklist::loadIntoTextBox(Memo2, picklist::actorsList);
    picklist::loadIntoTextBox(Memo3, picklist::rateList);
    reloadPlot();
    setSearchPrompt();
}

// A pending change is written before the table closes; a failed write keeps the window open.
void TUTILITY::FormClose() {
    if (Table1->active())
        Table1->refresh();
    Table1->close();
    if (MAIN)
        MAIN->Show();
}

QString TUTILITY::currentText(const QString& field) const {
    if (!Table1->active())
        return {};
    return Table1->value(field).toString();
}

void TUTILITY::reloadPlot() {
    const QString plot = currentText(store::field::Trama);
    if (memo4->toPlainText() != plot || memo4->document()->isModified()) {
        memo4->setPlainText(plot);
        memo4->document()->setModified(false);
    }
}

void TUTILITY::refreshThumbnail() {
    const QString path = currentText(store::field::Cover);
    // One move announces itself several times; the file is read once per move.
    if (m_thumbnailFresh && path == m_thumbnailPath)
        return;
    MINIPIC->setPicture(cover::load(path, thumbnailSize, m_config));
    MINIPIC->setAccessibleDescription(path.isEmpty() ? QStringLiteral("No cover") : path);
    m_thumbnailPath = path;
    m_thumbnailFresh = true;
    QTimer::singleShot(0, this, [this] { m_thumbnailFresh = false; });
}

void TUTILITY::Table1AfterScroll() {
    reloadPlot();
    refreshThumbnail();
}

void TUTILITY::Table1AfterRefresh() {
    refreshThumbnail();
}

// Just before a write the plot box shows what the record will hold: text typed and not saved goes.
void TUTILITY::DataSource1UpdateData() {
    reloadPlot();
    refreshThumbnail();
}

// The title is the key: a record posted from the grid or the navigator without one is refused before
// anything is written and stays pending with all it holds, so the user can type the title or drop the
// change. A title of blanks shows as an empty row all the same. "Save" and "Change Cover" write the
// record they are on whatever its title (m_untitledAllowed).
void TUTILITY::Table1BeforePost(db::Table& table) {
    if (!m_untitledAllowed && table.value(store::field::Title).toString().trimmed().isEmpty())
        throw KovaltError(english() ? emptyTitleEnglish : emptyTitleItalian);
}

// Any refused write: the change is dropped and the operation that wrote stops. A title the catalogue
// already holds is the usual cause and has its own words; any other failure keeps the engine's. Only
// another program's change keeps the edit, since Post works again once that program is done.
void TUTILITY::Table1PostError(db::Table& table, const db::EngineError& error) {
    if (error.kind() == db::EngineError::Kind::Busy)
        db::refuseChangedElsewhere(error, !english());
    table.cancel();
    if (error.kind() == db::EngineError::Kind::KeyViolation)
        throw KovaltError(duplicateTitle);
    throw KovaltError(error.message());
}

void TUTILITY::Button4Click() {
    Sound2->Play();
    // Read first: on an empty view the edit starts a new record, and the box follows it.
    QString plot = memo4->toPlainText();
    plot.replace(u'\n', QStringLiteral("\r\n"));
    const QScopedValueRollback allow(m_untitledAllowed, true);
    Table1->edit();
    Table1->setFieldText(store::field::Trama, plot);
    Table1->refresh();
}

void TUTILITY::Button9Click() {
    memo4->paste();
}

void TUTILITY::Button6Click() {
    Sound2->Play();
    const QScopedValueRollback allow(m_untitledAllowed, true);
    Table1->edit();
    const QString path = ui::dialogs().openFileName(this, QStringLiteral("Open"), QStringLiteral("Jpg Images (*.jpg)"));
    if (!path.isEmpty())
        Table1->setFieldText(store::field::Cover, path);
    Table1->refresh();
}

void TUTILITY::Button2Click() {
    Sound2->Play();
    picklist::saveTextBox(Memo1, picklist::kindsList);
}

void TUTILITY::Button1Click() {
    Sound2->Play();
    picklist::saveTextBox(Memo2, picklist::actorsList);
}

void TUTILITY::Button3Click() {
    Sound2->Play();
    picklist::saveTextBox(Memo3, picklist::rateList);
}

// The prompt is shown from its first letter whatever the box's width; the box keeps one name for
// screen readers in both languages.
void TUTILITY::setSearchPrompt() {
    prompt::show(Edit1, english() ? englishSearchPrompt : italianSearchPrompt);
}

// The four "Save" buttons read the same; screen readers tell them apart by what each one saves.
void TUTILITY::nameSaveButtons() {
    const bool en = english();
    Button4->setAccessibleName(en ? QStringLiteral("Save plot") : QStringLiteral("Salva trama"));
    Button2->setAccessibleName(en ? QStringLiteral("Save kinds") : QStringLiteral("Salva generi"));
    Button1->setAccessibleName(en ? QStringLiteral("Save actors") : QStringLiteral("Salva attori"));
    Button3->setAccessibleName(en ? QStringLiteral("Save ratings") : QStringLiteral("Salva giudizi"));
}

void TUTILITY::Edit1Click() {
    Edit1->clear();
    Edit1Change();
}

void TUTILITY::Edit1Change() {
    if (!Table1->active())
        return;
    // The whole text as typed is a key value for the title: the first record at or after it.
    Table1->findNearest(Edit1->text());
}

void TUTILITY::DBNavigator1Click() {
    Sound2->Play();
}

void TUTILITY::DBCheckBox1Click() {
    Sound2->Play();
}

void TUTILITY::ImgBtn1Click() {
    Sound2->Play();
    if (UTILITYHELP)
        UTILITYHELP->ShowModal();
}

void TUTILITY::Radio1Click() {
    Sound2->Play();
    Label2->setText(QStringLiteral("Lenght"));
    Label1->setText(QStringLiteral("File Size(Mb)"));
    Label4->setText(QStringLiteral("Video Format"));
    Label3->setText(QStringLiteral("Video Codec"));
    Label8->setText(QStringLiteral("Kind"));
    Button6->setText(QStringLiteral("Change Cover"));
    for (QPushButton* b : {Button1, Button2, Button3, Button4})
        b->setText(QStringLiteral("Save"));
    Button7->setText(QStringLiteral("Save DB"));
    Button8->setText(QStringLiteral("Load DB"));
    Label9->setText(QStringLiteral("Main Actor"));
    Label10->setText(QStringLiteral("My Opinion"));
    Label6->setText(QStringLiteral("Support ID"));
    Label7->setText(QStringLiteral("N\u00b0of CD"));
    Label11->setText(QStringLiteral("Edit Film Info"));
    Label5->setText(QStringLiteral("Edit Kinds"));
    Label12->setText(QStringLiteral("Edit Actors List"));
    Label13->setText(QStringLiteral("Edit Rates"));
    DBCheckBox1->setText(QStringLiteral("Already Saw"));
    DBGrid1->setColumnTitle(0, QStringLiteral("Title"));
    Button5->setText(QStringLiteral("Erase DB"));
    prompt::show(Edit1, englishSearchPrompt);
    nameSaveButtons();
    for (QLabel* l : {Label2, Label1, Label4, Label3, Label8, Label9, Label10, Label6, Label7, Label11, Label5,
                      Label12, Label13})
        l->adjustSize();
}

void TUTILITY::Radio2Click() {
    Sound2->Play();
    Label2->setText(QStringLiteral("Durata"));
    Label1->setText(QStringLiteral("Dimens.(Mb)"));
    Label4->setText(QStringLiteral("Formato Video"));
    Label3->setText(QStringLiteral("Codec Video"));
    Label8->setText(QStringLiteral("Genere"));
    Button6->setText(QStringLiteral("Cambia Cover"));
    for (QPushButton* b : {Button1, Button2, Button3, Button4})
        b->setText(QStringLiteral("Salva"));
    Button7->setText(QStringLiteral("Salva DB"));
    Button8->setText(QStringLiteral("Carica DB"));
    Label9->setText(QStringLiteral("Interprete Principale"));
    Label10->setText(QStringLiteral("Giudizio"));
    Label6->setText(QStringLiteral("ID Supporto"));
    Label7->setText(QStringLiteral("N\u00b0di CD"));
    Label11->setText(QStringLiteral("Edita Trama"));
    Label5->setText(QStringLiteral("Edita Generi"));
    Label12->setText(QStringLiteral("Edita Lista Attori"));
    Label13->setText(QStringLiteral("Edita Giudizi"));
    DBCheckBox1->setText(QStringLiteral("Gi\u00e0 Visto"));
    DBGrid1->setColumnTitle(0, QStringLiteral("Titolo"));
    Button5->setText(QStringLiteral("Azzera DB"));
    prompt::show(Edit1, italianSearchPrompt);
    nameSaveButtons();
    for (QLabel* l : {Label2, Label1, Label4, Label3, Label8, Label9, Label10, Label6, Label7, Label11, Label5,
                      Label12, Label13})
        l->adjustSize();
}
