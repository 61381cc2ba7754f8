#pragma once
// The print studio: CD cover inserts from JPEG pictures, laid out on an A4 sheet and printed.

#include <QImage>
#include <optional>

#include "platform/widgets/TForm.h"

class QComboBox;
class QLabel;
class QPushButton;
class CoverPreview;
class FrameAnimator;
class ImageButton;
class LinkLabel;
class SoundPlayer;

class TPRINTSTUDIO : public TForm {
    Q_OBJECT
public:
    explicit TPRINTSTUDIO(QWidget* parent = nullptr);

    // Handlers.
    void ANI1Click();
    void ANI1Stop();
    void ComboBox1Change();
    void Button1Click();
    void Button3Click();
    void Button4Click();
    void Button5Click();
    void Button2Click();
    void ImgBtn1Click();

    // What "Print" puts in the cover sheet's frames for the present layout text: the preview whose
    // picture goes there, or none (the frame cleared) per frame; nothing at all for a text that
    // names no printable layout.
    struct SheetPictures {
        const CoverPreview *front1, *front2, *back1, *back2;
    };
    std::optional<SheetPictures> sheetPictures() const;

    // Controls.
    QLabel* Image1; // background
    FrameAnimator* ANI1;
    QLabel* Image2;
    QLabel* Image3;
    QLabel* Label1;
    QComboBox* ComboBox1;
    CoverPreview* Image4; // front, left
    CoverPreview* Image7; // front, right
    CoverPreview* Image6; // back, left
    CoverPreview* Image5; // back, right
    QPushButton* Button1; // load Image4
    QPushButton* Button4; // load Image6
    QPushButton* Button3; // load Image5
    QPushButton* Button5; // load Image7
    QPushButton* Button2; // Print
    ImageButton* ImgBtn1; // help
    LinkLabel* RaylightURLLabel2;
    SoundPlayer* Sound2;

protected:
    void FormShow() override;
    void FormClose() override;

private:
    void buildControls();
    void connectHandlers();
    void loadInto(CoverPreview* preview, const QString& filter);
};

extern TPRINTSTUDIO* PRINTSTUDIO;
