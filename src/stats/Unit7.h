#pragma once
// The statistics window: a one-screen summary of the catalogue. Its catalogue table is opened when
// the window is created, so an unreachable catalogue stops the program at start.

#include "platform/widgets/TForm.h"

class LanguageRadio;
class QLabel;
class SoundPlayer;
namespace db {
class Table;
}

class TSTATISTICS : public TForm {
    Q_OBJECT
public:
    // Throws db::EngineError when the alias, the table or its "tim" index is missing.
    explicit TSTATISTICS(QWidget* parent = nullptr);

    void Radio1Click(); // Italiano
    void Radio2Click(); // English

    QLabel* Image1;
    QLabel* Label1; // total number of titles
    QLabel* Label2; // "TOTAL TITLES"
    LanguageRadio* Radio2;
    LanguageRadio* Radio1;
    SoundPlayer* Sound2;
    db::Table* Table1;

protected:
    void FormShow() override;
    void FormClose() override;
};

extern TSTATISTICS* STATISTICS;
