/*
 * Builds the main menu and answers its buttons, its animated title and its own showing, hiding and
 * closing. The constructor creates the widgets, then connects their signals to the handlers below,
 * each wrapped in ui::guard. Five buttons go through openWorkingWindow, which swaps the menu for
 * another window; the statistics button first checks that there are records. The title runs while
 * the menu is on screen, and stopping it leads back to its still picture through titleStop.
 */
#include "app/Unit1.h"

#include <QApplication>
#include <QLabel>

#include "app/Artwork.h"
#include "app/Product.h"
#include "app/WindowLook.h"
#include "browse/Unit6.h"
#include "covers/Unit12.h"
#include "entry/Unit3.h"
#include "exchange/Unit9.h"
#include "maintenance/Unit5.h"
#include "platform/db/Table.h"
#include "platform/sound/SoundPlayer.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/HandlerGuard.h"
#include "platform/widgets/FrameAnimator.h"
#include "platform/widgets/ImageButton.h"
#include "platform/widgets/LinkLabel.h"
#include "stats/Unit7.h"

// The constructor does not set this pointer, so it stays null until the code that creates the menu
// assigns it.
TMAIN* MAIN = nullptr;

namespace {

const QString kMoreSoftware = QStringLiteral("More FREE Software HERE!");

// The size given here and the size of both faces must agree: 190 x 65 appears in all three places.
ImageButton* menuButton(QWidget* window, const QString& name, const QString& words, QPoint at) {
    auto* button = new ImageButton(window);
    button->setObjectName(name);
    button->setGeometry(QRect(at, QSize(190, 65)));
    button->setCursor(Qt::PointingHandCursor);
    // The face under the pointer is drawn when the pointer first comes: the menu shows sooner.
    const LazyPixmap lit([words] { return artwork::buttonFace(words, QSize(190, 65), true); });
    // Only the normal face is drawn now. The same lazy picture serves for both other states, and
    // it holds its own copy of the words because it may be drawn long after this function returns.
    button->setFaces(artwork::buttonFace(words, QSize(190, 65), false), lit, lit);
    button->setCaption(words);
    return button;
}

QLabel* decorationAt(QWidget* window, const QString& name, int which, QPoint at) {
    return look::addPicture(window, name, artwork::decoration(which, QSize(60, 60)), QRect(at, QSize(60, 60)),
                            QStringLiteral("Decoration"));
}

// Every link made here leads to product::makerUrl; the text is only what the user reads.
LinkLabel* link(QWidget* window, const QString& name, const QString& text, QRect place,
                const QColor& colour) {
    auto* label = new LinkLabel(text, product::makerUrl, colour, window);
    label->setObjectName(name);
    label->setGeometry(place);
    label->setFont(look::verdana(11));
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

TMAIN::TMAIN(QWidget* parent) : TForm(parent) {
    setObjectName(QStringLiteral("MAIN"));
    setClientSize(692, 473);
    look::setProductCaption(this);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(0x03, 0x03, 0x03)); // the near-black grey under the picture
    setPalette(palette);
    setAutoFillBackground(true);

    // Created before the other widgets so that they stack above it.
    Image1 = look::addBackground(this, 0);

    title = new FrameAnimator(this);
    title->setObjectName(QStringLiteral("title"));
    title->setGeometry(153, 32, 400, 100);
    title->setCursor(Qt::PointingHandCursor);
    title->setToolTip(QStringLiteral("START/SOP FLASH"));
    // The still frame shows at once; the others are drawn as the animation first reaches them.
    QList<LazyPixmap> frames;
    // Each frame captures i by value, since it may be drawn after the loop has ended; a reference
    // would dangle. Frame 0 is the still picture that titleStop returns to.
    for (int i = 0; i < artwork::kBannerFrames; ++i)
        frames << LazyPixmap([i] { return artwork::bannerFrame(QSize(400, 100), i); });
    title->setFramesDrawnWhenShown(frames, 90);

    RaylightURLLabel1 = link(this, QStringLiteral("RaylightURLLabel1"), product::makerUrlText,
                             {275, 0, 158, 16}, QColor(0x80, 0xc0, 0xff));
    Label1 = look::addLabel(this, QStringLiteral("Label1"), QStringLiteral("PROUDLY PRESENTS:"),
                            {275, 16, 158, 16}, Qt::yellow, 11, Qt::AlignCenter);
    Label3 = look::addLabel(this, QStringLiteral("Label3"), product::makerNotice, {267, 128, 174, 16},
                            Qt::red, 11, Qt::AlignCenter);
    Label2 = look::addLabel(this, QStringLiteral("Label2"),
                            QStringLiteral("THE DEFINITIVE PERSONAL DIVX DATABASE MANAGER"),
                            {145, 144, 400, 16}, QColor(0x40, 0x80, 0xff), 11, Qt::AlignCenter);

    // The numbers do not follow the positions: the top row is 1, 5, 6 and the bottom row 3, 4, 2.
    // Columns are 216 pixels apart (40, 256, 472), leaving 26 between buttons.
    ImgBtn1 = menuButton(this, QStringLiteral("ImgBtn1"), QStringLiteral("Browse Records"), {40, 240});
    ImgBtn5 = menuButton(this, QStringLiteral("ImgBtn5"), QStringLiteral("Insert Titles"), {256, 240});
    ImgBtn5->setHint(QStringLiteral("INSERT NEW TITLES IN DATABASE"));
    ImgBtn6 = menuButton(this, QStringLiteral("ImgBtn6"), QStringLiteral("Edit Database"), {472, 240});
    ImgBtn3 = menuButton(this, QStringLiteral("ImgBtn3"), QStringLiteral("Kovalt eXchange"), {40, 392});
    ImgBtn4 = menuButton(this, QStringLiteral("ImgBtn4"), QStringLiteral("Statistics"), {256, 392});
    ImgBtn2 = menuButton(this, QStringLiteral("ImgBtn2"), QStringLiteral("Print Studio"), {472, 392});

    // One picture sits above each button, ending 4 pixels short of it: 176 + 60 = 236 over the row
    // at 240, and 328 + 60 = 388 over the row at 392.
    Image2 = decorationAt(this, QStringLiteral("Image2"), 0, {104, 176});
    Image3 = decorationAt(this, QStringLiteral("Image3"), 1, {320, 176});
    Image4 = decorationAt(this, QStringLiteral("Image4"), 2, {536, 176});
    Image5 = decorationAt(this, QStringLiteral("Image5"), 3, {96, 328});
    Image6 = decorationAt(this, QStringLiteral("Image6"), 4, {320, 328});
    Image7 = decorationAt(this, QStringLiteral("Image7"), 5, {536, 328});

    RaylightURLLabel2 = link(this, QStringLiteral("RaylightURLLabel2"), kMoreSoftware, {499, 457, 193, 16},
                             QColor(0, 255, 0));
    RaylightURLLabel3 =
        link(this, QStringLiteral("RaylightURLLabel3"), kMoreSoftware, {0, 457, 193, 16}, Qt::yellow);
    RaylightURLLabel4 =
        link(this, QStringLiteral("RaylightURLLabel4"), kMoreSoftware, {499, 0, 193, 16}, Qt::cyan);
    RaylightURLLabel5 =
        link(this, QStringLiteral("RaylightURLLabel5"), kMoreSoftware, {0, 0, 193, 16}, Qt::white);

    Sound1 = new SoundPlayer(QStringLiteral("Sounds/01.wav"), this);
    Sound2 = new SoundPlayer(QStringLiteral("Sounds/02.wav"), this);

    // Wraps a handler in a callable that takes no arguments and runs it inside ui::guard. The
    // handler is copied in, so the connection does not depend on the constructor's locals.
    const auto guarded = [](auto handler) { return [handler] { ui::guard(handler); }; };
    connect(title, &FrameAnimator::clicked, this, guarded([this] { titleClick(); }));
    connect(title, &FrameAnimator::stopped, this, guarded([this] { titleStop(); }));
    // Pairs each button with its click handler; a new button needs an entry here to get its sounds
    // as well as its action.
    const std::pair<ImageButton*, void (TMAIN::*)()> buttons[] = {
        {ImgBtn1, &TMAIN::ImgBtn1Click}, {ImgBtn2, &TMAIN::ImgBtn2Click}, {ImgBtn3, &TMAIN::ImgBtn3Click},
        {ImgBtn4, &TMAIN::ImgBtn4Click}, {ImgBtn5, &TMAIN::ImgBtn5Click}, {ImgBtn6, &TMAIN::ImgBtn6Click}};
    for (const auto& [button, handler] : buttons) {
        connect(button, &ImageButton::mouseEnter, this, guarded([this] { ImgBtnMouseEnter(); }));
        connect(button, &ImageButton::mouseDown, this, guarded([this] { ImgBtnMouseDown(); }));
        // The member pointer is copied into h because the array is gone once the constructor
        // returns.
        connect(button, &ImageButton::clicked, this, guarded([this, h = handler] { (this->*h)(); }));
    }
}

void TMAIN::FormShow() {
    title->start();
}

// The title's stopped signal is connected to titleStop, so hiding the menu also leads back to the
// still picture.
void TMAIN::FormHide() {
    title->stop();
}

// This only asks the event loop to end; main then destroys the windows after exec returns.
void TMAIN::FormClose() {
    QCoreApplication::quit();
}

void TMAIN::titleClick() {
    if (title->animating())
        title->stop();
    else
        title->start();
    // Played whether the click started or stopped the animation.
    Sound2->Play();
}

void TMAIN::titleStop() {
    title->setFrameIndex(0);
}

void TMAIN::ImgBtnMouseEnter() {
    Sound1->Play();
}

void TMAIN::ImgBtnMouseDown() {
    Sound2->Play();
}

// The window must already exist. It is shown before the menu hides, so the program is not left
// without a window in between, and if Show throws, the menu stays. Hide is used rather than Close
// because closing the menu ends the program.
void TMAIN::openWorkingWindow(TForm* window) {
    window->Show();
    Hide();
}

// The window pointer is read at the click, not when the menu is built, because the working windows
// are created after the menu.
void TMAIN::ImgBtn1Click() {
    openWorkingWindow(GUARDA);
}

void TMAIN::ImgBtn2Click() {
    openWorkingWindow(PRINTSTUDIO);
}

void TMAIN::ImgBtn3Click() {
    openWorkingWindow(SCAMBIO);
}

void TMAIN::ImgBtn5Click() {
    openWorkingWindow(INSERTREC);
}

void TMAIN::ImgBtn6Click() {
    openWorkingWindow(UTILITY);
}

// The statistics need at least one record: an empty catalogue is refused and the menu stays, with
// the statistics table left open. The table may have stayed open since start-up while other windows
// inserted, restored or erased through their own cursors, so it is re-read before it is counted.
void TMAIN::ImgBtn4Click() {
    STATISTICS->Table1->open();
    STATISTICS->Table1->refresh();
    if (STATISTICS->Table1->recordCount() <= 0) {
        ui::dialogs().showMessage(QStringLiteral("EMPTY DATABASE!"));
        return;
    }
    // Does not use openWorkingWindow, since hiding the menu here depends on a second count.
    STATISTICS->Show();
    // Show can run the statistics window's own code, so the table is counted again afterwards.
    // With 12 records before and after, the menu hides; if the count has dropped to 0, the menu
    // stays on screen.
    if (STATISTICS->Table1->recordCount() > 0)
        Hide();
}
