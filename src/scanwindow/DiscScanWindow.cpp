// The "Catalogue a disc" window: its handlers, the scan's arrivals, the insert and its summary.
#include "scanwindow/DiscScanWindow.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include "app/Artwork.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/HandlerGuard.h"
#include "platform/ui/WaitCursor.h"
#include "platform/widgets/CasedLineEdit.h"
#include "platform/widgets/LanguageRadio.h"
#include "scan/CoverFiles.h"
#include "scan/DiscScan.h"
#include "scan/FilmTitle.h"
#include "store/CatalogueTables.h"
#include "scanwindow/DroppedFolders.h"
#include "scanwindow/FilmListView.h"
#include "scanwindow/FoundFilmsModel.h"
#include "scanwindow/InsertSummary.h"
#include "scanwindow/RememberedSize.h"
#include "scanwindow/WindowTexts.h"

namespace {

// Films checked against the catalogue per turn of the event loop: a few milliseconds' work.
constexpr int statusSlice = 200;

} // namespace

// The order matters: connectHandlers(), applyCaptions() and setScanning() use the runner, the
// model and the controls, so all three must exist by then. The model is made before
// buildControls() for the same reason.
DiscScanWindow::DiscScanWindow(QWidget* parent) : TForm(parent) {
    setObjectName(QStringLiteral("DiscScanWindow"));
    setAcceptDrops(true);
    m_runner = new ScanRunner(this);
    films = new FoundFilmsModel(this);
    buildControls();
    // Resizable, the film list taking the room; first as large as the screen allows, then as the
    // user left it.
    setMinimumSize(kSmallest);
    QSize size = windowsize::remembered(objectName(), kFirstSize);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size());
    // The minimum is applied last and wins over the screen. With 1366 x 728 available, the first
    // size of 1680 x 800 becomes 1366 x 728; with 1024 x 600 it becomes 1024 x 600 and is then
    // raised to 1040 x 604.
    resize(size.expandedTo(kSmallest));
    connectHandlers();
    applyCaptions(true);
    // Sets the idle state: an empty bar, Cancel off, and Insert off because the model has no rows
    // yet.
    setScanning(false);
}

DiscScanWindow::~DiscScanWindow() {
    // The worker reports to the runner only; it is stopped before the model and lists it feeds go.
    m_runner->stop();
}

void DiscScanWindow::connectHandlers() {
    // Turns a member function into a slot that runs inside ui::guard(), so the connections below
    // share one wrapping. The inner lambda copies the member pointer, because the outer one
    // outlives this call.
    auto guarded = [this](auto handler) { return [this, handler] { ui::guard([this, handler] { (this->*handler)(); }); }; };
    connect(chooseButton, &QPushButton::clicked, this, guarded(&DiscScanWindow::chooseFolderClick));
    connect(scanButton, &QPushButton::clicked, this, guarded(&DiscScanWindow::scanClick));
    connect(cancelButton, &QPushButton::clicked, this, guarded(&DiscScanWindow::cancelClick));
    connect(insertButton, &QPushButton::clicked, this, guarded(&DiscScanWindow::insertClick));
    connect(closeButton, &QPushButton::clicked, this, [this] { Close(); });
    connect(Radio1, &LanguageRadio::chosen, this, [this] { applyCaptions(false); });
    connect(Radio2, &LanguageRadio::chosen, this, [this] { applyCaptions(true); });

    // `this` is the context of these connections: Qt runs the slots in the window's thread, even
    // for a signal emitted from another one, and drops them when the window is destroyed. The
    // model and the lists are therefore changed in one thread.
    connect(m_runner, &ScanRunner::filmsFound, this, [this](const QList<scan::FoundFilm>& found) {
        films->append(found);
        progressText->setText(countsText());
    });
    connect(m_runner, &ScanRunner::leftOutFound, this, [this](const QList<scan::LeftOutFile>& files) { addLeftOut(files); });
    connect(m_runner, &ScanRunner::notesFound, this, [this](const QStringList& notes) { addNotes(notes); });
    connect(m_runner, &ScanRunner::progressed, this, [this](const scan::ScanProgress& p) { showProgress(p); });
    connect(m_runner, &ScanRunner::finished, this, [this](const ScanRunner::Outcome& outcome) {
        ui::guard([this, &outcome] { scanFinished(outcome); });
    });
    // The model emits this from setData(), after the new title is in its row.
    connect(films, &FoundFilmsModel::titleEdited, this, [this](int row) { ui::guard([this, row] { titleEdited(row); }); });
    connect(folderBox, &QLineEdit::returnPressed, this, guarded(&DiscScanWindow::scanTypedFolder));
    connect(filmList, &FilmListView::coverChoiceAsked, this, [this](int row) { ui::guard([this, row] { chooseCover(row); }); });
}

bool DiscScanWindow::isScanning() const {
    // The second half counts because the status slices go on after the runner has handed over its
    // outcome. Without it a new scan or an insert could start in the middle of the check.
    return m_runner->isRunning() || films->isCheckingStatuses();
}

bool DiscScanWindow::english() const {
    // The radio button itself holds the language; the window keeps no copy that could disagree
    // with it.
    return Radio2->isChecked();
}

AviLanguage DiscScanWindow::scanLanguage() const {
    return texts::languageOf(english());
}

void DiscScanWindow::open(bool inEnglish, const QStringList& folders) {
    // The language stays as it is while a scan runs, since that scan's texts are already being
    // made in it. The captions are applied directly, without relying on the radio's own signal.
    if (!isScanning()) {
        (inEnglish ? Radio2 : Radio1)->setChecked(true);
        applyCaptions(inEnglish);
    }
    // Shown before anything else, so that the message below, or the scan's progress, appears in a
    // visible window.
    Show();
    if (!folders.isEmpty() && isScanning()) {
        // One scan at a time: the folder is not lost silently, the user is told what to do.
        summary->setText(texts::pick(inEnglish, "A scan is running: cancel it, then drop the folder again.",
                                     "Un'analisi è in corso: annullala, poi trascina di nuovo la cartella."));
        return;
    }
    // Opened without a folder, the window starts nothing and keeps the results of an earlier scan.
    if (folders.isEmpty()) {
        if (!isScanning())
            chooseButton->setFocus();
        return;
    }
    m_folders = folders;
    // The joined text is for reading; startScan() takes the folders from m_folders.
    folderBox->setText(folders.join(QStringLiteral("; ")));
    startScan();
    // Comes after startScan(), whose setScanning() may have moved the focus to Cancel. The user
    // can type the disc identifier while the scan runs, and the insert refuses to go on without
    // it.
    discBox->setFocus();
}

// Sets the window's texts in one language. It can be run again at any moment on a built window, as
// the constructor, open() and the two radios do.
void DiscScanWindow::applyCaptions(bool en) {
    using texts::pick;
    const QString title = pick(en, "Catalogue a disc", "Cataloga un disco");
    setCaption(QStringLiteral("Kovalt - ") + title);
    m_banner->setPixmap(artwork::titleBanner(title, m_banner->size()));
    m_banner->setAccessibleName(title);
    // The model translates its own headers and cells, and does nothing when the language is
    // unchanged.
    films->setEnglish(en);

    const std::pair<QLabel*, QString> captions[] = {
        {m_folderCaption, pick(en, "Folder", "Cartella")},
        {m_discCaption, pick(en, "Disc identifier", "Codice disco")},
        {m_filmsCaption, pick(en, "Films found", "Film trovati")},
        {m_leftOutCaption, pick(en, "Left out, and notes on the folders", "Esclusi, e note sulle cartelle")},
    };
    for (const auto& [label, text] : captions) {
        label->setText(text);
        // The two languages give texts of different widths, so the label is fitted again after
        // each change.
        label->adjustSize();
        // The box a caption stands for gets the same name for screen readers. A label without a
        // buddy returns null and is passed over.
        if (QWidget* box = label->buddy())
            box->setAccessibleName(text);
    }
    chooseButton->setText(pick(en, "Choose folder...", "Scegli cartella..."));
    scanButton->setText(pick(en, "Scan", "Analizza"));
    cancelButton->setText(pick(en, "Cancel", "Annulla"));
    insertButton->setText(pick(en, "Insert ticked", "Inserisci i selezionati"));
    closeButton->setText(pick(en, "Close", "Chiudi"));
    progress->setAccessibleName(pick(en, "Scan progress", "Avanzamento dell'analisi"));
    progressText->setAccessibleName(pick(en, "Scan state", "Stato dell'analisi"));
    summary->setAccessibleName(pick(en, "Summary", "Riepilogo"));
    discBox->setToolTip(pick(en, "Up to 7 characters, given to every film inserted",
                              "Fino a 7 caratteri, dati a ogni film inserito"));
    folderBox->setToolTip(pick(en, "Type a folder and press Enter to scan it, or choose one",
                               "Scrivi una cartella e premi Invio per analizzarla, o sceglila"));
    leftOutList->setHeaderLabels({pick(en, "File", "File"), pick(en, "Why", "Motivo")});
    // Before a first folder is chosen the line stays blank, where countsText() would report zero
    // films found.
    if (!m_folders.isEmpty())
        progressText->setText(countsText());
}

void DiscScanWindow::chooseFolderClick() {
    if (isScanning())
        return;
    // The dialog opens where the last scan was, at the first folder if there were several, or else
    // in the home folder.
    const QString start = m_folders.isEmpty() ? QDir::homePath() : m_folders.first();
    const QString folder = ui::dialogs().chooseFolder(
        this, english() ? QStringLiteral("Catalogue a disc") : QStringLiteral("Cataloga un disco"), start);
    // An empty answer means the dialog was cancelled. Nothing has been cleared yet, so the earlier
    // results stay.
    if (folder.isEmpty())
        return;
    m_folders = {folder};
    folderBox->setText(folder);
    startScan();
}

void DiscScanWindow::scanTypedFolder() {
    if (isScanning())
        return;
    const QString typed = folderBox->text().trimmed();
    // Enter in an empty box does the same as the Choose button.
    if (typed.isEmpty()) {
        chooseFolderClick();
        return;
    }
    // Tested before m_folders is replaced, so a mistyped path leaves the last folders and their
    // results in place.
    if (!QFileInfo(typed).isDir()) {
        ui::dialogs().showError(texts::pick(english(), "There is no folder %1", "Non esiste la cartella %1").arg(typed));
        return;
    }
    // Made absolute, so a relative path keeps meaning the same folder if the working directory
    // changes.
    m_folders = {QFileInfo(typed).absoluteFilePath()};
    startScan();
}

void DiscScanWindow::chooseCover(int row) {
    // The range is tested first because the later tests read the row. A film already inserted, or
    // one that cannot be read, takes no new cover.
    if (row < 0 || row >= films->rowCount() || films->isInserted(row) || !films->film(row).readable)
        return;
    const bool en = english();
    const QString current = films->film(row).record.cover;
    // The dialog opens beside the present cover, or beside the film's first file. value(0) gives
    // an empty string when the film has no files, where first() would not be allowed.
    const QString start = current.isEmpty() ? QFileInfo(films->film(row).files.value(0)).path() : QFileInfo(current).path();
    const QString path = ui::dialogs().openFileName(this, texts::pick(en, "The film's cover", "La copertina del film"),
                                                    texts::pick(en, "JPEG pictures (*.jpg *.jpeg)", "Immagini JPEG (*.jpg *.jpeg)"),
                                                    start);
    if (path.isEmpty())
        return;
    // The Cover field names a JPEG, by a path it can hold whole.
    if (!scan::looksLikeJpeg(QFile::encodeName(path))) {
        ui::dialogs().showError(texts::pick(en, "%1 is no JPEG picture", "%1 non è un'immagine JPEG").arg(path));
        return;
    }
    // The path is compared with what the field would store: if even one character were cut, the
    // two would differ and the record would name another file.
    if (scan::asStored(path, store::field::Cover, false) != path) {
        ui::dialogs().showError(texts::pick(en, "The path %1 is longer than the Cover field holds",
                                            "Il percorso %1 è più lungo di quanto contiene il campo Copertina")
                                    .arg(path));
        return;
    }
    // The model checks the row's range and lock again, so a row that can no longer change is left
    // alone.
    films->setCover(row, path);
}

void DiscScanWindow::scanClick() {
    if (isScanning())
        return;
    // The button scans the folders held in m_folders again; text typed in the box takes effect
    // through Enter, in scanTypedFolder().
    if (m_folders.isEmpty()) {
        chooseFolderClick();
        return;
    }
    startScan();
}

void DiscScanWindow::cancelClick() {
    // Only the worker can be cancelled. The status check that follows has no cancel, and
    // isScanning() would be true during it as well.
    if (!m_runner->isRunning())
        return;
    // A provisional value, which makes countsText() say that the scan is stopping. scanFinished()
    // replaces it with the outcome's, since the worker may reach the end before it notices the
    // request.
    m_cancelled = true;
    m_runner->cancel();
    cancelButton->setEnabled(false);
    progressText->setText(countsText());
}

// The callers set m_folders first. The model, the lists and the flags are emptied before the
// runner starts, so that its first batch lands in empty lists and no count or flag of the last
// scan shows through.
void DiscScanWindow::startScan() {
    films->clear();
    leftOutList->clear();
    m_leftOut.clear();
    m_progress = {};
    m_cancelled = false;
    m_finished = false;
    summary->clear();
    // The identifier given here is not final: tickedFilms() writes the one in the box at the
    // moment of the insert over it.
    m_runner->start(m_folders, discBox->text(), scanLanguage());
    setScanning(true);
    progressText->setText(countsText());
}

// Switches the controls between busy and idle. The bar reads m_finished and m_cancelled, so
// callers that end a scan must set both before they call this. A finished scan gives range 0 to 1
// and value 1, a full bar; a cancelled one gives value 0.
void DiscScanWindow::setScanning(bool on) {
    // A busy bar: the scan does not know how many films there are until it has walked every folder.
    progress->setRange(0, on ? 0 : 1);
    // A cancelled scan's bar stays empty: it did not get to the end.
    progress->setValue(on ? 0 : (m_finished && !m_cancelled ? 1 : 0));
    cancelButton->setEnabled(on);
    chooseButton->setEnabled(!on);
    scanButton->setEnabled(!on);
    // Rows are enough to enable the button, ticked or not; insertClick() answers when none is
    // ticked.
    insertButton->setEnabled(!on && films->rowCount() > 0);
    // The notes and statuses of a scan are in the language it started in.
    Radio1->setEnabled(!on);
    Radio2->setEnabled(!on);
    // The focus never stays on a button that has just been disabled.
    if (on && (chooseButton->hasFocus() || scanButton->hasFocus()))
        cancelButton->setFocus();
    else if (!on && cancelButton->hasFocus())
        (insertButton->isEnabled() ? insertButton : chooseButton)->setFocus();
}

void DiscScanWindow::showProgress(const scan::ScanProgress& p) {
    // Kept whole, because countsText() is also called by events that bring no progress of their
    // own.
    m_progress = p;
    progressText->setText(countsText());
}

// Rebuilds the line under the bar from the present state, so that callers need not know what it
// said before. The order of the tests matters: isScanning() is also true during the status check,
// which is therefore tested first, and a scan being stopped comes before one simply running.
// Before any scan the state is empty.
QString DiscScanWindow::countsText() const {
    const bool en = english();
    const QLocale locale = en ? QLocale(QLocale::English) : QLocale(QLocale::Italian);
    QString state;
    if (films->isCheckingStatuses())
        state = texts::pick(en, "Checking the titles against the catalogue...", "Controllo dei titoli nel catalogo...");
    else if (isScanning() && m_cancelled)
        state = texts::pick(en, "Stopping the scan...", "Interruzione dell'analisi...");
    else if (isScanning())
        state = texts::pick(en, "Scanning", "Analisi in corso") +
                (m_progress.folder.isEmpty() ? QString() : QStringLiteral(" ") + m_progress.folder) + u'.';
    else if (m_finished && m_cancelled)
        state = texts::pick(en, "Scan cancelled.", "Analisi annullata.");
    else if (m_finished)
        state = texts::pick(en, "Scan complete.", "Analisi completata.");
    const int found = films->rowCount();
    const qsizetype leftOut = m_leftOut.size();
    const QString filmsText = found == 1 ? texts::pick(en, "film found", "film trovato")
                                         : texts::pick(en, "films found", "film trovati");
    const QString leftOutText = leftOut == 1 ? texts::pick(en, "file left out", "file escluso")
                                             : texts::pick(en, "files left out", "file esclusi");
    // One arg() call fills all six places in a single pass, so a folder name that contains "%2" is
    // not filled in again. With one film, two files left out and 12345 entries the English line
    // reads "Scan complete. 1 film found, 2 files left out, 12,345 entries seen." An empty state
    // leaves a leading space, which trimmed() removes.
    return texts::pick(en, "%1 %2 %3, %4 %5, %6 entries seen.", "%1 %2 %3, %4 %5, %6 voci esaminate.")
        .arg(state, locale.toString(found), filmsText, locale.toString(leftOut), leftOutText,
             locale.toString(m_progress.filesSeen))
        .trimmed();
}

// Each file goes to two places: m_leftOut, which the counts and the insert's summary read, and the
// tree the user sees. The items are added together, and the tree then owns them.
void DiscScanWindow::addLeftOut(const QList<scan::LeftOutFile>& files) {
    QList<QTreeWidgetItem*> items;
    for (const scan::LeftOutFile& file : files) {
        m_leftOut << file;
        auto* item = new QTreeWidgetItem({file.path, file.why});
        item->setToolTip(0, file.path);
        items << item;
    }
    leftOutList->addTopLevelItems(items);
    progressText->setText(countsText());
}

// Notes share the tree with the files left out but do not enter m_leftOut, so they are not counted
// as files. Their first column is empty because a note names no file of its own.
void DiscScanWindow::addNotes(const QStringList& notes) {
    QList<QTreeWidgetItem*> items;
    for (const QString& note : notes) {
        auto* item = new QTreeWidgetItem({QString(), note});
        item->setToolTip(1, note);
        item->setForeground(1, QColor(176, 96, 0));
        items << item;
    }
    leftOutList->addTopLevelItems(items);
}

void DiscScanWindow::scanFinished(const ScanRunner::Outcome& outcome) {
    // The flags are set first, because the texts and the bar shown from here on are worked out
    // from them.
    m_finished = true;
    m_cancelled = outcome.cancelled;
    // The outcome's total replaces that of the last progress report, which may have come before
    // the final entries.
    m_progress.filesSeen = outcome.filesSeen;
    cancelButton->setEnabled(false); // nothing left to cancel: the check after the scan is short
    // An error does not end the handling: the films found before it are still checked and can be
    // inserted.
    if (!outcome.error.isEmpty() && outcome.errorDetail.isEmpty())
        ui::dialogs().showError(outcome.error);
    else if (!outcome.error.isEmpty())
        ui::dialogs().showDetailedError(outcome.error, outcome.errorDetail);
    // What was found until a cancel can still be inserted: its statuses are checked all the same, a
    // slice at a time so the window keeps repainting however long the list.
    if (films->rowCount() > 0)
        films->beginStatusCheck();
    // Called even with an empty list: with no check begun the model answers that it is done, and
    // the window goes idle at once.
    checkNextStatuses();
}

void DiscScanWindow::checkNextStatuses() {
    bool done = true;
    // When the slice throws, the model has dropped its check and `checked` is false, so no further
    // turn is asked for and the controls are released below.
    const bool checked = ui::guard([this, &done] { done = films->checkSomeStatuses(statusSlice); });
    if (checked && !done) {
        // A zero timer lets waiting events, such as repaints and clicks, be handled between two
        // slices. If FormClose() drops the check while a turn is pending, that turn finds no check
        // and simply ends.
        QTimer::singleShot(0, this, [this] { checkNextStatuses(); });
        return;
    }
    setScanning(false);
    progressText->setText(countsText());
}

// After a check that failed or was abandoned the statuses are unknown, and renaming a film does
// not start a new one.
void DiscScanWindow::titleEdited(int row) {
    // While the scan runs the statuses are checked once it ends; after it, at once.
    if (!isScanning() && films->statusesKnown())
        films->checkStatuses(row);
}

void DiscScanWindow::insertClick() {
    if (isScanning())
        return;
    const bool en = english();
    const QString discId = discBox->text().trimmed();
    if (discId.isEmpty()) {
        ui::dialogs().showError(texts::pick(en, "Type the disc identifier first: every film inserted carries it",
                                            "Scrivi prima il codice del disco: ogni film inserito lo riporta"));
        discBox->setFocus();
        return;
    }
    // Both lists come from the same ticked rows, with no change in between, so entry i of one
    // belongs to entry i of the other. markInsertAttempt() depends on that.
    const QList<int> rows = films->tickedRows();
    QList<scan::FoundFilm> ticked = films->tickedFilms(discId);
    if (ticked.isEmpty()) {
        summary->setText(texts::pick(en, "No film is ticked: nothing was inserted.",
                                     "Nessun film selezionato: niente è stato inserito."));
        return;
    }
    // The titles as they are now, against the catalogue as it is now and against each other.
    scan::InsertOutcome outcome;
    {
        const ui::WaitCursor waiting; // the insert holds the window for one transaction
        // The statuses are set on the copies in `ticked`, not on the model's rows;
        // markInsertAttempt() brings them back to the list afterwards.
        scan::markStatuses(ticked, scanLanguage(), true);
        outcome = scan::insertFilms(ticked, scanLanguage());
    }
    // Must come before tally(), which counts the rows by the marks made here.
    films->markInsertAttempt(rows, ticked, outcome);
    // The reasons of films the catalogue turned down; those passed over for their status are
    // counted by it.
    QStringList refusals;
    // r.index is a position in `ticked`, not a row of the list, and is tested before it is used.
    for (const scan::InsertOutcome::Refused& r : outcome.refused) {
        if (r.index >= 0 && r.index < ticked.size() && ticked[r.index].canInsert())
            refusals << r.why;
    }
    // The inserted count is that of this press, while the tally covers all rows, including those
    // inserted by earlier presses.
    summary->setText(insertSummary(outcome.inserted, films->tally(), m_leftOut, refusals, en));
}

void DiscScanWindow::resizeEvent(QResizeEvent* event) {
    TForm::resizeEvent(event);
    // The controls are placed again from the new size, after the base class has handled the event.
    placeControls();
}

void DiscScanWindow::FormClose() {
    // Stored under the object name, the key the constructor reads it back with.
    windowsize::remember(objectName(), size());
    // Stops a running scan and waits for its worker: nothing it finds later reaches a closed window.
    if (isScanning()) {
        // The worker is stopped before the status check is dropped. The flags are then set here,
        // without waiting for scanFinished(), because setScanning() and countsText() read them.
        // The films found so far stay in the list, without statuses.
        m_runner->stop();
        films->abandonStatusCheck();
        m_cancelled = true;
        m_finished = true;
        setScanning(false);
        progressText->setText(countsText());
    }
}

void DiscScanWindow::keyPressEvent(QKeyEvent* event) {
    // With a modifier held, the key goes on to the base class.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        Close();
        return;
    }
    TForm::keyPressEvent(event);
}

void DiscScanWindow::dragEnterEvent(QDragEnterEvent* event) {
    // A drag without a folder is left unaccepted, so Qt shows that it cannot be dropped here.
    if (!droppedFolders(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void DiscScanWindow::dropEvent(QDropEvent* event) {
    const QStringList folders = droppedFolders(event->mimeData());
    if (folders.isEmpty())
        return;
    event->acceptProposedAction();
    // Goes through open(), which starts the scan, or tells the user to cancel the one that is
    // running.
    ui::guard([this, &folders] { open(english(), folders); });
}
