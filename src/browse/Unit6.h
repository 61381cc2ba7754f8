#pragma once
// The browse window: the catalogue read-only, with filters, quick search and the cover.

#include <functional>

#include <QHash>
#include <QImage>

#include "platform/EngineConfig.h"
#include "platform/widgets/TForm.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class CoverPicture;
class DBCheckBox;
class DBGrid;
class DBMemo;
class DBNavigator;
class DBText;
class ImageButton;
class LanguageRadio;
class LinkLabel;
class SoundPlayer;

namespace db {
class DataSource;
class EngineError;
class Table;
} // namespace db

class TGUARDA : public TForm {
    Q_OBJECT
public:
    explicit TGUARDA(QWidget* parent = nullptr);

    // Handlers.
    void Table1AfterScroll();
    void DataSource1DataChange(const QString& field);
    bool Table1FilterRecord(db::Table& table);
    void KindChange();
    void ActorsChange();
    void rateChange();
    void Button1Click();
    void Edit1Click();
    void Edit1Change();
    void DBNavigator1Click();
    void Image2Click();
    void ImgBtn1Click();
    void Radio1Click();
    void Radio2Click();

    // What the preview reads: the current film's cover by the same rule as Image2, decoded at the
    // size it will be drawn, and the plot as DBMemo1 shows it.
    QImage coverPicture(QSize bounds) const;
    QString plotText() const;

    // Data.
    db::Table* Table1;
    db::DataSource* DataSource1;

    // Controls.
    QLabel* Image1; // background
    QLabel* SFONDO;
    CoverPicture* Image2;
    QLabel* Label7;
    DBGrid* DBGrid1;
    DBNavigator* DBNavigator1;
    QLineEdit* Edit1;
    QLabel* Label5;
    DBMemo* DBMemo1;
    QComboBox* Kind;
    QComboBox* Actors;
    QComboBox* rate;
    QPushButton* Button1;
    QLabel* Label1;  // Kind
    QLabel* Label2;  // Lenght
    QLabel* Label6;  // Actor
    QLabel* Label3;  // My Opinion
    QLabel* Label4;  // Support ID
    DBText* DBText2; // Kind
    DBText* DBText3; // Lenght
    DBText* DBText5; // Actors
    DBText* DBText4; // Rate
    DBText* DBText1; // Id
    DBCheckBox* DBCheckBox1;
    LanguageRadio* Radio1; // English
    LanguageRadio* Radio2; // Italiano
    ImageButton* ImgBtn1;
    LinkLabel* RaylightURLLabel2;
    SoundPlayer* Sound2;
    SoundPlayer* Sound3;

protected:
    void FormShow() override;
    void FormClose() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void connectHandlers();
    void refreshCover();
    QString currentCoverPath() const;
    // Index, range and filter switch set in one go; the cover follows once at the end.
    void applyFilter(const QString& index, const QString& text);
    void clearFilter();
    void changeViewOnce(const std::function<void()>& change);
    void setPrompt(QComboBox* box, const QString& prompt);
    void setPrompts();
    void setSearchPrompt();
    // The window's texts in one language.
    struct LanguageTexts {
        QString kind, length, opinion, supportId, actor, alreadySaw, all, title, searchPrompt;
    };
    void showLanguage(const LanguageTexts& texts);

    EngineConfig m_config;
    // The text each filter box last filtered by (or the prompt the window put there).
    QHash<const QComboBox*, QString> m_filterText;
    bool m_settingView = false;
    // The cover last decoded, reused by the second of the two events that announce one move.
    QString m_coverPath;
    bool m_coverFresh = false;
};

extern TGUARDA* GUARDA;
