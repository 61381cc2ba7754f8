// The shared look of the windows: background picture, labels, caption and icon.

#include "app/WindowLook.h"

#include <QFont>
#include <QIcon>
#include <QLabel>
#include <QPalette>
#include <QWidget>

#include "app/Artwork.h"
#include "app/Product.h"

namespace look {

QFont verdana(int pixelHeight, bool bold) {
    QFont font(QStringLiteral("Verdana"));
    font.setStyleHint(QFont::SansSerif);
    font.setFamilies({QStringLiteral("Verdana"), QStringLiteral("DejaVu Sans")});
    font.setPixelSize(pixelHeight);
    font.setBold(bold);
    return font;
}

void paint(QWidget* widget, const QColor& text, const QColor& base) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::WindowText, text);
    widget->setPalette(palette);
}

QLabel* addBackground(QWidget* window, int variant) {
    auto* image = new QLabel(window);
    image->setObjectName(QStringLiteral("Image1"));
    image->setGeometry(window->rect());
    image->setScaledContents(true);
    image->setPixmap(artwork::background(window->size(), variant));
    image->lower();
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
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

void setProductCaption(QWidget* window) {
    window->setWindowTitle(product::caption);
    window->setWindowIcon(QIcon(artwork::appIcon(64)));
}

} // namespace look
