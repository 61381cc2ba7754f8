#include "app/Unit2.h"

#include <QLabel>

#include "app/Artwork.h"

TRISORSE* RISORSE = nullptr;

TRISORSE::TRISORSE(QWidget* parent) : TForm(parent) {
    setObjectName(QStringLiteral("RISORSE"));
    setCaption(QStringLiteral("RISORSE"));
    setClientSize(265, 345);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(0, 0, 265, 345);
    Image1->setPixmap(QPixmap::fromImage(artwork::placeholderCover()));
}

QImage TRISORSE::placeholder() const {
    return artwork::placeholderCover();
}
