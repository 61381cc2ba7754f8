/*
 * Runs the cover studio window, where the text of one combo box decides which of four previews are
 * visible and which frames of the cover sheet are filled on printing. The constructor builds the
 * controls and only then connects them. A Load button puts a picture into its preview, where it
 * waits until Button2Click hands it to STAMPA's frames and opens the report's preview. STAMPA must
 * therefore exist before Print is pressed, while MAIN and PRINTSTUDIOHELP are tested for null.
 */
#include "covers/Unit12.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/Artwork.h"
#include "app/Product.h"
#include "app/Unit1.h"
#include "app/Unit16.h"
#include "app/WindowLook.h"
#include "covers/CoverPreview.h"
#include "covers/StudioArtwork.h"
#include "covers/Unit13.h"
#include "platform/picture/Picture.h"
#include "platform/sound/SoundPlayer.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/HandlerGuard.h"
#include "platform/report/PictureBytes.h"
#include "platform/widgets/FrameAnimator.h"
#include "platform/widgets/ImageButton.h"
#include "platform/widgets/LinkLabel.h"

// The constructor does not set this pointer, so whoever creates the window has to assign it.
TPRINTSTUDIO* PRINTSTUDIO = nullptr;

namespace {

// These texts are both the list's entries and the keys that previewsFor and sheetPictures compare
// with. The comparison is exact and case-sensitive, so "one front cd cover" typed in lower case
// matches nothing.
const QString oneFront = QStringLiteral("ONE FRONT CD COVER");
const QString twoFronts = QStringLiteral("TWO FRONT CD COVERS");
const QString oneBack = QStringLiteral("ONE BACK CD COVER");
const QString twoBacks = QStringLiteral("TWO BACK CD COVERS");
const QString frontAndBack = QStringLiteral("ONE FRONT & BACK CD COVER");
const QString dvd = QStringLiteral("ONE DVD FULL COVER"); // only by typing: shows no preview

const QString jpgFilter = QStringLiteral("Jpg Image (*.jpg)");
const QString jpegFilter = QStringLiteral("Jpeg Image (*.jpg)");

// Which previews a layout shows: front left, front right, back left, back right.
struct Shown {
    // The order is the screen's, not the numbers': image5 comes last. previewsFor fills these by
    // position and all four are bool, so reordering them would compile and show the wrong
    // previews.
    bool image4, image7, image6, image5;
};

// An empty result differs from four false values: the first leaves the window as it is, the second
// hides all the previews and their buttons.
std::optional<Shown> previewsFor(const QString& layout) {
    if (layout == oneFront)
        return Shown{true, false, false, false};
    if (layout == twoFronts)
        return Shown{true, true, false, false};
    // A single back uses the right-hand preview, so its picture stays in view when the user
    // changes to two backs or to front and back.
    if (layout == oneBack)
        return Shown{false, false, false, true};
    if (layout == twoBacks)
        return Shown{false, false, true, true};
    if (layout == frontAndBack)
        return Shown{true, false, false, true};
    if (layout == dvd)
        return Shown{false, false, false, false};
    return std::nullopt; // a text being typed or misspelt changes nothing
}

} // namespace

TPRINTSTUDIO::TPRINTSTUDIO(QWidget* parent) : TForm(parent) {
    setObjectName(QStringLiteral("PRINTSTUDIO"));
    setClientSize(692, 473);
    look::setProductCaption(this);
    Sound2 = new SoundPlayer(QStringLiteral("Sounds\\02.wav"), this);
    // This must come before connectHandlers, which needs the control pointers. Filling the combo
    // box also changes its current text, and a connected ComboBox1Change would then use previews
    // that are not created yet.
    buildControls();
    connectHandlers();
}

void TPRINTSTUDIO::buildControls() {
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    setAutoFillBackground(true);

    Image1 = look::addBackground(this, 5);
    ANI1 = new FrameAnimator(this);
    ANI1->setGeometry(144, 8, 425, 100);
    ANI1->setFrames(studioart::banner(QSize(425, 100)), 90);
    ANI1->setCursor(Qt::PointingHandCursor);
    ANI1->setToolTip(QStringLiteral("START/STOP FLASH"));
    ANI1->setAccessibleName(QStringLiteral("START/STOP FLASH"));
    ANI1->setAccessibleDescription(QStringLiteral("PRINT STUDIO"));
    Image2 = look::addPicture(this, {}, artwork::decoration(4, QSize(105, 105)), {32, 8, 105, 105});
    Image3 = look::addPicture(this, {}, artwork::decoration(5, QSize(105, 105)), {560, 8, 105, 105});

    Label1 = look::addLabel(this, QStringLiteral("Label1"), QStringLiteral("Select Cover type"),
                            {288, 96, 115, 13}, QColor(255, 255, 0), 11);
    Label1->adjustSize();
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setEditable(true);
    // By default an editable combo box adds a typed text to its list when Enter is pressed; this
    // keeps the list to the five layouts.
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    ComboBox1->setCompleter(nullptr); // a typed text is taken as typed
    ComboBox1->setGeometry(232, 112, 233, 21);
    ComboBox1->addItems({oneFront, twoFronts, oneBack, twoBacks, frontAndBack});
    // No handler is connected yet to apply this choice, so the hide() calls further down must
    // agree with what previewsFor gives for the first entry.
    ComboBox1->setCurrentIndex(0);
    ComboBox1->setCursor(Qt::PointingHandCursor);
    ComboBox1->lineEdit()->setCursor(Qt::PointingHandCursor);
    ComboBox1->setFocusPolicy(Qt::ClickFocus); // not a tab stop
    ComboBox1->setAccessibleName(QStringLiteral("Select Cover type"));
    look::paint(ComboBox1, Qt::black, QColor(192, 220, 192));

    const QImage placeholder = studioart::placeholder();
    // Front and back previews share the space on each side: Image4 spans x 104 to 337 and Image6
    // 96 to 345, and Image7 and Image5 overlap likewise. A layout may show only one of each pair.
    // Front and back together works because Image4 ends at 337 and Image5 starts at 352.
    Image4 = new CoverPreview({104, 184, 233, 233}, QStringLiteral("Front cover, left"), this);
    Image7 = new CoverPreview({360, 184, 233, 233}, QStringLiteral("Front cover, right"), this);
    Image6 = new CoverPreview({96, 208, 249, 209}, QStringLiteral("Back cover, left"), this);
    Image5 = new CoverPreview({352, 208, 249, 209}, QStringLiteral("Back cover, right"), this);
    for (CoverPreview* preview : {Image4, Image7, Image6, Image5})
        preview->setPicture(placeholder);
    Image7->hide();
    Image6->hide();
    Image5->hide();

    const QString load = QStringLiteral("Load");
    // Button1 and Button4 occupy the same rectangle, and Button3 and Button5 lie one pixel apart,
    // so only one per side may be visible. The accessible names below tell apart four buttons that
    // all read "Load".
    Button1 = look::addButton(this, QStringLiteral("Button1"), load, {192, 424, 57, 25});
    Button4 = look::addButton(this, QStringLiteral("Button4"), load, {192, 424, 57, 25});
    Button3 = look::addButton(this, QStringLiteral("Button3"), load, {450, 424, 57, 25});
    Button5 = look::addButton(this, QStringLiteral("Button5"), load, {451, 424, 57, 25});
    Button1->setAccessibleName(QStringLiteral("Load front cover, left"));
    Button5->setAccessibleName(QStringLiteral("Load front cover, right"));
    Button4->setAccessibleName(QStringLiteral("Load back cover, left"));
    Button3->setAccessibleName(QStringLiteral("Load back cover, right"));
    Button2 = look::addButton(this, QStringLiteral("Button2"), QStringLiteral("Print"), {584, 424, 75, 25});
    for (QPushButton* button : {Button1, Button4, Button3, Button5, Button2})
        button->setCursor(Qt::PointingHandCursor);
    // Only the front cover's button shows at first, as only its preview does.
    for (QPushButton* button : {Button4, Button3, Button5})
        button->hide();

    ImgBtn1 = new ImageButton(this);
    ImgBtn1->setGeometry(24, 440, 70, 30);
    ImgBtn1->setFaces(artwork::helpButtonFace(false), artwork::helpButtonFace(true),
                      artwork::helpButtonFace(true));
    ImgBtn1->setCursor(Qt::PointingHandCursor);
    ImgBtn1->setAccessibleName(QStringLiteral("Help"));

    RaylightURLLabel2 =
        new LinkLabel(QStringLiteral("More FREE Software HERE!"), product::makerUrl, QColor(0, 255, 0), this);
    RaylightURLLabel2->setGeometry(475, 456, 193, 16);
}

void TPRINTSTUDIO::connectHandlers() {
    // The handler is captured by value because the parameter is gone once guarded returns. The
    // resulting lambda takes no arguments, so Qt drops those of the signal; ComboBox1Change reads
    // the text from the box instead.
    auto guarded = [](auto handler) { return [handler] { ui::guard(handler); }; };
    connect(ANI1, &FrameAnimator::clicked, this, guarded([this] { ANI1Click(); }));
    connect(ANI1, &FrameAnimator::stopped, this, guarded([this] { ANI1Stop(); }));
    connect(ComboBox1, &QComboBox::currentTextChanged, this, guarded([this] { ComboBox1Change(); }));
    connect(Button1, &QPushButton::clicked, this, guarded([this] { Button1Click(); }));
    connect(Button3, &QPushButton::clicked, this, guarded([this] { Button3Click(); }));
    connect(Button4, &QPushButton::clicked, this, guarded([this] { Button4Click(); }));
    connect(Button5, &QPushButton::clicked, this, guarded([this] { Button5Click(); }));
    connect(Button2, &QPushButton::clicked, this, guarded([this] { Button2Click(); }));
    connect(ImgBtn1, &ImageButton::clicked, this, guarded([this] { ImgBtn1Click(); }));
}

void TPRINTSTUDIO::FormShow() {
    ANI1->start();
}

// The window is hidden here and nothing is reset, so this handler leaves the loaded pictures and
// the layout text in place.
void TPRINTSTUDIO::FormClose() {
    ANI1->stop();
    Hide();
    if (MAIN)
        MAIN->Show();
}

void TPRINTSTUDIO::ANI1Click() {
    if (ANI1->animating())
        ANI1->stop();
    else
        ANI1->start();
}

// Tied to the animator's stopped signal rather than to the click, so the rewind to the still frame
// does not depend on which code stopped the banner.
void TPRINTSTUDIO::ANI1Stop() {
    ANI1->setFrameIndex(0);
}

// Runs at each change of the text, including single keystrokes. While the DVD layout is being
// typed the previous previews stay; with its last letter the text matches and all four pairs
// disappear.
void TPRINTSTUDIO::ComboBox1Change() {
    const std::optional<Shown> shown = previewsFor(ComboBox1->currentText());
    if (!shown)
        return;
    // Each preview goes with its own Load button; hiding a preview keeps its picture.
    Image4->setVisible(shown->image4);
    Button1->setVisible(shown->image4);
    Image7->setVisible(shown->image7);
    Button5->setVisible(shown->image7);
    Image6->setVisible(shown->image6);
    Button4->setVisible(shown->image6);
    Image5->setVisible(shown->image5);
    Button3->setVisible(shown->image5);
}

// A picture that cannot be read raises the picture system's error and the preview keeps the one it had.
void TPRINTSTUDIO::loadInto(CoverPreview* preview, const QString& filter) {
    Sound2->Play();
    // An empty path, as after a cancelled dialog, ends the load with the preview untouched.
    const QString path = ui::dialogs().openFileName(this, QString(), filter);
    if (path.isEmpty())
        return;
    const QImage picture = picture::load(path);
    preview->setPicture(picture, report::jpegBytesOf(path, picture.size()));
}

void TPRINTSTUDIO::Button1Click() {
    loadInto(Image4, jpgFilter);
}

void TPRINTSTUDIO::Button3Click() {
    loadInto(Image5, jpgFilter);
}

void TPRINTSTUDIO::Button4Click() {
    loadInto(Image6, jpgFilter);
}

void TPRINTSTUDIO::Button5Click() {
    loadInto(Image7, jpegFilter);
}

// Within a result, a null pointer means that the frame is to be cleared, while an empty result
// means that no frame is touched. The pointers are borrowed from the window's own previews.
std::optional<TPRINTSTUDIO::SheetPictures> TPRINTSTUDIO::sheetPictures() const {
    const QString layout = ComboBox1->currentText();
    if (layout == oneFront)
        return SheetPictures{Image4, nullptr, nullptr, nullptr};
    if (layout == twoFronts)
        return SheetPictures{Image4, Image7, nullptr, nullptr};
    if (layout == oneBack)
        return SheetPictures{nullptr, nullptr, Image5, nullptr};
    // Two backs: the right preview on the upper frame, the left one below.
    if (layout == twoBacks)
        return SheetPictures{nullptr, nullptr, Image5, Image6};
    // The back goes to the lower frame because front1 and back1 cover the same upper half of the
    // sheet.
    if (layout == frontAndBack)
        return SheetPictures{Image4, nullptr, nullptr, Image5};
    return std::nullopt; // the DVD text and any other: the frames keep the last print's pictures
}

void TPRINTSTUDIO::Button2Click() {
    Sound2->Play();
    // Each frame keeps its own copy of the whole picture, with the file's own compressed bytes when
    // the picture came from a JPEG (a saved report stores those); no preview empties the frame.
    const auto fill = [](report::ImageFrame* frame, const CoverPreview* preview) {
        if (preview)
            frame->setPicture(preview->picture(), preview->encoded());
        else
            frame->setPicture(QImage());
    };
    // All four frames are rewritten for a known layout, so nothing is left from an earlier one:
    // printing two fronts and then one front passes null for front2 and clears it.
    if (const std::optional<SheetPictures> pictures = sheetPictures()) {
        fill(STAMPA->front1, pictures->front1);
        fill(STAMPA->front2, pictures->front2);
        fill(STAMPA->back1, pictures->back1);
        fill(STAMPA->back2, pictures->back2);
    }
    STAMPA->QuickRep1->preview(); // returns when the user closes the preview
}

void TPRINTSTUDIO::ImgBtn1Click() {
    Sound2->Play();
    if (PRINTSTUDIOHELP)
        PRINTSTUDIOHELP->ShowModal();
}
