#pragma once
// The insert confirmation: asks, then writes the new film into the catalogue.

#include "platform/widgets/TForm.h"

class QLabel;
class QPushButton;
class FrameAnimator;
class SoundPlayer;

class TINSERISCO : public TForm {
    Q_OBJECT
public:
    explicit TINSERISCO(QWidget* parent = nullptr);

    void Button1Click(); // "Ok": builds the new record from the title entry window and posts it
    void Button2Click(); // "Close": nothing is written

    QLabel* Image2;
    QLabel* Label1;
    FrameAnimator* ani;
    QPushButton* Button1;
    QPushButton* Button2;
    SoundPlayer* Sound2;

protected:
    void FormShow() override;
    void FormClose() override;

private:
    void writeFields();
};

extern TINSERISCO* INSERISCO;
