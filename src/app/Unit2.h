#pragma once
// The resource window: never shown, it holds the placeholder cover that the windows show when a
// film has no cover picture or its file cannot be loaded.

#include "platform/widgets/TForm.h"

class QLabel;

class TRISORSE : public TForm {
    Q_OBJECT
public:
    explicit TRISORSE(QWidget* parent = nullptr);
    QImage placeholder() const; // Image1's picture, 265 x 345

    QLabel* Image1;
};

extern TRISORSE* RISORSE;
