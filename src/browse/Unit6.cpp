#include "browse/Unit6.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "app/Artwork.h"
#include "app/Product.h"
#include "app/Unit1.h"
#include "app/Unit14.h"
#include "app/WindowLook.h"
#include "browse/CoverLoader.h"
#include "browse/CoverPicture.h"
#include "browse/Unit8.h"
#include "platform/db/DataSource.h"
#include "platform/db/Table.h"
#include "platform/sound/SoundPlayer.h"
#include "platform/ui/HandlerGuard.h"
#include "platform/widgets/DBCheckBox.h"
#include "platform/widgets/DBGrid.h"
#include "platform/widgets/DBMemo.h"
#include "platform/widgets/DBNavigator.h"
#include "platform/widgets/DBText.h"
#include "platform/widgets/DrawnAccessible.h"
#include "platform/widgets/ImageButton.h"
#include "platform/widgets/LanguageRadio.h"
#include "platform/widgets/LinkLabel.h"
#include "platform/widgets/Prompt.h"
#include "store/CatalogueTables.h"
#include "store/PickListBoxes.h"

TGUARDA* GUARDA = nullptr;

namespace {

const QSize coverSize(265, 345);
const QString kindPrompt = QStringLiteral("Filter by Kind");
const QString actorPrompt = QStringLiteral("Filter by Actor");
const QString ratePrompt = QStringLiteral("Filter by Rate");
const QString englishSearchPrompt = QStringLiteral(" Fast Search...");
const QString italianSearchPrompt = QStringLiteral(" Ricerca Rapida...");

// Which filter box an index stands for, and the field it compares.
const QString& kindIndex = store::indexes::ByKind;
const QString& actorIndex = store::indexes::ByActor;
const QString& rateIndex = store::indexes::ByRate;
const QString& titleIndex = store::indexes::ByTitle;

QComboBox* filterBox(QWidget* parent, const QRect& place) {
    auto* box = new QComboBox(parent);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setGeometry(place);
    box->setFont(look::verdana(11, false));
    box->setMaxVisibleItems(12);
    // The text typed so far is the filter: no completion may turn "Dra" into "Drama".
    box->setCompleter(nullptr);
    return box;
}

} // namespace

TGUARDA::TGUARDA(QWidget* parent) : TForm(parent) {
    setClientSize(692, 473);
    setCaption(product::caption);
    Table1 = new db::Table(this);
    Table1->setDatabaseName(store::kAlias);
    Table1->setTableName(store::kCatalogueFile);
    Table1->setIndexName(titleIndex);
    Table1->setOnFilterRecord([this](db::Table& table) { return Table1FilterRecord(table); });
    // Another program's import shows at the next move, on the record the user was on.
    Table1->setFollowsOtherWriters(true);
    Table1->setOnBusy(
        [this](db::Table&, const db::EngineError& error) { db::refuseChangedElsewhere(error, Radio2->isChecked()); });
    DataSource1 = new db::DataSource(this);
    DataSource1->setDataSet(Table1);
    Sound2 = new SoundPlayer(QStringLiteral("Sounds\\02.wav"), this);
    Sound3 = new SoundPlayer(QStringLiteral("Sounds\\03.wav"), this);
    buildControls();
    connectHandlers();
}

void TGUARDA::buildControls() {
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    setAutoFillBackground(true);

    Image1 = look::addPicture(this, {}, artwork::background(QSize(692, 473), 3), QRect(0, 0, 692, 473));
    look::addPicture(this, {}, artwork::titleBanner(QStringLiteral("Browse"), QSize(260, 50)),
                     QRect(24, 8, 260, 50), QStringLiteral("Browse"));
    SFONDO = look::addPicture(this, {}, artwork::coverFrame(QSize(281, 370)), QRect(24, 64, 281, 370),
                              QStringLiteral("Cover frame"));
    Image2 = new CoverPicture(this);
    Image2->setGeometry(32, 80, 265, 345);
    Image2->setCursor(Qt::PointingHandCursor);
    Image2->setToolTip(QStringLiteral("ZOOM"));
    Image2->setPicture(cover::placeholder());
    Label7 = look::addCaption(this, {}, QStringLiteral("Click for Zoom"), {120, 66}, QColor(0, 255, 255),
                              look::verdana(10));

    DBGrid1 = new DBGrid(this);
    DBGrid1->setGeometry(312, 66, 353, 147);
    DBGrid1->setFont(look::verdana(11, true));
    DBGrid1->addColumn(QStringLiteral("Title"), QStringLiteral("Title"), 320);
    DBGrid1->setReadOnly(true);
    DBGrid1->setDataSource(DataSource1);
    DBGrid1->setAccessibleName(QStringLiteral("Titles"));

    DBNavigator1 = new DBNavigator(this);
    DBNavigator1->setGeometry(416, 218, 136, 18);
    DBNavigator1->setVisibleButtons({DBNavigator::Button::First, DBNavigator::Button::Prior,
                                     DBNavigator::Button::Next, DBNavigator::Button::Last});
    DBNavigator1->setShowHints(true);
    DBNavigator1->setDataSource(DataSource1);

    Edit1 = new QLineEdit(this);
    Edit1->setGeometry(576, 216, 89, 21);
    Edit1->setFont(look::verdana(11, false));
    look::paint(Edit1, Qt::black, Qt::yellow);
    Edit1->setAccessibleName(QStringLiteral("Quick search"));
    Edit1->installEventFilter(this);

    Label5 = look::addCaption(this, {}, QStringLiteral("Film Info"), {312, 232}, QColor(0, 255, 0));
    DBMemo1 = new DBMemo(this);
    DBMemo1->setGeometry(312, 256, 209, 89);
    DBMemo1->setReadOnly(true);
    DBMemo1->setFont(look::verdana(11, false));
    DBMemo1->setDataSource(DataSource1);
    DBMemo1->setDataField(QStringLiteral("Trama"));
    Label5->setBuddy(DBMemo1); // screen readers name the plot box after its caption

    Kind = filterBox(this, {528, 256, 137, 21});
    Actors = filterBox(this, {528, 280, 137, 21});
    rate = filterBox(this, {528, 304, 137, 21});
    Kind->setAccessibleName(kindPrompt);
    Actors->setAccessibleName(actorPrompt);
    rate->setAccessibleName(ratePrompt);
    Button1 = look::addButton(this, {}, QStringLiteral("All"), {528, 328, 41, 17}, 10);

    const QColor caption(255, 255, 0);
    Label1 = look::addCaption(this, {}, QStringLiteral("Kind"), {312, 352}, caption);
    Label2 = look::addCaption(this, {}, QStringLiteral("Lenght"), {312, 368}, caption);
    Label6 = look::addCaption(this, {}, QStringLiteral("Actor"), {312, 384}, caption);
    Label3 = look::addCaption(this, {}, QStringLiteral("My Opinion"), {312, 400}, caption);
    Label4 = look::addCaption(this, {}, QStringLiteral("Support ID"), {312, 416}, caption);
    auto text = [this](int top, const QString& field) {
        auto* t = new DBText(this);
        t->setGeometry(392, top, 273, 16);
        t->setFont(look::verdana(11, true));
        look::paint(t, QColor(0, 255, 0));
        t->setDataSource(DataSource1);
        t->setDataField(field);
        return t;
    };
    DBText2 = text(352, QStringLiteral("Kind"));
    DBText3 = text(368, QStringLiteral("Lenght"));
    DBText5 = text(384, QStringLiteral("Actors"));
    DBText4 = text(400, QStringLiteral("Rate"));
    DBText1 = text(416, QStringLiteral("Id"));
    // Each value is read with its caption, in the window's language: "Kind: Drama".
    for (auto [value, caption] : {std::pair{DBText2, Label1},
                                  {DBText3, Label2},
                                  {DBText5, Label6},
                                  {DBText4, Label3},
                                  {DBText1, Label4}})
        a11y::captionedValue(value, caption);

    DBCheckBox1 = new DBCheckBox(QStringLiteral("Already Saw"), this);
    DBCheckBox1->setGeometry(312, 432, 150, 17);
    DBCheckBox1->setFont(look::verdana(11, true));
    look::paint(DBCheckBox1, QColor(255, 128, 0));
    DBCheckBox1->setReadOnly(true);
    DBCheckBox1->setDataSource(DataSource1);
    DBCheckBox1->setDataField(QStringLiteral("Saw"));

    Radio1 = new LanguageRadio(Language::English, {56, 448}, this);
    Radio2 = new LanguageRadio(Language::Italian, {168, 448}, this);
    Radio1->setChecked(true);

    ImgBtn1 = look::addHelpButton(this, {600, 8});

    RaylightURLLabel2 = new LinkLabel(QStringLiteral("More FREE Software HERE!"), product::makerUrl,
                                      QColor(0, 255, 255), this);
    RaylightURLLabel2->setGeometry(475, 456, 193, 16);
}

void TGUARDA::connectHandlers() {
    // Every handler runs inside the guard, as the windows' events do.
    auto guarded = [](auto handler) { return [handler] { ui::guard(handler); }; };
    connect(Table1, &db::DataSet::afterScroll, this, guarded([this] { Table1AfterScroll(); }));
    connect(DataSource1, &db::DataSource::dataChange, this,
            [this](const QString& field) { ui::guard([&] { DataSource1DataChange(field); }); });
    // The filter boxes react to the user's picks and typing, once per change of their text. The
    // combo box also reports an activation when its edit loses the focus on a text that matches an
    // entry: that is no change, and must not set the view back to its first record.
    auto filterChange = [&](QComboBox* box, void (TGUARDA::*handler)()) {
        auto run = [this, box, handler] {
            const QString before = m_filterText.value(box);
            if (box->currentText() == before)
                return;
            m_filterText[box] = box->currentText();
            ui::guard([this, box, handler, before] {
                try {
                    (this->*handler)();
                } catch (...) {
                    // The view stayed as it was (the engine keeps a view it could not read): so
                    // does the box, so no record shows under a filter it does not meet.
                    prompt::show(box, before);
                    m_filterText[box] = before;
                    throw;
                }
            });
        };
        connect(box, &QComboBox::textActivated, this, run);
        connect(box->lineEdit(), &QLineEdit::textEdited, this, run);
    };
    filterChange(Kind, &TGUARDA::KindChange);
    filterChange(Actors, &TGUARDA::ActorsChange);
    filterChange(rate, &TGUARDA::rateChange);
    connect(Button1, &QPushButton::clicked, this, guarded([this] { Button1Click(); }));
    // Every change of the search text searches, the window's own prompts included.
    connect(Edit1, &QLineEdit::textChanged, this, guarded([this] { Edit1Change(); }));
    connect(DBNavigator1, &DBNavigator::clicked, this, guarded([this] { DBNavigator1Click(); }));
    connect(Image2, &CoverPicture::clicked, this, guarded([this] { Image2Click(); }));
    connect(ImgBtn1, &ImageButton::clicked, this, guarded([this] { ImgBtn1Click(); }));
    connect(Radio1, &LanguageRadio::chosen, this, guarded([this] { Radio1Click(); }));
    connect(Radio2, &LanguageRadio::chosen, this, guarded([this] { Radio2Click(); }));
}

bool TGUARDA::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Edit1 && event->type() == QEvent::MouseButtonPress)
        ui::guard([this] { Edit1Click(); });
    return TForm::eventFilter(watched, event);
}

void TGUARDA::FormShow() {
    m_config = EngineConfig::load();
    m_settingView = true;
    try {
        db::refusingChangedElsewhere(Radio2->isChecked(), [this] {
            Table1->open();
            Table1->refresh();
            Table1->setFiltered(false);
            Table1->cancelRange();
            Table1->setIndexName(titleIndex);
            Table1->first();
        });
    } catch (...) {
        m_settingView = false;
        refreshCover();
        throw;
    }
    m_settingView = false;
    refreshCover();
    setPrompts();
    setSearchPrompt();
    picklist::loadIntoBox(Actors, picklist::actorsList, true);
    picklist::loadIntoBox(rate, picklist::rateList, false);
    picklist::loadIntoBox(Kind, picklist::kindsList, true);
}

void TGUARDA::FormClose() {
    Table1->close();
    if (MAIN)
        MAIN->Show();
}

void TGUARDA::Table1AfterScroll() {
    refreshCover();
}

void TGUARDA::DataSource1DataChange(const QString& field) {
    if (field.isEmpty() || field.compare(QStringLiteral("Cover"), Qt::CaseInsensitive) == 0)
        refreshCover();
}

QString TGUARDA::currentCoverPath() const {
    if (!Table1->active() || Table1->recNo() < 0)
        return {};
    return Table1->value(QStringLiteral("Cover")).toString();
}

void TGUARDA::refreshCover() {
    if (m_settingView)
        return; // the view is being set up in several steps; the last one refreshes
    const QString path = currentCoverPath();
    // A move announces itself twice (after-scroll and data-change); the file is read once per move.
    if (m_coverFresh && path == m_coverPath)
        return;
    Image2->setPicture(cover::load(path, coverSize, m_config));
    m_coverPath = path;
    m_coverFresh = true;
    QTimer::singleShot(0, this, [this] { m_coverFresh = false; });
}

QImage TGUARDA::coverPicture(QSize bounds) const {
    return cover::load(currentCoverPath(), bounds, m_config);
}

QString TGUARDA::plotText() const {
    return DBMemo1->toPlainText();
}

bool TGUARDA::Table1FilterRecord(db::Table& table) {
    const QString index = table.indexName();
    auto matches = [&](const QString& field, const QComboBox* box) {
        // Whole texts, character by character: letter case counts, nothing is trimmed.
        return table.value(field).toString() == box->currentText();
    };
    if (index == kindIndex)
        return matches(store::field::Kind, Kind);
    if (index == actorIndex)
        return matches(store::field::Actors, Actors);
    if (index == rateIndex)
        return matches(store::field::Rate, rate);
    return true;
}

void TGUARDA::applyFilter(const QString& index, const QString& text) {
    // One reading of the view for the whole switch; filter off and range lifted first, so no
    // step asks the record filter about the whole table.
    changeViewOnce([&] {
        Table1->setFiltered(false);
        Table1->cancelRange();
        Table1->setIndexName(index);
        // The index's range narrows the records to those equal without regard to case; the
        // record filter then decides exactly. An empty text also matches records whose field
        // was never written, which a range on the empty text would leave out.
        if (!text.isEmpty())
            Table1->setRange(text);
        Table1->setFiltered(true);
    });
}

void TGUARDA::clearFilter() {
    changeViewOnce([this] {
        Table1->setFiltered(false);
        Table1->cancelRange();
        Table1->setIndexName(titleIndex);
    });
}

void TGUARDA::changeViewOnce(const std::function<void()>& change) {
    // The cover follows once at the end, not at each of the moves the switch makes.
    m_settingView = true;
    try {
        Table1->changeView(change);
    } catch (...) {
        m_settingView = false;
        refreshCover();
        throw;
    }
    m_settingView = false;
    refreshCover();
}

void TGUARDA::KindChange() {
    applyFilter(kindIndex, Kind->currentText());
    setPrompt(Actors, actorPrompt);
    setPrompt(rate, ratePrompt);
}

void TGUARDA::ActorsChange() {
    applyFilter(actorIndex, Actors->currentText());
    setPrompt(Kind, kindPrompt);
    setPrompt(rate, ratePrompt);
}

void TGUARDA::rateChange() {
    applyFilter(rateIndex, rate->currentText());
    setPrompt(Kind, kindPrompt);
    setPrompt(Actors, actorPrompt);
}

void TGUARDA::setPrompt(QComboBox* box, const QString& prompt) {
    prompt::show(box, prompt);
    m_filterText[box] = prompt;
}

void TGUARDA::setPrompts() {
    setPrompt(Kind, kindPrompt);
    setPrompt(Actors, actorPrompt);
    setPrompt(rate, ratePrompt);
}

void TGUARDA::setSearchPrompt() {
    prompt::show(Edit1, Radio1->isChecked() ? englishSearchPrompt : italianSearchPrompt);
}

void TGUARDA::Button1Click() {
    Sound2->Play();
    clearFilter();
    setPrompts();
}

void TGUARDA::Edit1Click() {
    Edit1->clear();
}

void TGUARDA::Edit1Change() {
    if (!Table1->active())
        return;
    // The whole text is a key for the active index's first field, as typed.
    Table1->findNearest(Edit1->text());
}

void TGUARDA::DBNavigator1Click() {
    Sound3->Play();
}

void TGUARDA::Image2Click() {
    Sound3->Play();
    if (PREVIEW)
        PREVIEW->Show();
}

void TGUARDA::ImgBtn1Click() {
    Sound2->Play();
    if (GUARDAHELP)
        GUARDAHELP->ShowModal();
}

void TGUARDA::Radio1Click() {
    Sound2->Play();
    showLanguage({QStringLiteral("Kind"), QStringLiteral("Lenght"), QStringLiteral("My Opinion"),
                  QStringLiteral("Support ID"), QStringLiteral("Actor"), QStringLiteral("Already Saw"),
                  QStringLiteral("All"), QStringLiteral("Title"), englishSearchPrompt});
}

void TGUARDA::Radio2Click() {
    Sound2->Play();
    showLanguage({QStringLiteral("Genere"), QStringLiteral("Durata"), QStringLiteral("Giudizio"),
                  QStringLiteral("ID Supporto"), QStringLiteral("Attore"), QStringLiteral("Gi\u00e0 Visto"),
                  QStringLiteral("Tutti"), QStringLiteral("Titolo Film"), italianSearchPrompt});
}

void TGUARDA::showLanguage(const LanguageTexts& texts) {
    Label1->setText(texts.kind);
    Label2->setText(texts.length);
    Label3->setText(texts.opinion);
    Label4->setText(texts.supportId);
    Label6->setText(texts.actor);
    DBCheckBox1->setText(texts.alreadySaw);
    Button1->setText(texts.all);
    DBGrid1->setColumnTitle(0, texts.title);
    prompt::show(Edit1, texts.searchPrompt);
    for (QLabel* l : {Label1, Label2, Label3, Label4, Label6})
        l->adjustSize();
}
