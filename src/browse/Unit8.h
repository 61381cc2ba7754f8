#pragma once
// The full-screen preview: the current film's cover with its plot scrolling beneath; the keyboard
// steps through the films and Escape closes it.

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
    // Escape closes as the close picture does; Right, Down and Page Down step on as a click on the
    // cover does, Left, Up and Page Up step back the same way.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void step(bool forward);
    QSize coverBounds() const;
    void showPlot();
};

extern TPREVIEW* PREVIEW;
