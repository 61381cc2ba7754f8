#pragma once
// The full-screen preview: the current film's cover with its plot scrolling beneath.

#include "platform/widgets/TForm.h"

class CoverPicture;
class ScrollingCredits;
class SoundPlayer;

class TPREVIEW : public TForm {
    Q_OBJECT
public:
    explicit TPREVIEW(QWidget* parent = nullptr);

    void Image1Click();
    void Image2Click();

    CoverPicture* Image1;        // the cover
    ScrollingCredits* Scrolling; // the plot
    CoverPicture* Image2;        // the close picture
    SoundPlayer* Sound5;

protected:
    void FormShow() override;
    void FormClose() override;

private:
    QSize coverBounds() const;
    void showPlot();
};

extern TPREVIEW* PREVIEW;
