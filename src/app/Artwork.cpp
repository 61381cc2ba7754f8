// Every picture the windows show, drawn with QPainter: deep night-blue backgrounds, neon words.

#include "app/Artwork.h"

#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRandomGenerator>
#include <QtMath>
#include <functional>

namespace artwork {
namespace {

// The palette every picture draws from, so the windows look like one program.
const QColor kNight(0x0c, 0x0c, 0x16);
const QColor kInk(0x05, 0x05, 0x08);
const QColor kAmber(0xff, 0xb3, 0x1f);
const QColor kMagenta(0xff, 0x2e, 0x88);
const QColor kCyan(0x2e, 0xd8, 0xff);
const QColor kLime(0x8c, 0xff, 0x3c);
const QColor kViolet(0x9b, 0x5c, 0xff);
const QColor kRed(0xff, 0x3b, 0x30);
const QColor kYellow(0xff, 0xee, 0x30);

// Callers take an index modulo the length of this list, so adding, removing or reordering a colour
// changes backgrounds, decorations, buttons and clapper stripes together. Yellow is left out,
// which keeps it free for highlighted buttons and for the second stroke on decorations.
const QList<QColor>& accents() {
    static const QList<QColor> colours{kAmber, kCyan, kMagenta, kLime, kViolet, kRed};
    return colours;
}

// The size is in pixels, not points, so text keeps its proportion to the picture whatever the
// screen's resolution setting.
QFont boldFont(int pixelSize) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    font.setPixelSize(pixelSize);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

// Largest bold font up to `maxPixels` whose text fits `box`.
QFont fittingFont(const QString& text, QSize box, int maxPixels, bool wrap) {
    // Tries sizes downwards and stops at the first that fits, 8 being the last one measured. If
    // even 8 is too large, or maxPixels is below 8, the result is still 8 and the text may pass
    // the box.
    for (int px = maxPixels; px > 7; --px) {
        const QFont font = boldFont(px);
        const QFontMetrics metrics(font);
        const int flags = Qt::AlignCenter | (wrap ? Qt::TextWordWrap : 0);
        // The box is also the layout rectangle, so with wrap on the lines break at its width. A
        // single word wider than the box still gives a wider result and rejects the size.
        const QRect need = metrics.boundingRect(QRect(QPoint(0, 0), box), flags, text);
        if (need.width() <= box.width() && need.height() <= box.height())
            return font;
    }
    return boldFont(8);
}

// Text with a soft coloured glow under a bright fill.
void glowText(QPainter& p, const QRect& box, int flags, const QString& text, const QColor& colour, int glow) {
    QColor halo = colour;
    // Each radius draws the text nine times, at offsets -r, 0 and r both ways. A glow of 2 makes
    // 18 faint copies that add up towards the middle; a glow of 0 makes none and would leave plain
    // text.
    for (int r = glow; r >= 1; --r) {
        halo.setAlpha(28);
        p.setPen(halo);
        for (int dx = -r; dx <= r; dx += r)
            for (int dy = -r; dy <= r; dy += r)
                p.drawText(box.translated(dx, dy), flags, text);
    }
    // The bright text goes last, otherwise the halo copies would tint it.
    p.setPen(colour.lighter(115));
    p.drawText(box, flags, text);
}

// Returns the picture stored under the key and calls draw only when there is none. The key must
// therefore name everything that changes the picture: anything left out would bring back the first
// version drawn. Entries stay until the program ends, and the table has no lock, so calls belong
// on one thread.
QPixmap cached(const QString& key, const std::function<QPixmap()>& draw) {
    static QHash<QString, QPixmap> cache;
    auto it = cache.find(key);
    if (it == cache.end())
        it = cache.insert(key, draw());
    return it.value();
}

// Gives the size part of the cache keys, such as "692x473".
QString sizeKey(QSize size) {
    return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
}

// An empty size is raised to 1 x 1, because a painter cannot work on a null pixmap. The fill is
// needed since a new pixmap's contents are undefined.
QPixmap blank(QSize size, const QColor& fill = Qt::transparent) {
    QPixmap pixmap(size.expandedTo(QSize(1, 1)));
    pixmap.fill(fill);
    return pixmap;
}

// Paints from back to front: gradient, two glows, scan lines, stars, film strips. It serves both
// background() and placeholderCover(), and leaves the painter with no pen and a pale brush, so a
// caller that goes on drawing must set its own.
void drawBackground(QPainter& p, QSize size, int variant) {
    // The absolute value keeps the index valid for negative variants. With six accents, variant 8
    // gives index 2, the same tint as variant 2, but its stars differ because they are seeded with
    // the variant itself.
    const QColor tint = accents().at(qAbs(variant) % accents().size());
    QLinearGradient sky(0, 0, 0, size.height());
    sky.setColorAt(0, kNight);
    sky.setColorAt(1, kInk);
    p.fillRect(QRect(QPoint(0, 0), size), sky);

    // Two far-away coloured glows give depth without hurting legibility.
    QColor glowA = tint;
    glowA.setAlpha(46);
    QRadialGradient a(QPointF(size.width() * 0.15, size.height() * 0.85), size.width() * 0.55);
    a.setColorAt(0, glowA);
    a.setColorAt(1, Qt::transparent);
    p.fillRect(QRect(QPoint(0, 0), size), a);
    // Two places further round the list, so the second glow differs from the first: variant 4
    // pairs violet with amber.
    QColor glowB = accents().at((qAbs(variant) + 2) % accents().size());
    glowB.setAlpha(38);
    QRadialGradient b(QPointF(size.width() * 0.9, size.height() * 0.1), size.width() * 0.5);
    b.setColorAt(0, glowB);
    b.setColorAt(1, Qt::transparent);
    p.fillRect(QRect(QPoint(0, 0), size), b);

    // Faint scan lines, like a projector's light. Without antialiasing a line is exactly a one-pixel
    // row, and a filled row blends the same pixels the same way at a fraction of a line's cost; an
    // antialiased line straddles two rows, so those painters draw lines.
    const QColor scan(255, 255, 255, 7);
    // background() leaves antialiasing off and takes the row fill; placeholderCover() turns it on
    // and takes the lines.
    if (p.testRenderHint(QPainter::Antialiasing)) {
        p.setPen(scan);
        for (int y = 0; y < size.height(); y += 3)
            p.drawLine(0, y, size.width(), y);
    } else {
        for (int y = 0; y < size.height(); y += 3)
            p.fillRect(QRect(0, y, size.width(), 1), scan);
    }

    // A scattering of stars, the same every time for a variant.
    QRandomGenerator rng(quint32(1000 + variant));
    // One star per 1800 pixels, rounded down: 692 x 473 is 327316 pixels and gets 181. Each star
    // takes four values from the generator, so using one more or one fewer would move the stars
    // that follow.
    for (int i = 0; i < size.width() * size.height() / 1800; ++i) {
        QColor star = QColor::fromHsv(rng.bounded(360), 60, 255, 30 + rng.bounded(90));
        p.setPen(star);
        p.drawPoint(rng.bounded(qMax(1, size.width())), rng.bounded(qMax(1, size.height())));
    }

    // Film-strip borders along the top and the bottom.
    const int strip = qMax(6, size.height() / 60);
    p.setPen(Qt::NoPen);
    // At a height of 473 the strip is 7 pixels, so the bands start at y 0 and y 466.
    for (int y : {0, size.height() - strip}) {
        p.setBrush(QColor(0, 0, 0, 160));
        p.drawRect(0, y, size.width(), strip);
        p.setBrush(QColor(255, 255, 255, 22));
        // The perforations are one strip wide with a gap of the same width: for a strip of 7 they
        // start at x 4, 18, 32 and so on.
        for (int x = 4; x < size.width(); x += strip * 2)
            p.drawRoundedRect(QRectF(x, y + strip * 0.25, strip, strip * 0.5), 1, 1);
    }
}

// A banner's still picture: the words with their halo on a dark strip, and the words' outline, over
// which the animated frames move their light.
struct BannerBase {
    QPixmap still;
    // The outline is in the still picture's own pixel coordinates, so the two only match at the
    // size they were drawn for.
    QPainterPath words;
};

// Shared by the animated banner and the title banners, which need only the still part.
BannerBase drawBannerBase(QSize size, const QString& words) {
    QPixmap pixmap = blank(size, kInk);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    QLinearGradient back(0, 0, 0, size.height());
    back.setColorAt(0, QColor(0x18, 0x0a, 0x22));
    back.setColorAt(1, kInk);
    p.fillRect(pixmap.rect(), back);
    p.setPen(QPen(kMagenta, 2));
    p.drawLine(8, size.height() - 4, size.width() - 8, size.height() - 4);
    p.setPen(QPen(kCyan, 1));
    p.drawLine(8, 3, size.width() - 8, 3);

    // The margins keep the words off the cyan line at the top and the magenta line near the
    // bottom. A 400 x 100 banner leaves 388 x 86 for text, tried from 70 pixels down.
    const QRect box = pixmap.rect().adjusted(6, 6, -6, -8);
    const QFont font = fittingFont(words, box.size(), size.height() * 7 / 10, false);
    QPainterPath path;
    const QFontMetrics metrics(font);
    const QRect text = metrics.boundingRect(words);
    // addText() takes the left end of the baseline. Subtracting text.x() removes the space before
    // the first letter's ink, so the visible word is centred. Vertically, an ascent of 40 and a
    // descent of 10 put the baseline 15 below the centre, and the text reaches 25 either way.
    const QPointF origin(box.center().x() - text.width() / 2.0 - text.x(),
                         box.center().y() + (metrics.ascent() - metrics.descent()) / 2.0);
    path.addText(origin, font, words);

    // Strokes 12, 8 and 4 pixels wide overlap, so the halo is densest next to the letters. The
    // fill follows and covers the part that falls inside them.
    for (int r = 6; r >= 2; r -= 2) {
        QColor halo = kMagenta;
        halo.setAlpha(40);
        p.strokePath(path, QPen(halo, r * 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    }
    QLinearGradient fill(0, box.top(), 0, box.bottom());
    fill.setColorAt(0, kYellow);
    fill.setColorAt(0.55, kAmber);
    fill.setColorAt(1, kMagenta);
    p.fillPath(path, fill);
    p.strokePath(path, QPen(QColor(255, 255, 255, 120), 1));
    // The painter is finished here so that the pixmap is copied into the result with no painter
    // active on it.
    p.end();
    return {pixmap, path};
}

// One frame of the banner's light sweep (phase 0 to 1) over its still picture.
QPixmap drawBannerFrame(const BannerBase& base, double phase) {
    // The frame is drawn on a copy because the same still picture serves the other frames of this
    // size.
    QPixmap pixmap = base.still.copy();
    const QSize size = pixmap.size();
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // The light starts a fifth of the width before the left edge and ends as far beyond the right
    // one. At 400 pixels x runs from -80 to 480, and since the beam reaches 40 to each side,
    // phases 0 and 1 show none of it.
    const double x = -size.width() * 0.2 + phase * size.width() * 1.4;
    QLinearGradient sweep(x - 40, 0, x + 40, 0);
    sweep.setColorAt(0, Qt::transparent);
    sweep.setColorAt(0.5, QColor(255, 255, 255, 210));
    sweep.setColorAt(1, Qt::transparent);
    // Filling the outline and not the whole rectangle keeps the light inside the letters.
    p.fillPath(base.words, sweep);
    // Sparks that travel with the light.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 200));
    // The three sparks sit 9 pixels apart around the beam's centre; in a banner 100 high they are
    // at y 12, 35 and 58.
    for (int i = 0; i < 3; ++i)
        p.drawEllipse(QPointF(x + i * 9 - 9, 12 + (i * 23) % (size.height() - 24)), 1.6, 1.6);
    return pixmap;
}

// Radius and line width come from the width alone, so the rectangle should be square. The pen and
// an empty brush stay set on return.
void drawReel(QPainter& p, QRectF r, const QColor& c) {
    p.setPen(QPen(c, r.width() / 16));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(r);
    const QPointF centre = r.center();
    const double rad = r.width() / 2;
    p.setBrush(c);
    p.drawEllipse(centre, rad / 8, rad / 8);
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < 5; ++i) {
        // Five holes, 72 degrees apart; the quarter turn taken off puts the first at the top. Each
        // spans 0.32 to 0.72 of the radius, clear of both the hub and the rim.
        const double a = i * 2 * M_PI / 5 - M_PI / 2;
        p.drawEllipse(centre + QPointF(qCos(a), qSin(a)) * rad * 0.52, rad * 0.2, rad * 0.2);
    }
}

QPixmap drawDecoration(int which, QSize size) {
    QPixmap pixmap = blank(size);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor c = accents().at(qAbs(which) % accents().size());
    // The symbol keeps its proportions: it is drawn in the largest centred square.
    const double side = qMin(size.width(), size.height());
    // A 150 x 50 box gives a side of 50 starting at x 50, and after the 4 pixel inset a 42 pixel
    // square at (54, 4).
    const QRectF r =
        QRectF((size.width() - side) / 2, (size.height() - side) / 2, side, side).adjusted(4, 4, -4, -4);
    QRadialGradient halo(r.center(), r.width() * 0.7);
    QColor h = c;
    h.setAlpha(70);
    halo.setColorAt(0, h);
    halo.setColorAt(1, Qt::transparent);
    p.fillRect(pixmap.rect(), halo);
    // The symbols are laid out on a grid of twelve units across the square, so strokes and
    // distances scale together.
    const double u = r.width() / 12;
    p.setPen(QPen(c, u, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    // The symbol repeats after six numbers, as the colour does with the present six accents. The
    // two only stay paired while that list has six entries.
    switch (qAbs(which) % 6) {
    case 0: // browse: a film reel
        drawReel(p, r.adjusted(u, u, -u, -u), c);
        break;
    case 1: { // insert: a disc with a plus
        p.drawEllipse(r.adjusted(u, u, -u, -u));
        p.drawEllipse(r.center(), u * 1.2, u * 1.2);
        // The centre lies 2.5 units in from the corner and the arms are 2 units long, so they end
        // half a unit from the edges.
        const QPointF plus = r.bottomRight() - QPointF(u * 2.5, u * 2.5);
        p.setPen(QPen(kYellow, u * 1.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(plus - QPointF(u * 2, 0), plus + QPointF(u * 2, 0));
        p.drawLine(plus - QPointF(0, u * 2), plus + QPointF(0, u * 2));
        break;
    }
    case 2: { // edit: a pencil over lines
        // The lines lie at 3, 6 and 9 units down. The last ends 4 units earlier than the others to
        // leave room for the pencil.
        for (int i = 0; i < 3; ++i)
            p.drawLine(QPointF(r.left() + u, r.top() + u * (3 + i * 3)),
                       QPointF(r.right() - u * (i == 2 ? 5 : 1), r.top() + u * (3 + i * 3)));
        p.setPen(QPen(kYellow, u * 1.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(r.bottomLeft() + QPointF(u * 3, -u * 2), r.topRight() + QPointF(-u * 2, u * 6));
        break;
    }
    case 3: { // exchange: two arrows
        // Each arrow has a single barb on its outer side: the upper one points right with the barb
        // above, the lower one left with the barb below.
        const double y1 = r.top() + r.height() * 0.33, y2 = r.top() + r.height() * 0.67;
        p.drawLine(QPointF(r.left() + u, y1), QPointF(r.right() - u, y1));
        p.drawLine(QPointF(r.right() - u, y1), QPointF(r.right() - u * 4, y1 - u * 3));
        p.setPen(QPen(kYellow, u, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(r.right() - u, y2), QPointF(r.left() + u, y2));
        p.drawLine(QPointF(r.left() + u, y2), QPointF(r.left() + u * 4, y2 + u * 3));
        break;
    }
    case 4: { // statistics: bars
        const double heights[] = {0.4, 0.75, 0.55, 0.95};
        p.setPen(Qt::NoPen);
        for (int i = 0; i < 4; ++i) {
            // Counting on from the symbol's own number gives the first bar the symbol's tint,
            // violet, followed by red, amber and cyan.
            QColor bar = accents().at((qAbs(which) + i) % accents().size());
            p.setBrush(bar);
            // With a step of 1.3 bar widths, the four bars and the left margin take about 97% of
            // the square's width.
            const double w = r.width() / 5.5;
            const double hgt = r.height() * heights[i];
            p.drawRoundedRect(QRectF(r.left() + i * w * 1.3 + u, r.bottom() - hgt, w, hgt), 2, 2);
        }
        break;
    }
    default: { // print: a printer with a sheet
        // The body covers 35% to 75% of the height. One sheet stands on top of it and the other
        // starts at 65%, so it overlaps the body as if coming out.
        p.drawRoundedRect(QRectF(r.left(), r.top() + r.height() * 0.35, r.width(), r.height() * 0.4), 3, 3);
        p.setPen(QPen(kYellow, u * 0.8));
        p.drawRect(QRectF(r.left() + r.width() * 0.22, r.top(), r.width() * 0.56, r.height() * 0.35));
        p.drawRect(QRectF(r.left() + r.width() * 0.22, r.top() + r.height() * 0.65, r.width() * 0.56,
                          r.height() * 0.33));
        break;
    }
    }
    return pixmap;
}

} // namespace

QPixmap background(QSize size, int variant) {
    return cached(QStringLiteral("bg/%1/%2").arg(sizeKey(size)).arg(variant), [=] {
        QPixmap pixmap = blank(size, kInk);
        QPainter p(&pixmap);
        drawBackground(p, size, variant);
        return pixmap;
    });
}

// The frames come from bannerFrame(), so asking for the list and asking for single frames share
// the same stored pictures.
QList<QPixmap> banner(QSize size) {
    QList<QPixmap> frames;
    for (int i = 0; i < kBannerFrames; ++i)
        frames << bannerFrame(size, i);
    return frames;
}

QPixmap bannerFrame(QSize size, int frame) {
    // The first frame is the still picture; the other eight move the light across it, each drawn
    // over the still picture and the words' outline, which are drawn once per size.
    return cached(QStringLiteral("banner/%1/%2").arg(sizeKey(size)).arg(frame), [=] {
        // This table outlives the call, so frames of one size drawn later reuse the base. It is
        // consulted only when the frame itself is not stored yet.
        static QHash<QString, BannerBase> bases;
        auto base = bases.find(sizeKey(size));
        if (base == bases.end())
            base = bases.insert(sizeKey(size), drawBannerBase(size, QStringLiteral("KOVALT")));
        // Frames 1 to 8 map to phases 0 to 1 in steps of a seventh; frame 8 gives 7 / 7.
        return frame == 0 ? base->still : drawBannerFrame(*base, (frame - 1) / 7.0);
    });
}

QPixmap buttonFace(const QString& words, QSize size, bool highlighted) {
    return cached(QStringLiteral("button/%1/%2/%3").arg(words, sizeKey(size)).arg(highlighted), [=] {
        QPixmap pixmap = blank(size, Qt::black);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        // The fixed seed ties the colour to the caption, so a button does not change colour from
        // one run to the next. Different captions may share one.
        const QColor colour = highlighted ? kYellow : accents().at(qHash(words, 7u) % accents().size());
        // The inset of 1.5 leaves room for half of the widest pen, 1.25, so the border is not
        // clipped.
        const QRectF frame = QRectF(pixmap.rect()).adjusted(1.5, 1.5, -1.5, -1.5);
        QLinearGradient sheen(0, 0, 0, size.height());
        QColor top = colour;
        top.setAlpha(highlighted ? 70 : 34);
        sheen.setColorAt(0, top);
        sheen.setColorAt(0.5, Qt::black);
        p.setBrush(sheen);
        p.setPen(QPen(colour, highlighted ? 2.5 : 1.5));
        p.drawRoundedRect(frame, 8, 8);
        const QRect box = pixmap.rect().adjusted(8, 4, -8, -4);
        // Wrapping is on here and in the flags passed to glowText(); the two must agree, or the
        // text would be measured in one layout and drawn in another. A 190 x 65 button starts at
        // 26 pixels.
        const QFont font = fittingFont(words, box.size(), qMin(26, size.height() / 2), true);
        p.setFont(font);
        glowText(p, box, Qt::AlignCenter | Qt::TextWordWrap, words, colour, highlighted ? 3 : 2);
        return pixmap;
    });
}

QPixmap helpButtonFace(bool highlighted) {
    return cached(QStringLiteral("help/%1").arg(highlighted), [=] {
        QPixmap pixmap = blank(QSize(70, 30), Qt::black);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        const QColor colour = highlighted ? kYellow : kRed;
        p.setPen(QPen(colour, 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(pixmap.rect()).adjusted(1, 1, -1, -1), 6, 6);
        p.setFont(boldFont(17));
        glowText(p, pixmap.rect(), Qt::AlignCenter, QStringLiteral("Help"), colour, 2);
        return pixmap;
    });
}

// The number goes into the key as given, so 0 and 6 look alike but are stored separately.
QPixmap decoration(int which, QSize size) {
    return cached(QStringLiteral("deco/%1/%2").arg(which).arg(sizeKey(size)),
                  [=] { return drawDecoration(which, size); });
}

QPixmap coverFrame(QSize size) {
    return cached(QStringLiteral("frame/%1").arg(sizeKey(size)), [=] {
        QPixmap pixmap = blank(size, kInk);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient edge(0, 0, size.width(), size.height());
        edge.setColorAt(0, kCyan);
        edge.setColorAt(0.5, kViolet);
        edge.setColorAt(1, kMagenta);
        p.setPen(QPen(QBrush(edge), 4));
        p.setBrush(QColor(0x10, 0x10, 0x1c));
        // The inset is half the 4 pixel pen, so the border's outer side meets the picture's edge.
        p.drawRoundedRect(QRectF(pixmap.rect()).adjusted(2, 2, -2, -2), 6, 6);
        return pixmap;
    });
}

QImage placeholderCover() {
    // Drawn on the first call and then shared. It is a QImage, so it is kept here and not in the
    // pixmap table.
    static const QImage image = [] {
        QImage img(265, 345, QImage::Format_RGB32);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        // This must come first: the new image has undefined contents, and the opaque gradient
        // covers it whole. Variant 4 is the violet tint, matching the border drawn next.
        drawBackground(p, img.size(), 4);
        p.setPen(QPen(kViolet, 3));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(img.rect()).adjusted(1.5, 1.5, -1.5, -1.5));

        p.setFont(boldFont(40));
        glowText(p, QRect(0, 18, 265, 56), Qt::AlignCenter, QStringLiteral("KOVALT"), kAmber, 3);

        // The warning sign.
        QPainterPath sign;
        // The triangle is symmetrical about x 132.5, the middle of the 265 pixel width, and the
        // bar and dot of the exclamation mark are centred on the same line.
        sign.moveTo(132.5, 100);
        sign.lineTo(212, 238);
        sign.lineTo(53, 238);
        sign.closeSubpath();
        p.setPen(QPen(Qt::black, 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(kYellow);
        p.drawPath(sign);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        p.drawRoundedRect(QRectF(126, 140, 13, 56), 5, 5);
        p.drawEllipse(QPointF(132.5, 216), 8, 8);

        p.setFont(boldFont(34));
        glowText(p, QRect(0, 256, 265, 56), Qt::AlignCenter, QStringLiteral("No Cover"), kCyan, 3);
        return img;
    }();
    return image;
}

// Eight frames, each stored under its own key. The stick stands at 30 degrees in the first and
// drops 5 degrees a frame, reaching 0 in the seventh.
QList<QPixmap> clapper(QSize size) {
    QList<QPixmap> frames;
    constexpr int count = 8;
    for (int i = 0; i < count; ++i) {
        frames << cached(QStringLiteral("clapper/%1/%2").arg(sizeKey(size)).arg(i), [=] {
            QPixmap pixmap = blank(size, kInk);
            QPainter p(&pixmap);
            p.setRenderHint(QPainter::Antialiasing);
            const double w = size.width(), h = size.height();
            const QRectF board(w * 0.1, h * 0.42, w * 0.8, h * 0.5);
            p.setPen(QPen(kCyan, 2));
            p.setBrush(QColor(0x18, 0x18, 0x28));
            p.drawRect(board);
            // At 60 pixels high, 12% is only 7, so the minimum of 8 applies.
            p.setFont(boldFont(qMax(8, int(h * 0.12))));
            p.setPen(kAmber);
            p.drawText(board, Qt::AlignCenter, QStringLiteral("TAKE %1").arg(i + 1));
            // The stick closes over the frames, then opens on the last one.
            const double open = i == count - 1 ? 0.0 : 30.0 * (1.0 - double(i) / (count - 2));
            p.save();
            // The board's top left corner becomes the origin and so the hinge. The negative angle
            // turns the stick anticlockwise, which lifts its right end.
            p.translate(board.topLeft());
            p.rotate(-open);
            const QRectF stick(0, -h * 0.14, board.width(), h * 0.13);
            p.setPen(QPen(Qt::white, 1));
            p.setBrush(Qt::black);
            p.drawRect(stick);
            p.setPen(Qt::NoPen);
            // The stick is divided into six slots, one per accent. Each stripe is half a slot wide
            // and slants right by the other half, so the last ends exactly at the stick's end.
            for (int s = 0; s < 6; ++s) {
                p.setBrush(accents().at(s % accents().size()));
                QPolygonF stripe;
                const double x = s * stick.width() / 6;
                stripe << QPointF(x, stick.top()) << QPointF(x + stick.width() / 12, stick.top())
                       << QPointF(x + stick.width() / 6, stick.bottom())
                       << QPointF(x + stick.width() / 12, stick.bottom());
                p.drawPolygon(stripe);
            }
            p.restore();
            return pixmap;
        });
    }
    return frames;
}

// Words and size are both in the key. The outline returned with the still picture is dropped, as
// titles are not animated.
QPixmap titleBanner(const QString& words, QSize size) {
    return cached(QStringLiteral("title/%1/%2").arg(words, sizeKey(size)),
                  [=] { return drawBannerBase(size, words).still; });
}

QPixmap appIcon(int size) {
    return cached(QStringLiteral("icon/%1").arg(size), [=] {
        // The transparent fill stays visible outside the rounded corners.
        QPixmap pixmap = blank(QSize(size, size));
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r(size * 0.04, size * 0.04, size * 0.92, size * 0.92);
        QLinearGradient back(r.topLeft(), r.bottomRight());
        back.setColorAt(0, QColor(0x2a, 0x10, 0x3a));
        back.setColorAt(1, kInk);
        // The border scales with the icon but is at least one pixel: 2 at size 64, 1 at size 16.
        p.setPen(QPen(kMagenta, qMax(1.0, size / 32.0)));
        p.setBrush(back);
        p.drawRoundedRect(r, size * 0.18, size * 0.18);
        drawReel(p, r.adjusted(size * 0.14, size * 0.14, -size * 0.14, -size * 0.14), kAmber);
        QFont font = boldFont(qMax(6, int(size * 0.34)));
        p.setFont(font);
        p.setPen(kCyan);
        // Drawn after the reel so that the letter lies over its lower right part.
        p.drawText(r.adjusted(0, 0, -size * 0.06, -size * 0.02), Qt::AlignRight | Qt::AlignBottom,
                   QStringLiteral("K"));
        return pixmap;
    });
}

} // namespace artwork
