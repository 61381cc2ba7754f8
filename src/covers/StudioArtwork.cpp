// Banner frames and the placeholder picture of the print studio.
#include "covers/StudioArtwork.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include "app/Artwork.h"

namespace studioart {

namespace {

const QString bannerWords = QStringLiteral("PRINT STUDIO");
constexpr int sweepFrames = 12;

} // namespace

// Gives the still banner followed by sweepFrames lit copies, 13 pixmaps in all. Only the last size
// asked for is kept, so a call with another size draws the whole set again.
QList<QPixmap> banner(QSize size) {
    static QList<QPixmap> frames;
    static QSize drawnFor;
    // The isEmpty test matters on the first call: drawnFor starts as an invalid QSize, which an
    // invalid size passed in would equal.
    if (drawnFor == size && !frames.isEmpty())
        return frames;
    frames.clear();
    const QPixmap still = artwork::titleBanner(bannerWords, size);
    frames << still;
    for (int i = 0; i < sweepFrames; ++i) {
        // Each frame starts from the unlit banner, so the light of one step does not pile up on
        // the next.
        QPixmap frame = still;
        QPainter p(&frame);
        p.setRenderHint(QPainter::Antialiasing);
        // A slanted band of light crossing from left to right.
        const double x = -0.25 * size.width() + i * 1.5 * size.width() / (sweepFrames - 1);
        // x is the middle of the band. At width 400 it goes from -100 in the first frame to -100 +
        // 600 = 500 in the last, a quarter of the width beyond either edge. Dividing by
        // sweepFrames - 1 needs at least two frames.
        QLinearGradient light(x - 50, 0, x + 50, size.height() / 3.0);
        light.setColorAt(0.0, Qt::transparent);
        light.setColorAt(0.5, QColor(255, 255, 255, 110));
        light.setColorAt(1.0, Qt::transparent);
        // Plus adds the light to the banner's colours up to the limit of 255: at the band's middle
        // a channel of 60 becomes 170, and one of 200 stops at 255.
        p.setCompositionMode(QPainter::CompositionMode_Plus);
        p.fillRect(frame.rect(), light);
        frames << frame;
    }
    drawnFor = size;
    return frames;
}

QImage placeholder() {
    // Drawn on the first call only; later calls return the same image, which QImage shares until
    // someone changes their copy.
    static const QImage image = [] {
        QImage img(330, 265, QImage::Format_RGB32);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        QLinearGradient back(0, 0, 0, img.height());
        back.setColorAt(0, QColor(0x20, 0x10, 0x30));
        back.setColorAt(1, QColor(0x05, 0x05, 0x0a));
        p.fillRect(img.rect(), back);
        p.setPen(QPen(QColor(0, 255, 255), 3, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(img.rect()).adjusted(8, 8, -8, -8), 10, 10);

        // A disc.
        const QPointF centre(165, 105);
        QRadialGradient disc(centre, 62);
        disc.setColorAt(0.0, QColor(230, 230, 240));
        disc.setColorAt(0.7, QColor(160, 170, 200));
        disc.setColorAt(1.0, QColor(90, 100, 140));
        p.setPen(QPen(Qt::black, 2));
        p.setBrush(disc);
        p.drawEllipse(centre, 62, 62);
        p.setBrush(QColor(0x10, 0x08, 0x18));
        p.drawEllipse(centre, 12, 12);

        QFont font(QStringLiteral("Verdana"));
        font.setFamilies({QStringLiteral("Verdana"), QStringLiteral("DejaVu Sans")});
        font.setBold(true);
        font.setPixelSize(26);
        p.setFont(font);
        p.setPen(QColor(255, 255, 0));
        p.drawText(QRect(0, 176, 330, 34), Qt::AlignCenter, QStringLiteral("LOAD A COVER"));
        font.setPixelSize(14);
        // The painter holds its own copy of the font, so the new size counts only once it is set
        // again.
        p.setFont(font);
        p.setPen(QColor(255, 128, 0));
        p.drawText(QRect(0, 210, 330, 24), Qt::AlignCenter, QStringLiteral("press Load and pick a JPEG"));
        return img;
    }();
    return image;
}

} // namespace studioart
