// The title entry window: its handlers, the inspection of film files, the lists, the reset.
#include "entry/Unit3.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QUrl>
#include <tuple>

#include "app/Product.h"
#include "app/Unit1.h"
#include "app/Unit15.h"
#include "entry/CaseEdit.h"
#include "entry/Unit4.h"
#include "platform/db/Table.h"
#include "platform/sound/SoundPlayer.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/HandlerGuard.h"
#include "platform/ui/WhileWindowWaits.h"
#include "platform/widgets/LanguageRadio.h"
#include "scanwindow/DiscScanWindow.h"
#include "scanwindow/DroppedFolders.h"
#include "store/PickListBoxes.h"

TINSERTREC* INSERTREC = nullptr;

namespace {

// Films of every kind first; the AVI filter as it always was after it.
const QString filmFilter = QStringLiteral("Films (*.avi *.mkv *.mp4 *.m4v *.mov *.webm);;Avi Video (*.avi)");
const QString coverFilter = QStringLiteral("Jpg Images (*.jpg)");
const QString titleTakenMessage = QStringLiteral("ERROR! TITLE ALREADY IN DATABASE!");

} // namespace

TINSERTREC::TINSERTREC(QWidget* parent, const QStringList& arguments) : TForm(parent) {
    setClientSize(692, 473);
    setCaption(product::caption);
    setAcceptDrops(true);
    buildControls();
    FormCreate(arguments);
}

void TINSERTREC::FormCreate(const QStringList& arguments) {
    resetTotals();
    if (arguments.size() > 1 && QFileInfo(arguments.at(1)).isFile()) {
        const QString path = arguments.at(1);
        ui::guard([this, &path] { OpenAvi(path); });
    }
}

void TINSERTREC::resetTotals() {
    m_film = FilmTotals{};
}

bool TINSERTREC::english() const {
    return Radio2->isChecked();
}

void TINSERTREC::setLanguageEnabled(bool on) {
    Radio1->setEnabled(on);
    Radio2->setEnabled(on);
}

void TINSERTREC::OpenAvi(const QString& path) {
    // One film at a time: a file dropped while another is read would be summed with totals that
    // the read under way is about to replace.
    if (m_reading)
        return;
    const QScopedValueRollback reading(m_reading, true);
    const AviLanguage language = english() ? AviLanguage::English : AviLanguage::Italian;
    const int resets = m_resets;
    // "Reset All", or the window closed, while the file was read: what was read is no part of the
    // film the window now holds, and nothing is said about it.
    const auto resetMeanwhile = [this, resets] { return m_resets != resets; };
    std::optional<FilmResult> result;
    try {
        // A hostile file may hold the reading for up to the film-reading helper's time limit: the
        // window keeps answering meanwhile.
        const FilmTotals before = m_film;
        result = ui::whileWindowWaits([&before, &path, language] { return inspectFilm(before, path, language); });
    } catch (const AviError& error) {
        if (resetMeanwhile())
            return;
        // A read error goes on to the caller, who shows it; the inspection's own refusals end here.
        if (error.isReadError())
            throw;
        // A file the film-reading helper failed on: which of its limits stopped it is the detail.
        if (error.kind() == AviError::Kind::FilmUnreadable) {
            ui::dialogs().showDetailedError(error.message(), error.detail());
            return;
        }
        ui::dialogs().ask(product::applicationTitle, error.message(), ui::Dialogs::Icon::Error,
                          {ui::Dialogs::Button::Ok});
        return;
    }
    if (!result || resetMeanwhile())
        return; // the file cannot be opened: nothing to say, nothing changed
    m_film = result->totals;
    showTexts(result->texts);
}

void TINSERTREC::showTexts(const AviTexts& t) {
    BOXFILESIZE->setText(t.sizeMb);
    BOXLENGHT->setText(t.duration);
    boxnumcd->setText(t.parts);
    boxVideoCodec->setText(t.videoCodec);
    boxWidth->setText(t.width);
    BOXHEIGHT->setText(t.height);
    BOXFPS->setText(t.fps);
    AUDIOID->setText(t.audioTag);
    BOXAUDIOCODEC->setText(t.audioCodec);
    BOXAUDIOBIT->setText(t.audioBitrate);
    BOXSAMPLE->setText(t.sampleRate);
    Button1->setText(t.openButton);
    Edit1->setText(t.title);
}

void TINSERTREC::FormShow() {
    m_listsRead.clear();
    // A list that cannot be read stops the loads after it; what was read so far is remembered.
    const std::tuple<QComboBox*, const QString&, bool> lists[] = {
        {BOXKINDS, picklist::kindsList, true},
        {BOXACTORS, picklist::actorsList, true},
        {BOXRATE, picklist::rateList, false},
    };
    for (const auto& [box, literal, sorted] : lists) {
        picklist::loadIntoBox(box, literal, sorted);
        m_listsRead.insert(literal);
    }
}

void TINSERTREC::FormClose() {
    Table1->close();
    Button3Click();
    saveLists();
    if (MAIN)
        MAIN->Show();
}

void TINSERTREC::saveLists() {
    // The boxes take no entries from the user (typed text goes into the record only), so a list
    // that was not read here has nothing to write, and one that cannot be written loses nothing:
    // its file keeps what it held. The error is shown once and the window still closes.
    const std::pair<const QComboBox*, const QString&> lists[] = {
        {BOXACTORS, picklist::actorsList},
        {BOXKINDS, picklist::kindsList},
        {BOXRATE, picklist::rateList},
    };
    QStringList failures;
    for (const auto& [box, literal] : lists) {
        if (!m_listsRead.contains(literal))
            continue;
        try {
            picklist::saveBox(box, literal);
        } catch (const KovaltError& error) {
            failures << error.message();
        }
    }
    m_listsRead.clear();
    if (!failures.isEmpty())
        ui::dialogs().showError(failures.join(u'\n'));
}

void TINSERTREC::Button1Click() {
    Sound2->Play();
    const QString path = ui::dialogs().openFileName(
        this, english() ? QStringLiteral("Open") : QStringLiteral("Apri"), filmFilter);
    if (!path.isEmpty())
        OpenAvi(path);
    setLanguageEnabled(false);
}

void TINSERTREC::Button2Click() {
    Sound2->Play();
    if (!Edit1->text().isEmpty())
        INSERISCO->ShowModal();
}

void TINSERTREC::Button3Click() {
    Sound2->Play();
    ++m_resets;
    for (CaseEdit* box : {boxVideoCodec, boxWidth, BOXHEIGHT, BOXAUDIOCODEC, AUDIOID, BOXAUDIOBIT, BOXSAMPLE,
                          BOXFILESIZE, BOXLENGHT, boxnumcd, BOXFPS, Edit1, Edit2, Edit4})
        box->clear();
    Memo1->clear();
    resetTotals();
    saw->setChecked(false); // runs sawClick when it was checked
    Button1->setText(english() ? QStringLiteral("Open File") : QStringLiteral("Apri File"));
    setLanguageEnabled(true);
}

void TINSERTREC::Button4Click() {
    Sound2->Play();
    if (Edit1->text().isEmpty())
        return;
    const QString path = ui::dialogs().openFileName(
        this, english() ? QStringLiteral("Open") : QStringLiteral("Apri"), coverFilter);
    if (!path.isEmpty())
        Edit2->setText(path);
}

void TINSERTREC::Button5Click() {
    Sound2->Play();
    openDiscScan();
}

void TINSERTREC::openDiscScan(const QStringList& folders) {
    if (!m_discScan)
        m_discScan = new DiscScanWindow(this);
    m_discScan->open(english(), folders);
}

void TINSERTREC::sawClick() {
    Sound2->Play();
    BOXRATE->setEnabled(saw->isChecked());
}

void TINSERTREC::Radio1Click() {
    Sound2->Play();
    applyCaptions(false);
}

void TINSERTREC::Radio2Click() {
    Sound2->Play();
    applyCaptions(true);
}

void TINSERTREC::applyCaptions(bool en) {
    auto pick = [en](const char* english, const char* italian) {
        return QString::fromUtf8(en ? english : italian);
    };
    Button1->setText(pick("Open File", "Apri File"));
    Button2->setText(pick("Insert in database", "Inserisci Nuovo"));
    Button3->setText(pick("Reset All", "Annulla"));
    Button4->setText(pick("Cover Link...", "Percorso Cover..."));
    Button5->setText(pick("Whole folder...", "Cartella intera..."));
    saw->setText(pick("Already Saw", "Già visto"));
    const std::pair<QLabel*, QString> labels[] = {
        {Label1, pick("File Size(Mb)", "Dimens.(Mb)")},
        {Label2, pick("Duration", "Durata")},
        {Label3, pick("Video Width", "Larghezza")},
        {Label4, pick("Video Height", "Altezza")},
        {Label10, pick("Title", "Titolo")},
        {Label11, pick("Support ID", "Cod. Supporto")},
        {Label12, pick("N° of CD", "N° di CD")},
        {Label13, pick("Kind", "Genere")},
        {Label14, pick("Main Actor", "Interprete principale")},
        {Label15, pick("Rate this film", "Giudizio")},
    };
    for (const auto& [l, text] : labels) {
        l->setText(text);
        l->adjustSize();
    }
}

void TINSERTREC::ImgBtn1Click() {
    Sound2->Play();
    if (INSERTRECHELP)
        INSERTRECHELP->ShowModal();
}

void TINSERTREC::Table1PostError(db::Table& table, const db::EngineError& error) {
    table.cancel();
    // The window's boxes keep the film, to be inserted again once the other program is done.
    if (error.kind() == db::EngineError::Kind::Busy)
        db::refuseChangedElsewhere(error, !english());
    // Only a title already stored is reported as one; any other failure (a read-only catalogue, a
    // full disk, a lock) goes on with the engine's own message, so nobody hunts for a duplicate.
    if (error.isKeyViolation())
        throw KovaltError(titleTakenMessage);
}

QStringList TINSERTREC::droppedFilmFiles(const QMimeData* mime) {
    QStringList files;
    if (!mime || !mime->hasUrls())
        return files;
    for (const QUrl& url : mime->urls()) {
        const QFileInfo info(url.toLocalFile());
        if (url.isLocalFile() && info.isFile() && isFilmFile(info.fileName()))
            files << info.filePath();
    }
    return files;
}

// Nothing is taken while a film is read: the file manager shows the drop refused.
void TINSERTREC::dragEnterEvent(QDragEnterEvent* event) {
    if (m_reading)
        return;
    if (!droppedFilmFiles(event->mimeData()).isEmpty() || !droppedFolders(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void TINSERTREC::dropEvent(QDropEvent* event) {
    if (m_reading)
        return;
    const QStringList files = droppedFilmFiles(event->mimeData());
    const QStringList folders = droppedFolders(event->mimeData());
    if (files.isEmpty() && folders.isEmpty())
        return;
    event->acceptProposedAction();
    ui::guard([this] { Sound2->Play(); });
    // A folder is a whole disc: its films are found and named in the "Catalogue a disc" window.
    if (!folders.isEmpty())
        ui::guard([this, &folders] { openDiscScan(folders); });
    // Each file as "Open File" would take it: a read error is shown and leaves the language buttons.
    for (const QString& file : files) {
        if (ui::guard([this, &file] { OpenAvi(file); }))
            setLanguageEnabled(false);
    }
}
