#pragma once
// The record editor and database maintenance: every field of the catalogue's records, the three pick
// lists, backup and restore on the floppy, and erasing the catalogue.

#include <QImage>

#include "platform/EngineConfig.h"
#include "platform/widgets/TForm.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class CoverPicture;
class DBCheckBox;
class DBEdit;
class DBGrid;
class DBNavigator;
class ImageButton;
class LanguageRadio;
class SoundPlayer;

namespace db {
class DataSource;
class EngineError;
class Table;
} // namespace db

class TUTILITY : public TForm {
    Q_OBJECT
public:
    explicit TUTILITY(QWidget* parent = nullptr);

    // Handlers.
    void Table1AfterScroll();
    void Table1AfterRefresh();
    void DataSource1UpdateData();
    void Table1BeforePost(db::Table& table);
    void Table1PostError(db::Table& table, const db::EngineError& error);
    void Button4Click(); // "Save" over the plot
    void Button9Click(); // "Paste"
    void Button6Click(); // "Change Cover"
    void Button2Click(); // "Save" kinds
    void Button1Click(); // "Save" actors
    void Button3Click(); // "Save" ratings
    void Button7Click(); // "Save DB": backup
    void Button8Click(); // "Load DB": restore
    void Button5Click(); // "Erase DB"
    void Edit1Click();
    void Edit1Change();
    void DBNavigator1Click();
    void DBCheckBox1Click();
    void ImgBtn1Click();
    void Radio1Click();
    void Radio2Click();

    // True while "English" is the checked language button (the erase dialog follows it too).
    bool english() const;

    // Data.
    db::Table* Table1; // the catalogue, open while the window is shown
    db::DataSource* DataSource1;

    // Controls.
    QLabel* Image1; // background
    DBGrid* DBGrid1;
    DBNavigator* DBNavigator1;
    QLineEdit* Edit1;
    DBCheckBox* DBCheckBox1;
    QPushButton* Button5;
    QPushButton* Button7;
    QPushButton* Button8;
    DBEdit* DBEdit4;  // Lenght
    DBEdit* DBEdit1;  // Filesize
    DBEdit* DBEdit10; // Videoformat
    DBEdit* DBEdit13; // Vcodec
    DBEdit* DBEdit7;  // Acodec
    DBEdit* DBEdit11; // Kind
    DBEdit* DBEdit14; // Actors
    DBEdit* DBEdit6;  // Rate
    DBEdit* DBEdit2;  // Id
    DBEdit* DBEdit8;  // Ncd
    QLabel* Label2;
    QLabel* Label1;
    QLabel* Label4;
    QLabel* Label3;
    QLabel* Label8;
    QLabel* Label9;
    QLabel* Label10;
    QLabel* Label6;
    QLabel* Label7;
    QLabel* Label11;
    QLabel* Label5;
    QLabel* Label12;
    QLabel* Label13;
    QPushButton* Button6;
    CoverPicture* MINIPIC;
    QPlainTextEdit* memo4;
    QPushButton* Button9;
    QPushButton* Button4;
    QPlainTextEdit* Memo1; // kinds
    QPlainTextEdit* Memo2; // actors
    QPlainTextEdit* Memo3; // ratings
    QPushButton* Button2;
    QPushButton* Button1;
    QPushButton* Button3;
    LanguageRadio* Radio1; // English
    LanguageRadio* Radio2; // Italiano
    ImageButton* ImgBtn1;
    SoundPlayer* Sound2;

protected:
    void FormShow() override;
    void FormClose() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void connectHandlers();
    void reloadPlot();
    void refreshThumbnail();
    QString currentText(const QString& field) const;
    bool gridKey(QKeyEvent* event);
    void setSearchPrompt();
    void nameSaveButtons();

    EngineConfig m_config;
    // The thumbnail last decoded, reused by the later events that announce the same move.
    QString m_thumbnailPath;
    bool m_thumbnailFresh = false;
    // Set while "Save" over the plot or "Change Cover" writes: they store the record they are on,
    // titled or not (on an empty catalogue, a new record holding only the plot or the cover).
    bool m_untitledAllowed = false;
};

extern TUTILITY* UTILITY;
