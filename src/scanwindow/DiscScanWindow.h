#pragma once
// "Catalogue a disc": the user picks a folder and types the disc identifier; the whole-folder scan
// runs on a worker thread while the films it finds fill a list (tick, title to edit, technical
// fields, where the title came from, status, notes) and the files it leaves out fill another; "Insert
// ticked" writes the ticked films in one transaction and a summary tells what went in and what was
// left out, and why. Closing the window stops a running scan and waits for it.

#include <QList>
#include <QSize>
#include <QStringList>

#include "platform/widgets/TForm.h"
#include "scan/FoundFilm.h"
#include "scanwindow/ScanRunner.h"

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTreeWidget;
class CasedLineEdit;
class FilmListView;
class FoundFilmsModel;
class LanguageRadio;

class DiscScanWindow : public TForm {
    Q_OBJECT
public:
    explicit DiscScanWindow(QWidget* parent = nullptr);
    ~DiscScanWindow() override;

    // Shows the window in the language given. With `folders`, these are scanned at once, unless a
    // scan is running (then the window is only brought forward).
    void open(bool english, const QStringList& folders = {});

    bool english() const;
    // True while the scan runs and while its films are checked against the catalogue after it.
    bool isScanning() const;
    const QStringList& folders() const { return m_folders; }
    const QList<scan::LeftOutFile>& leftOutFiles() const { return m_leftOut; }

    // The handlers, as the buttons run them.
    void chooseFolderClick();
    void scanClick();
    void cancelClick();
    void insertClick();

    QLineEdit* folderBox;
    QPushButton* chooseButton;
    CasedLineEdit* discBox;
    QPushButton* scanButton;
    QProgressBar* progress;
    QPushButton* cancelButton;
    QLabel* progressText;
    FoundFilmsModel* films;
    FilmListView* filmList;
    QTreeWidget* leftOutList;
    QLabel* summary;
    QPushButton* insertButton;
    QPushButton* closeButton;
    LanguageRadio* Radio1; // "Italiano"
    LanguageRadio* Radio2; // "English"

    // The size it is laid out for and cannot go below, and the one it first opens at (when the
    // screen has room), before the user gives it another that is then remembered.
    static constexpr QSize kSmallest{1040, 604};
    static constexpr QSize kFirstSize{1680, 800};

protected:
    void FormClose() override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // A folder dropped on the window is scanned, as one dropped on the title entry.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void buildControls();
    void placeControls();
    void scanTypedFolder();
    void chooseCover(int row);
    void connectHandlers();
    void applyCaptions(bool english);
    void startScan();
    void setScanning(bool on);
    void showProgress(const scan::ScanProgress& progress);
    void addLeftOut(const QList<scan::LeftOutFile>& files);
    void addNotes(const QStringList& notes);
    void scanFinished(const ScanRunner::Outcome& outcome);
    void checkNextStatuses();
    void titleEdited(int row);
    QString countsText() const;
    AviLanguage scanLanguage() const;

    ScanRunner* m_runner;
    QLabel* m_background = nullptr;
    QLabel* m_banner;
    QLabel* m_folderCaption;
    QLabel* m_discCaption;
    QLabel* m_filmsCaption;
    QLabel* m_leftOutCaption;
    QStringList m_folders;
    QList<scan::LeftOutFile> m_leftOut;
    scan::ScanProgress m_progress;
    bool m_cancelled = false;
    bool m_finished = false;
};
