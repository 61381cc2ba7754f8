#pragma once
// The erase confirmation: a small modal dialog over the record editor that asks twice before the
// whole catalogue is emptied. "OK" arms it by revealing "Sure?"; only "Sure?" erases.

#include "platform/widgets/TForm.h"

class QLabel;
class QPushButton;
class SoundPlayer;

class TAZZERA : public TForm {
    Q_OBJECT
public:
    explicit TAZZERA(QWidget* parent = nullptr);

    void Button1Click(); // "OK"
    void Button2Click(); // "Nooo!"
    void Button3Click(); // "Sure?"

    QLabel* Image1; // background
    QLabel* Image2; // warning picture
    QLabel* Label1; // headline
    QLabel* Label2; // question
    QPushButton* Button2;
    QPushButton* Button1;
    QPushButton* Button3;
    SoundPlayer* Sound2;

protected:
    void FormShow() override;
};

extern TAZZERA* AZZERA;
