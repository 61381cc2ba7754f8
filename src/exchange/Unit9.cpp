/*
 * Runs the window that works out which of a friend's titles the user lacks. The friend's copy
 * (Table4) is merged into the exchange list (Table3), the titles of the user's own catalogue
 * (Table1) are then deleted from that list, and what remains can be printed through PRINTLIST.
 * FormShow opens the catalogue and the list and empties the list before the user can act, and
 * FormClose closes both. The handlers share Table3, the progress bar and the language, which is
 * read from Radio2 whenever a text is chosen.
 */
#include "exchange/Unit9.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>

#include <tuple>

#include "app/Artwork.h"
#include "app/Product.h"
#include "app/Unit1.h"
#include "app/Unit17.h"
#include "app/WindowLook.h"
#include "exchange/ExchangeArtwork.h"
#include "exchange/Unit11.h"
#include "platform/db/DataSource.h"
#include "platform/db/Table.h"
#include "platform/sound/SoundPlayer.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/HandlerGuard.h"
#include "platform/widgets/CylinderProgress.h"
#include "platform/widgets/DBGrid.h"
#include "platform/widgets/ImageButton.h"
#include "platform/widgets/LanguageRadio.h"
#include "platform/widgets/LinkLabel.h"
#include "store/CatalogueTables.h"

TSCAMBIO* SCAMBIO = nullptr;

namespace {

const QColor yellow(255, 255, 0);
const QColor red(255, 0, 0);
const QColor moneyGreen(192, 220, 192);
const QColor paleBlue(240, 251, 255);

QFont counterFont() {
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("DejaVu Sans")});
    font.setPixelSize(11);
    font.setBold(true);
    return font;
}

// The button takes its size from the normal picture, so both pictures should have the same size.
ImageButton* iconButton(QWidget* parent, QPoint at, const QPixmap& normal, const QPixmap& pressed,
                        const QString& name) {
    auto* b = new ImageButton(parent);
    b->setGeometry(QRect(at, normal.size()));
    b->setFaces(normal, pressed, pressed);
    b->setCursor(Qt::PointingHandCursor);
    b->setAccessibleName(name);
    return b;
}

// `rows` is the colour of the text in the rows, not of their background, which is white in both
// grids; `heading` colours the text of the column header.
DBGrid* titleGrid(QWidget* parent, const QRect& place, db::DataSource* source, const QColor& rows,
                  const QColor& fixed, const QColor& heading) {
    auto* grid = new DBGrid(parent);
    grid->setGeometry(place);
    grid->setFont(look::verdana(11, true));
    grid->horizontalHeader()->setFont(look::verdana(11, true));
    grid->addColumn(store::field::Title, QStringLiteral("Title"), 284);
    // Not read-only: Ctrl+Delete removes a record. The cells themselves are not edited.
    grid->setReadOnly(false);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setIndicator(true);
    grid->setFixedColor(fixed);
    grid->setShowGrid(true);
    QPalette palette = grid->palette();
    palette.setColor(QPalette::Text, rows);
    palette.setColor(QPalette::Base, Qt::white);
    // The selection stays visible when the grid loses the focus.
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Highlight, QColor(0, 0, 128));
        palette.setColor(group, QPalette::HighlightedText, Qt::white);
    }
    grid->setPalette(palette);
    QPalette head = grid->horizontalHeader()->palette();
    head.setColor(QPalette::ButtonText, heading);
    head.setColor(QPalette::WindowText, heading);
    grid->horizontalHeader()->setPalette(head);
    grid->setDataSource(source);
    return grid;
}

} // namespace

TSCAMBIO::TSCAMBIO(QWidget* parent) : TForm(parent) {
    setObjectName(QStringLiteral("SCAMBIO"));
    setClientSize(692, 473);
    look::setProductCaption(this);

    Table1 = new db::Table(this);
    Table1->setDatabaseName(store::kAlias);
    Table1->setTableName(store::kCatalogueFile);
    DataSource1 = new db::DataSource(this);
    DataSource1->setDataSet(Table1);
    Table4 = new db::Table(this);
    Table4->setDatabaseName(store::kFloppyFolder);
    // Read-only, so loading never writes to the friend's floppy.
    Table4->setTableName(store::kFloppyFile);
    // A friend's copy opens only in one of the layouts a backup writes.
    Table4->setReadOnly(true);
    Table4->setAcceptedDefinitions(store::floppyDefs());
    Table3 = new db::Table(this);
    Table3->setDatabaseName(store::kAlias);
    Table3->setTableName(store::kExchangeFile);
    DataSource2 = new db::DataSource(this);
    DataSource2->setDataSet(Table3);
    // The list is not emptied before this move, so loading a second floppy adds to the titles
    // already there instead of replacing them.
    BatchMove3.setSource(Table4);
    BatchMove3.setDestination(Table3);
    BatchMove3.setMode(db::BatchMode::AppendUpdate);
    // The direction matters: the catalogue is the source and is only read, while the matching
    // records disappear from the exchange list. Swapped, this would delete the user's own titles.
    // If the list holds A, B and C and the catalogue has B, then A and C remain.
    BatchMove4.setSource(Table1);
    BatchMove4.setDestination(Table3);
    BatchMove4.setMode(db::BatchMode::Delete);
    Sound2 = new SoundPlayer(QStringLiteral("Sounds\\02.wav"), this);
    Sound4 = new SoundPlayer(QStringLiteral("Sounds\\04.wav"), this);

    // The controls must exist before they can be connected. It also means that checking Radio2
    // while they are built cannot run Radio2Click, with its sound, as the window is made.
    buildControls();
    connectHandlers();
}

void TSCAMBIO::buildControls() {
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    setAutoFillBackground(true);

    Image1 = look::addBackground(this, 1);
    Image2 = look::addPicture(this, {}, artwork::titleBanner(QStringLiteral("eXchange"), QSize(350, 60)),
                              {168, 8, 350, 60}, QStringLiteral("eXchange"));
    Image3 = look::addPicture(this, {}, artwork::decoration(1, QSize(60, 60)), {312, 416, 60, 60});
    Image4 = look::addPicture(this, {}, artwork::decoration(2, QSize(60, 60)), {72, 5, 60, 60});
    Image5 = look::addPicture(this, {}, artwork::decoration(3, QSize(60, 60)), {552, 5, 60, 60});
    RaylightURLLabel2 =
        new LinkLabel(QStringLiteral("More FREE Software HERE!"), product::makerUrl, QColor(0, 255, 0), this);
    RaylightURLLabel2->setGeometry(235, 56, 193, 16);

    const QFont counters = counterFont();
    Label3 = look::addCaption(this, QStringLiteral("Label3"), QStringLiteral("My Titles:"), {24, 72}, yellow,
                              counters);
    Label4 = look::addCaption(this, QStringLiteral("Label4"), QStringLiteral("0"), {83, 72}, red, counters);
    Label2 = look::addCaption(this, QStringLiteral("Label2"), QStringLiteral("Titles to verify:"), {352, 72},
                              yellow, counters);
    Label1 = look::addCaption(this, QStringLiteral("Label1"), QStringLiteral("0"), {464, 72}, red, counters);
    // Needs both captions and both counters, so it comes after all four are made.
    placeCounters();

    // This grid shows the catalogue itself, so a record removed here with Ctrl+Delete leaves the
    // user's own file, whereas in DBGrid2 it only leaves the exchange list.
    DBGrid1 = titleGrid(this, {24, 88, 317, 237}, DataSource1, QColor(0, 128, 0), moneyGreen, Qt::black);
    DBGrid1->setAccessibleName(QStringLiteral("My titles"));
    DBGrid2 = titleGrid(this, {350, 88, 317, 237}, DataSource2, QColor(0, 0, 255), paleBlue, Qt::black);
    DBGrid2->setAccessibleName(QStringLiteral("Titles from the floppy"));

    progress = new CylinderProgress(this);
    progress->setGeometry(24, 336, 641, 33);
    progress->setDoneText(QStringLiteral("eXchange Completed!"));
    progress->setAccessibleName(QStringLiteral("Exchange progress"));

    Label7 = look::addCaption(this, QStringLiteral("Label7"), QStringLiteral("Load from floppy"), {24, 384},
                              yellow);
    ImgBtn3 = iconButton(this, {148, 376}, exchangeart::floppyIcon(false), exchangeart::floppyIcon(true),
                         QStringLiteral("Load from floppy"));
    button2 = new ImageButton(this);
    button2->setGeometry(280, 371, 120, 50);
    button2->setFaces(artwork::buttonFace(QStringLiteral("eXchange!"), QSize(120, 50), false),
                      artwork::buttonFace(QStringLiteral("eXchange!"), QSize(120, 50), true),
                      artwork::buttonFace(QStringLiteral("eXchange!"), QSize(120, 50), true));
    button2->setCursor(Qt::PointingHandCursor);
    button2->setAccessibleName(QStringLiteral("eXchange!"));
    Label8 =
        look::addCaption(this, QStringLiteral("Label8"), QStringLiteral("Erase list"), {544, 384}, yellow);
    ImgBtn4 = iconButton(this, {636, 376}, exchangeart::floppyIcon(false), exchangeart::floppyIcon(true),
                         QStringLiteral("Erase list"));
    Label5 =
        look::addCaption(this, QStringLiteral("Label5"), QStringLiteral("Print list"), {544, 416}, yellow);
    ImgBtn1 = iconButton(this, {636, 408}, exchangeart::printerIcon(false), exchangeart::printerIcon(true),
                         QStringLiteral("Print list"));

    Radio2 = new LanguageRadio(Language::English, {56, 424}, this);
    Radio1 = new LanguageRadio(Language::Italian, {56, 448}, this);
    // Matches the English captions given above; english() depends on this button from here on.
    Radio2->setChecked(true);

    ImgBtn2 = new ImageButton(this);
    ImgBtn2->setGeometry(600, 440, 70, 30);
    ImgBtn2->setFaces(artwork::helpButtonFace(false), artwork::helpButtonFace(true),
                      artwork::helpButtonFace(true));
    ImgBtn2->setHint(QStringLiteral("HELP FOR THIS PAGE"));
    ImgBtn2->setAccessibleName(QStringLiteral("HELP FOR THIS PAGE"));

    // Neither button is ever seen. Button1 is clicked from code by FormShow to reset the list, and
    // Button5 shares its handler with the visible button2.
    Button5 = new QPushButton(QStringLiteral("Button5"), this);
    Button5->setGeometry(24, 8, 75, 25);
    Button5->hide();
    Button1 = new QPushButton(QStringLiteral("Button1"), this);
    Button1->setGeometry(24, 32, 75, 25);
    Button1->hide();
}

void TSCAMBIO::connectHandlers() {
    // Another program's change of the catalogue or of the list is told in the window's language.
    auto guarded = [this](auto handler) {
        return [this, handler] { ui::guard([this, &handler] { db::refusingChangedElsewhere(!english(), handler); }); };
    };
    connect(Button1, &QPushButton::clicked, this, guarded([this] { Button1Click(); }));
    connect(ImgBtn3, &ImageButton::clicked, this, guarded([this] { ImgBtn3Click(); }));
    connect(button2, &ImageButton::clicked, this, guarded([this] { Button5Click(); }));
    connect(Button5, &QPushButton::clicked, this, guarded([this] { Button5Click(); }));
    connect(ImgBtn4, &ImageButton::clicked, this, guarded([this] { ImgBtn4Click(); }));
    connect(ImgBtn1, &ImageButton::clicked, this, guarded([this] { ImgBtn1Click(); }));
    connect(ImgBtn2, &ImageButton::clicked, this, guarded([this] { ImgBtn2Click(); }));
    connect(Radio2, &LanguageRadio::chosen, this, guarded([this] { Radio2Click(); }));
    connect(Radio1, &LanguageRadio::chosen, this, guarded([this] { Radio1Click(); }));
}

bool TSCAMBIO::english() const {
    return Radio2->isChecked();
}

// The counters sit after their captions; a longer caption (the Italian ones) pushes its counter right
// instead of covering it.
void TSCAMBIO::placeCounters() {
    // The number is the counter's usual place, the same x as in buildControls. A caption at 24
    // that is 70 pixels wide ends at 93, so its counter moves to 98; one 50 wide ends at 73 and
    // the counter stays at 83. Starting from the fixed x each time lets the counter return when
    // the caption gets shorter.
    for (auto [caption, counter, x] : {std::tuple{Label3, Label4, 83}, std::tuple{Label2, Label1, 464}}) {
        caption->adjustSize();
        counter->adjustSize();
        counter->move(std::max(x, caption->geometry().right() + 5), counter->y());
    }
}

// The label is resized with its text, or a number with more digits would be cut off. It is not
// moved; that is the work of placeCounters.
void TSCAMBIO::setCount(QLabel* counter, int count) {
    counter->setText(QString::number(count));
    counter->adjustSize();
}

// The window hides the menu itself, whoever shows it; the list starts empty at every showing.
void TSCAMBIO::FormShow() {
    // The tables are opened before the menu is hidden: if an exception leaves this call, the lines
    // below do not run and the menu is still there.
    db::refusingChangedElsewhere(!english(), [this] {
        Table1->open();
        Table3->open();
        setCount(Label4, Table1->recordCount());
    });
    if (MAIN)
        MAIN->Hide();
    // click() works on a hidden button and goes through the connection, so the reset runs inside
    // the same guard as a user's click.
    Button1->click();
}

// The list's records are left in the file; the next FormShow clears them.
void TSCAMBIO::FormClose() {
    Table1->close();
    Table3->close();
    if (MAIN)
        MAIN->Show();
}

// Shared by the silent reset at showing and by the user's "Erase list". The bar goes back to 0 as
// well, because fillProgress starts from wherever it stands.
void TSCAMBIO::emptyList() {
    Table3->close();
    Table3->emptyTable(); // needs the table to itself
    Table3->open();
    progress->setPosition(0);
    setCount(Label1, Table3->recordCount());
}

void TSCAMBIO::Button1Click() {
    emptyList();
    Label2->setText(QStringLiteral("Titles to verify:")); // English whatever the language
    placeCounters();
}

void TSCAMBIO::ImgBtn4Click() {
    Sound2->Play();
    emptyList();
    Label2->setText(english() ? QStringLiteral("Titles to verify:")
                              : QStringLiteral("Titoli da verificare:"));
    placeCounters();
}

// Merges the floppy's titles into the list after the user confirms the prompt. The count, the
// caption and the success message come after the move, so a failure skips all three and only the
// error is shown.
void TSCAMBIO::ImgBtn3Click() {
    Sound2->Play();
    ui::DrivePromptRequest prompt;
    prompt.text = english() ? QStringLiteral("Insert the floppy in drive A")
                            : QStringLiteral("Inserisci il floppy nel drive A");
    prompt.english = english();
    if (!ui::dialogs().showDrivePrompt(prompt))
        return; // cancelled: the list stays as it is
    progress->setPosition(0);
    // Whatever the engine's reason (no floppy, no copy on it, a damaged file), the user is told the
    // one thing he can act on; only another program's change of the list is told as that.
    const auto floppyDamaged = [this] {
        return KovaltError(english() ? QStringLiteral("Floppy Damaged or not present!")
                                     : QStringLiteral("Floppy Danneggiato o Assente!"));
    };
    // Nothing here opens Table4 beforehand, so a missing floppy first shows as a failure of this
    // move.
    try {
        BatchMove3.execute();
    } catch (const db::EngineError& error) {
        // A bare throw passes on the original exception, so the wrapper set up in connectHandlers
        // still sees an EngineError of kind Busy and can word it.
        if (error.kind() == db::EngineError::Kind::Busy)
            throw;
        throw floppyDamaged();
    } catch (...) {
        throw floppyDamaged();
    }
    setCount(Label1, Table3->recordCount());
    Label2->setText(english() ? QStringLiteral("Titles to verify") : QStringLiteral("Titoli da verificare"));
    placeCounters();
    ui::dialogs().showMessage(english() ? QStringLiteral("Database imported correctly")
                                        : QStringLiteral("Database importato correttamente"));
}

// Reduces the list to the titles the user lacks. Example: 40 titles loaded, 25 of them in the
// catalogue; the first count, 40, only decides whether there is anything to compare, and the
// second, 15, becomes the bar's maximum and the number shown.
void TSCAMBIO::Button5Click() {
    int n = Table3->recordCount();
    if (n != 0) {
        Sound4->Play();
        BatchMove4.execute();
    }
    n = Table3->recordCount();
    if (n != 0) {
        // Set before fillProgress, whose loop ends at this maximum.
        progress->setMaximum(n);
        fillProgress(n);
        setCount(Label1, n);
    }
    Label2->setText(english() ? QStringLiteral("Titles I miss:") : QStringLiteral("Titoli mancanti:"));
    placeCounters();
    // Also serves the empty list, for which the block above is skipped: the counter then shows 0
    // and the bar stays where it was.
    setCount(Label1, n);
}

// The bar runs from where it stands to `remaining`, one step per title as far as the numbers go, but
// it is repainted only when the shown percentage changes: at most about a hundred repaints, however
// long the list. It always takes at least one step, clamped when it already stands at the end.
void TSCAMBIO::fillProgress(int remaining) {
    int shown = progress->percent();
    int position = progress->position();
    do {
        ++position;
        // Passes over positions that would show the same percentage. The limit `remaining` stops
        // the skipping at the last title, so the final position is set exactly even when the
        // percentage no longer changes.
        while (position < remaining && progress->percentAt(position) == shown)
            ++position;
        progress->setPosition(position);
        shown = progress->percent();
        // Read back because the bar clamps what it is given. Standing at 15 of 15, the loop tries
        // 16, gets 15 back and ends after that one step.
        position = progress->position();
    } while (position != remaining && position < progress->maximum());
}

void TSCAMBIO::ImgBtn1Click() {
    Sound2->Play();
    const QString heading = english() ? QStringLiteral("TITLES I NEED") : QStringLiteral("TITOLI MANCANTI");
    // Set before the preview, since the report's layout handler reads this caption to choose the
    // name of the print job. With an empty list the heading still changes but no preview opens.
    PRINTLIST->QRLabel3->setCaption(heading);
    if (Table3->recordCount() > 0)
        PRINTLIST->QuickRep1->preview(); // returns when the user closes the preview
}

void TSCAMBIO::ImgBtn2Click() {
    Sound2->Play();
    if (SCAMBIOHELP)
        SCAMBIOHELP->ShowModal();
}

// Changes the captions in place; the report's heading is not touched, as ImgBtn1Click sets it at
// each printing.
void TSCAMBIO::Radio2Click() {
    Sound2->Play();
    Label3->setText(QStringLiteral("My Titles"));
    Label2->setText(QStringLiteral("Titles to verify"));
    Label7->setText(QStringLiteral("Load from floppy"));
    Label8->setText(QStringLiteral("Erase list"));
    Label5->setText(QStringLiteral("Print list"));
    DBGrid1->setColumnTitle(0, QStringLiteral("Title"));
    DBGrid2->setColumnTitle(0, QStringLiteral("Title"));
    // Only these three are resized here: Label3 and Label2 are resized by placeCounters, which
    // also has to move their counters.
    for (QLabel* l : {Label7, Label8, Label5})
        l->adjustSize();
    placeCounters();
}

// The Italian counterpart of Radio2Click; a caption added to one needs its translation in the
// other, or it keeps the previous language after a switch.
void TSCAMBIO::Radio1Click() {
    Sound2->Play();
    Label3->setText(QStringLiteral("Titoli miei"));
    Label2->setText(QStringLiteral("Titoli da verificare"));
    Label7->setText(QStringLiteral("Carica da floppy"));
    Label8->setText(QStringLiteral("Cancella lista"));
    Label5->setText(QStringLiteral("Stampa lista"));
    DBGrid1->setColumnTitle(0, QStringLiteral("Titoli"));
    DBGrid2->setColumnTitle(0, QStringLiteral("Titoli"));
    for (QLabel* l : {Label7, Label8, Label5})
        l->adjustSize();
    placeCounters();
}
