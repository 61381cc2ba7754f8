/*
 * Builds the window around the placeholder cover, with client area and picture both 265 x 345.
 */
#include "app/Unit2.h"

#include <QLabel>

#include "app/Artwork.h"
#include "app/WindowLook.h"

TRISORSE* RISORSE = nullptr;

TRISORSE::TRISORSE(QWidget* parent) : TForm(parent) {
    setObjectName(QStringLiteral("RISORSE"));
    setCaption(QStringLiteral("RISORSE"));
    setClientSize(265, 345);
    Image1 = look::addPicture(this, QStringLiteral("Image1"), QPixmap::fromImage(artwork::placeholderCover()),
                              {0, 0, 265, 345});
}

// Asks artwork again instead of reading the picture back from Image1.
QImage TRISORSE::placeholder() const {
    return artwork::placeholderCover();
}
