#pragma once
// The exchange window: a friend's floppy copy is loaded into the exchange table and the titles the
// user already owns are removed, leaving the wanted list, which can be printed.

#include "platform/db/BatchMove.h"
#include "platform/widgets/TForm.h"

class QLabel;
class QPushButton;
class CylinderProgress;
class DBGrid;
class ImageButton;
class LanguageRadio;
class LinkLabel;
class SoundPlayer;

namespace db {
class DataSource;
class Table;
} // namespace db

class TSCAMBIO : public TForm {
    Q_OBJECT
public:
    explicit TSCAMBIO(QWidget* parent = nullptr);

    // Handlers.
    void Button1Click();
    void ImgBtn3Click();
    void Button5Click();
    void ImgBtn4Click();
    void ImgBtn1Click();
    void ImgBtn2Click();
    void Radio2Click();
    void Radio1Click();

    bool english() const; // the current language: English while Radio2 is checked

    // Data.
    db::Table* Table1; // the catalogue, key order
    db::DataSource* DataSource1;
    db::Table* Table4; // a friend's floppy copy, "Kovalt.DB" in "A:\"
    db::Table* Table3; // the exchange table
    db::DataSource* DataSource2;
    db::BatchMove BatchMove3; // Table4 -> Table3, append-update: the load
    db::BatchMove BatchMove4; // Table1 -> Table3, delete: the exchange
    SoundPlayer* Sound2;
    SoundPlayer* Sound4;

    // Controls.
    QLabel* Image1; // background
    QLabel* Image2; // title banner
    LinkLabel* RaylightURLLabel2;
    QLabel* Label3; // "My Titles:"
    QLabel* Label4; // catalogue count
    QLabel* Label2; // "Titles to verify:" and the list's state
    QLabel* Label1; // exchange table count
    DBGrid* DBGrid1;
    DBGrid* DBGrid2;
    CylinderProgress* progress;
    QLabel* Label7;
    ImageButton* ImgBtn3; // load from floppy
    ImageButton* button2; // eXchange!
    QLabel* Label8;
    ImageButton* ImgBtn4; // erase list
    QLabel* Label5;
    ImageButton* ImgBtn1;  // print list
    LanguageRadio* Radio2; // English
    LanguageRadio* Radio1; // Italiano
    ImageButton* ImgBtn2;  // help
    QPushButton* Button5;  // hidden second binding of the exchange
    QPushButton* Button1;  // hidden: empties the list, clicked on every showing
    QLabel* Image3;
    QLabel* Image4;
    QLabel* Image5;

protected:
    void FormShow() override;
    void FormClose() override;

private:
    void buildControls();
    void connectHandlers();
    void emptyList(); // steps shared by Button1Click and "Erase list"
    void fillProgress(int remaining);
    void setCount(QLabel* counter, int count);
    void placeCounters();
};

extern TSCAMBIO* SCAMBIO;
