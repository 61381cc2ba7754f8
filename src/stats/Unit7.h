#pragma once
// The statistics window: a one-screen summary of the catalogue (titles seen and to see, the
// extremes of length, size and frame size, the total size, titles per kind and per actor). It only
// reads. Its catalogue table is opened when the window is created, so an unreachable catalogue stops
// the program at start; the main menu counts that table before it shows the window.

#include "platform/widgets/TForm.h"

class CountGridFit;
class DBGrid;
class LanguageRadio;
class LinkLabel;
class QLabel;
class SoundPlayer;
namespace db {
class DataSource;
class Query;
class Table;
} // namespace db

class TSTATISTICS : public TForm {
    Q_OBJECT
public:
    // Throws db::EngineError when the alias, the table or its "tim" index is missing.
    explicit TSTATISTICS(QWidget* parent = nullptr);

    void Radio1Click(); // Italiano
    void Radio2Click(); // English

    QLabel* Image1; // background
    QLabel* Image2; // title banner
    QLabel* Image3; // decorations
    QLabel* Image4;
    QLabel* Image5;
    QLabel* Image6;
    QLabel* Image7;
    QLabel* Image10;
    LinkLabel* RaylightURLLabel2;
    QLabel* Label2;  // "TOTAL TITLES"
    QLabel* Label1;  // total number of titles
    QLabel* Label3;  // "Films Saw:"
    QLabel* Label4;  // number seen
    QLabel* Label13; // percentage seen
    QLabel* Label24; // "To See:"
    QLabel* Label25; // number to see
    QLabel* Label26; // percentage to see
    QLabel* Label5;  // "The Longest:"
    QLabel* Label10; // its duration
    QLabel* Label9;  // its title
    QLabel* Label6;  // "The Shortest:"
    QLabel* Label11;
    QLabel* Label12;
    QLabel* Label7;  // "The Smallest:"
    QLabel* Label14; // its size
    QLabel* Label15;
    QLabel* Label8; // "The Biggest:"
    QLabel* Label16;
    QLabel* Label17;
    QLabel* Label18; // "The Lowest res.:"
    QLabel* Label20; // its frame size
    QLabel* Label21;
    QLabel* Label19; // "The Highest res.:"
    QLabel* Label22;
    QLabel* Label23;
    QLabel* Label27;       // "You have a total of"
    QLabel* Label28;       // total size
    QLabel* Label29;       // "Kind"
    QLabel* Label30;       // "Total"
    QLabel* Label31;       // "Actor"
    QLabel* Label32;       // "Total"
    DBGrid* DBGrid1;       // titles per kind
    DBGrid* DBGrid2;       // titles per actor
    LanguageRadio* Radio2; // English
    LanguageRadio* Radio1; // Italiano
    SoundPlayer* Sound2;

    db::Table* Table1;
    db::DataSource* DataSource1;
    db::Query* Query1;           // every single figure, one row
    db::Query* Query2;           // titles per kind
    db::Query* Query3;           // titles per actor
    db::DataSource* DataSource2; // Query2 -> DBGrid1
    db::DataSource* DataSource3; // Query3 -> DBGrid2

protected:
    void FormShow() override;
    void FormClose() override;

private:
    void buildControls(); // Unit7Layout.cpp
    void buildData();
    void setCaptions(bool english);
    QList<db::Query*> queries() const;

    CountGridFit* m_kindsFit = nullptr;  // DBGrid1's columns
    CountGridFit* m_actorsFit = nullptr; // DBGrid2's columns
};

extern TSTATISTICS* STATISTICS;
