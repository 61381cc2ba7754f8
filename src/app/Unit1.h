#pragma once
// The main menu: the program's hub. Six picture buttons each open one working window and hide the
// menu; every working window shows the menu again when it closes. Closing the menu ends the program.

#include "platform/widgets/TForm.h"

class FrameAnimator;
class ImageButton;
class LinkLabel;
class QLabel;
class SoundPlayer;

class TMAIN : public TForm {
    Q_OBJECT
public:
    explicit TMAIN(QWidget* parent = nullptr);

    void titleClick();
    void titleStop();
    void ImgBtnMouseEnter(); // any of the six buttons
    void ImgBtnMouseDown();
    void ImgBtn1Click();
    void ImgBtn2Click();
    void ImgBtn3Click();
    void ImgBtn4Click();
    void ImgBtn5Click();
    void ImgBtn6Click();

    QLabel* Image1;
    FrameAnimator* title;
    LinkLabel* RaylightURLLabel1;
    QLabel* Label1;
    QLabel* Label3;
    QLabel* Label2;
    ImageButton* ImgBtn1;
    ImageButton* ImgBtn2;
    ImageButton* ImgBtn3;
    ImageButton* ImgBtn4;
    ImageButton* ImgBtn5;
    ImageButton* ImgBtn6;
    QLabel* Image2;
    QLabel* Image3;
    QLabel* Image4;
    QLabel* Image5;
    QLabel* Image6;
    QLabel* Image7;
    LinkLabel* RaylightURLLabel2;
    LinkLabel* RaylightURLLabel3;
    LinkLabel* RaylightURLLabel4;
    LinkLabel* RaylightURLLabel5;
    SoundPlayer* Sound1;
    SoundPlayer* Sound2;

protected:
    void FormShow() override;
    void FormHide() override;
    void FormClose() override;

private:
    void openWorkingWindow(TForm* window);
};

extern TMAIN* MAIN;
