/*
 * Shows the film that is current in the browse window full-screen, with its plot in a band along
 * the bottom. It keeps no film of its own: cover and plot are read from GUARDA, and stepping moves
 * GUARDA's Table1, so the browse window moves along with the preview. Clicks and keys end in the
 * same methods, step and Image2Click, run inside ui::guard. showPlot starts the scrolling, step
 * stops it before giving it a new text, and FormClose stops it at the end.
 */
#include "browse/Unit8.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>

#include "browse/CoverPicture.h"
#include "browse/Unit6.h"
#include "platform/db/Table.h"
#include "platform/sound/SoundPlayer.h"
#include "platform/ui/HandlerGuard.h"
#include "platform/widgets/ScrollingCredits.h"

TPREVIEW* PREVIEW = nullptr;

namespace {

// Pixels of the plot band. coverBounds and FormShow both take the height off the screen's, so the
// size the cover is decoded for matches the place it is drawn in.
constexpr int bandWidth = 600;
constexpr int bandHeight = 81;

// The small close picture: a red ring with a white cross on black.
QImage closePicture() {
    QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(20, 0, 0));
    p.setPen(QPen(QColor(230, 30, 30), 3));
    p.drawEllipse(QRectF(2.5, 2.5, 35, 35));
    p.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(13, 13), QPointF(27, 27));
    p.drawLine(QPointF(27, 13), QPointF(13, 27));
    return image;
}

QRect screenArea() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect(0, 0, 800, 600);
}

} // namespace

TPREVIEW::TPREVIEW(QWidget* parent) : TForm(parent) {
    setCentred(false);
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setWindowState(Qt::WindowMaximized);
    setFocusPolicy(Qt::StrongFocus); // the keys reach the window: nothing on it takes the focus
    setAccessibleName(QStringLiteral("Full-screen preview")); // it has no caption
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    setAutoFillBackground(true);

    Image1 = new CoverPicture(this);
    Image1->setCursor(Qt::PointingHandCursor);
    Image1->setToolTip(QStringLiteral("NEXT"));

    Scrolling = new ScrollingCredits(this);
    Scrolling->resize(bandWidth, bandHeight);
    QPalette band = Scrolling->palette();
    band.setColor(QPalette::Window, Qt::black);
    Scrolling->setPalette(band);
    Scrolling->setAutoFillBackground(true);
    QFont font(QStringLiteral("Verdana"));
    font.setPixelSize(11);
    font.setBold(true);
    Scrolling->setFont(font);
    Scrolling->setTextColour(QColor(0, 255, 0));
    Scrolling->setIntervalMs(50);

    Image2 = new CoverPicture(this);
    Image2->resize(40, 40);
    Image2->setStretch(true);
    Image2->setPicture(closePicture());
    Image2->setCursor(Qt::PointingHandCursor);
    Image2->setToolTip(QStringLiteral("CLOSE"));
    // The close picture lies over the cover's top right corner, so it must be stacked above it to
    // be seen and to get its clicks.
    Image2->raise();

    Sound5 = new SoundPlayer(QStringLiteral("Sounds\\05.wav"), this);

    connect(Image1, &CoverPicture::clicked, this, [this] { ui::guard([this] { Image1Click(); }); });
    connect(Image2, &CoverPicture::clicked, this, [this] { ui::guard([this] { Image2Click(); }); });
}

// A screen of 800 x 600 gives 800 x 519. The qMax keeps the height at 1 or more on a screen no
// taller than the band.
QSize TPREVIEW::coverBounds() const {
    const QRect area = screenArea();
    return QSize(area.width(), qMax(1, area.height() - bandHeight));
}

void TPREVIEW::showPlot() {
    Scrolling->setText(GUARDA ? GUARDA->plotText() : QString());
    Scrolling->start();
}

void TPREVIEW::FormShow() {
    Sound5->Play();
    Image1->setPicture(GUARDA ? GUARDA->coverPicture(coverBounds()) : QImage());
    showPlot();
    // Sizes and places come from the screen at every show, so a changed screen is picked up.
    const QRect area = screenArea();
    const int w = area.width();
    const int h = area.height();
    setGeometry(area);
    Image1->setGeometry(0, 0, w, h - bandHeight);
    // The picture is 40 wide, so w - 50 leaves a margin of 10 on the right, the same as at the
    // top.
    Image2->move(w - 50, 10);
    // Centres the band: at w = 800 it runs from 400 - 300 = 100 to 700.
    Scrolling->move(w / 2 - bandWidth / 2, h - bandHeight);
}

void TPREVIEW::Image1Click() {
    step(true);
}

void TPREVIEW::step(bool forward) {
    if (!GUARDA)
        return;
    // The browse window's view moves; at its last (first) record it stays, and the same film is
    // shown again.
    if (forward)
        GUARDA->Table1->next();
    else
        GUARDA->Table1->prior();
    // Must come after the move: coverPicture and plotText read whatever record Table1 is on.
    Image1->setPicture(GUARDA->coverPicture(coverBounds()));
    Scrolling->stop();
    showPlot();
}

void TPREVIEW::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Escape:
        ui::guard([this] { Image2Click(); });
        return;
    case Qt::Key_Right:
    case Qt::Key_Down:
    case Qt::Key_PageDown:
        ui::guard([this] { step(true); });
        return;
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_PageUp:
        ui::guard([this] { step(false); });
        return;
    default:
        // The keys handled above return before this, so the form's own handling sees only the
        // others.
        TForm::keyPressEvent(event);
    }
}

void TPREVIEW::Image2Click() {
    Sound5->Stop();
    Close();
}

void TPREVIEW::FormClose() {
    Scrolling->stop();
}
