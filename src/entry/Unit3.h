#pragma once
// The title entry window: a film's file (AVI, or Matroska, WebM, MP4, QuickTime) is inspected and its
// record prepared here.

#include <QCoreApplication>
#include <QSet>
#include <QStringList>

#include "entry/FilmInspection.h"
#include "platform/widgets/TForm.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QMimeData;
class QPlainTextEdit;
class QPushButton;
class CaseEdit;
class DiscScanWindow;
class ImageButton;
class LanguageRadio;
class SoundPlayer;
namespace db {
class DataSource;
class EngineError;
class Table;
} // namespace db

class TINSERTREC : public TForm {
    Q_OBJECT
public:
    // `arguments` is the command line as the program received it: the first argument after the
    // program's name, when it names an existing file, is inspected while the window is created.
    explicit TINSERTREC(QWidget* parent = nullptr,
                        const QStringList& arguments = QCoreApplication::arguments());

    // Inspects one film file as the next part of the film being entered and fills the boxes. An .mkv,
    // .mp4, .m4v, .mov or .webm file is read through FFmpeg; any other as an AVI file.
    void OpenAvi(const QString& path);

    // What the insert confirmation and the tests drive as a user would.
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void Button5Click(); // "Whole folder...": the "Catalogue a disc" window
    void sawClick();
    void Radio1Click();
    void Radio2Click();
    void ImgBtn1Click();
    void Table1PostError(db::Table& table, const db::EngineError& error);

    // True while "English" is the checked language button.
    bool english() const;
    const AviTotals& totals() const { return m_film.avi; }
    const MediaTotals& mediaTotals() const { return m_film.media; }
    // The "Catalogue a disc" window, made the first time it is opened (nullptr until then); with
    // `folders`, it scans them at once.
    DiscScanWindow* discScanWindow() const { return m_discScan; }
    void openDiscScan(const QStringList& folders = {});

    CaseEdit* Edit1;
    CaseEdit* BOXFILESIZE;
    CaseEdit* BOXLENGHT;
    CaseEdit* boxWidth;
    CaseEdit* BOXHEIGHT;
    CaseEdit* boxVideoCodec;
    CaseEdit* BOXFPS;
    CaseEdit* BOXAUDIOCODEC;
    CaseEdit* BOXAUDIOBIT;
    CaseEdit* BOXSAMPLE;
    CaseEdit* Edit4;
    CaseEdit* boxnumcd;
    CaseEdit* Edit2;
    CaseEdit* AUDIOID;
    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* Button3;
    QPushButton* Button4;
    QPushButton* Button5; // "Whole folder..."
    QComboBox* BOXKINDS;
    QComboBox* BOXACTORS;
    QComboBox* BOXRATE;
    QCheckBox* saw;
    QCheckBox* Check;
    QPlainTextEdit* Memo1;
    LanguageRadio* Radio1; // "Italiano"
    LanguageRadio* Radio2; // "English"
    ImageButton* ImgBtn1;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label5;
    QLabel* Label6;
    QLabel* Label7;
    QLabel* Label8;
    QLabel* Label9;
    QLabel* Label10;
    QLabel* Label11;
    QLabel* Label12;
    QLabel* Label13;
    QLabel* Label14;
    QLabel* Label15;
    SoundPlayer* Sound2;
    db::Table* Table1;
    db::DataSource* DataSource1;

protected:
    void FormShow() override;
    void FormClose() override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void buildControls();
    void FormCreate(const QStringList& arguments);
    void resetTotals();
    void setLanguageEnabled(bool on);
    // The captions of the language table; Button1 goes back to its "open" caption either way.
    void applyCaptions(bool inEnglish);
    void showTexts(const AviTexts& texts);
    static QStringList droppedFilmFiles(const QMimeData* mime);
    // Writes back the lists this showing read; failures are reported together, once.
    void saveLists();

    FilmTotals m_film; // the running totals of the film being entered
    int m_resets = 0;  // "Reset All" (closing the window included) so far: a read begun before one is dropped
    bool m_reading = false; // a film is being read: another (dropped meanwhile) waits for no part of it
    // The pick lists (by their literal) read successfully in the current showing. Only these are
    // written back on close: a list that could not be read is never replaced by an empty box.
    QSet<QString> m_listsRead;
    DiscScanWindow* m_discScan = nullptr; // a window of its own, owned by this one
};

extern TINSERTREC* INSERTREC;
