// The shared look of the windows: background and other pictures, labels, buttons, caption and icon.

#include "app/WindowLook.h"

#include <QFont>
#include <QIcon>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QWidget>

#include "app/Artwork.h"
#include "app/Product.h"
#include "platform/widgets/DrawnAccessible.h"
#include "platform/widgets/ImageButton.h"

namespace look {

// The size is in pixels, not points, so text keeps its proportion to the fixed pixel geometry
// whatever the screen's DPI. setFamilies replaces the single family set above: DejaVu Sans is
// tried when Verdana is missing, and the style hint guides the choice after that.
QFont verdana(int pixelHeight, bool bold) {
    QFont font(QStringLiteral("Verdana"));
    font.setStyleHint(QFont::SansSerif);
    font.setFamilies({QStringLiteral("Verdana"), QStringLiteral("DejaVu Sans")});
    font.setPixelSize(pixelHeight);
    font.setBold(bold);
    return font;
}

namespace {

// Mixes linearly: share 0 gives a, 1 gives b, and it must stay within that range. Alpha is not
// carried over, so the result is opaque.
QColor blend(const QColor& a, const QColor& b, double share) {
    return QColor::fromRgbF(float(a.redF() * (1 - share) + b.redF() * share),
                            float(a.greenF() * (1 - share) + b.greenF() * share),
                            float(a.blueF() * (1 - share) + b.blueF() * share));
}

} // namespace

// Starts from the widget's own palette, so roles not set here keep their colours.
void paint(QWidget* widget, const QColor& text, const QColor& base) {
    QPalette palette = widget->palette();
    // Both groups get the same colours, so a control does not change when its window loses focus.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Text, text);
        palette.setColor(group, QPalette::Base, base);
        palette.setColor(group, QPalette::ButtonText, text);
        palette.setColor(group, QPalette::WindowText, text);
    }
    const QColor grey(0x80, 0x80, 0x80);
    // White fades to about 198 per channel: 0.4 x 255 + 0.6 x 160. Black text likewise becomes
    // about 90, from 0.7 x 128.
    const QColor fadedBase = blend(base, QColor(0xa0, 0xa0, 0xa0), 0.6);
    const QColor greyText = blend(text, grey, 0.7);
    palette.setColor(QPalette::Disabled, QPalette::Text, greyText);
    palette.setColor(QPalette::Disabled, QPalette::Base, fadedBase);
    // Only the disabled group gets a Button colour; an enabled button keeps the face it had.
    palette.setColor(QPalette::Disabled, QPalette::Button, fadedBase);
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, greyText);
    palette.setColor(QPalette::Disabled, QPalette::WindowText, greyText);
    widget->setPalette(palette);
}

// The picture is made for the window's size at this moment, so the client size must be set before
// the call.
QLabel* addBackground(QWidget* window, int variant) {
    QLabel* image = addPicture(window, QStringLiteral("Image1"), artwork::background(window->size(), variant),
                               window->rect());
    a11y::setDecorative(image); // nothing a screen reader should read
    // A new child is stacked above its siblings; lowering it keeps controls added earlier visible.
    image->lower();
    return image;
}

QLabel* addPicture(QWidget* window, const QString& name, const QPixmap& pixmap, QRect place,
                   const QString& accessibleName) {
    auto* image = new QLabel(window);
    image->setObjectName(name);
    image->setGeometry(place);
    // Stretches the pixmap to the label without keeping its proportions.
    image->setScaledContents(true);
    image->setPixmap(pixmap);
    if (!accessibleName.isEmpty())
        image->setAccessibleName(accessibleName);
    return image;
}

QLabel* addLabel(QWidget* window, const QString& name, const QString& text, QRect place, const QColor& colour,
                 int pixelHeight, Qt::Alignment align) {
    auto* label = new QLabel(text, window);
    label->setObjectName(name);
    label->setGeometry(place);
    label->setFont(verdana(pixelHeight));
    label->setAlignment(align);
    QPalette palette = label->palette();
    // Without a group this sets all three, so the label keeps its colour when disabled, unlike one
    // from addCaption.
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

QLabel* addCaption(QWidget* window, const QString& name, const QString& text, QPoint at, const QColor& colour,
                   const QFont& font) {
    auto* label = new QLabel(text, window);
    label->setObjectName(name);
    label->setFont(font);
    paint(label, colour);
    label->move(at);
    // Must follow setFont, since the size is computed from the text in the current font.
    label->adjustSize();
    return label;
}

QPushButton* addButton(QWidget* window, const QString& name, const QString& text, QRect place,
                       int pixelHeight) {
    auto* button = new QPushButton(text, window);
    button->setObjectName(name);
    button->setGeometry(place);
    button->setFont(verdana(pixelHeight));
    return button;
}

ImageButton* addHelpButton(QWidget* window, QPoint at) {
    auto* button = new ImageButton(window);
    button->setGeometry(QRect(at, QSize(70, 30)));
    // The last two faces are the same picture.
    button->setFaces(artwork::helpButtonFace(false), artwork::helpButtonFace(true),
                     artwork::helpButtonFace(true));
    button->setCaption(QStringLiteral("Help"));
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

void setProductCaption(QWidget* window) {
    window->setWindowTitle(product::caption);
    window->setWindowIcon(QIcon(artwork::appIcon(64)));
}

} // namespace look
