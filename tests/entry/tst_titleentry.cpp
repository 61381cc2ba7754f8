// The title entry window: pick lists on show and close (only lists read are written back; a list that
// cannot be written is reported once and the window closes), reset, language lock, the rating box, AVI
// files opened from the dialog, the command line and drag and drop, and the cover link.
#include <QCheckBox>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include "EntryFixture.h"
#include "app/Unit1.h"
#include "app/Unit15.h"
#include "platform/widgets/ImageButton.h"
#include "platform/widgets/LanguageRadio.h"
#include "support/AviWriter.h"
#include "support/FilmWriter.h"
#include "support/HostileFilms.h"
#include "support/RequiredTool.h"

namespace {

// These names are paths on disk as well as test data: rows pass them as the list to remove or
// block, and the error text is searched for "/TxtFiles/" followed by the same name.
const QString kinds = QStringLiteral("Kinds.txt");
const QString actors = QStringLiteral("Actors.txt");
const QString rates = QStringLiteral("Rate.txt");

// None of the three has the form that closing the window writes, so a rewritten list can be told
// from an untouched one by its bytes. Kinds and Actors are out of order, Actors ends its lines
// with a bare LF, and Rate has no line end after "Bad". Saved lists are CRLF-terminated
// throughout, with Kinds and Actors sorted.
void writeLists() {
    writeList(kinds, "Thriller\r\ncomedy\r\nDrama\r\n");
    writeList(actors, "Zed\nadam\n");
    writeList(rates, "Top\r\nGood\r\nBad");
}

// Gives the entries in the order the box holds them, so a comparison also checks sorting. The text
// in the edit field is not part of it and is compared apart through currentText().
QStringList items(const QComboBox* box) {
    QStringList result;
    for (int i = 0; i < box->count(); ++i)
        result << box->itemText(i);
    return result;
}

// The texts of every box an inspection or the user fills, to see that a refusal changes none of them.
QStringList boxTexts(const TINSERTREC& w) {
    // The order is fixed and expected lists elsewhere are written against it: fourteen edit boxes,
    // then the memo, then the caption of Button1, sixteen texts in all. A box added here shifts
    // the expected lists in the inspection tests and the count of blanks in the reset test.
    QStringList texts;
    for (const CaseEdit* e :
         {w.Edit1, w.BOXFILESIZE, w.BOXLENGHT, w.boxWidth, w.BOXHEIGHT, w.boxVideoCodec, w.BOXFPS,
          w.BOXAUDIOCODEC, w.BOXAUDIOBIT, w.BOXSAMPLE, w.Edit4, w.boxnumcd, w.Edit2, w.AUDIOID})
        texts << e->text();
    return texts << w.Memo1->toPlainText() << w.Button1->text();
}

// True needs both radio buttons enabled, so a false result tells that at least one of them is
// locked, not which.
bool languageEnabled(const TINSERTREC& w) {
    return w.Radio1->isEnabled() && w.Radio2->isEnabled();
}

// A film part: Cinepak video 640 x 272 at 25 fps, 40,000 bytes of unknown audio per second.
QString film(const QTemporaryDir& dir, const QString& name, const char* handler = "cvid") {
    AviWriter avi;
    avi.handler = QByteArray(handler);
    avi.width = 640;
    avi.height = 272;
    // 40,000 microseconds a frame is 25 frames a second, shown as "25.00"; the 90,000 frames below
    // then last 3,600 seconds, shown as "01:00:00".
    avi.microSecPerFrame = 40000;
    avi.frames = 90000; // one hour
    // The tag box shows this number in decimal: 0x1234 is 4660. The codec box has no name for it
    // and says "Unknown" or "Sconosciuto", which is the one box text here that depends on the
    // language.
    avi.audioTag = 0x1234;
    // The bit rate is shown in units of 1024: 40,000 * 8 / 1024 = 312.5, cut to "312 KBIT/S".
    avi.byteRate = 40000;
    avi.sampleRate = 44100;
    // A RIFF size field leaves out the 8 bytes of tag and size before it, so this value stands for
    // 700 * 1024 * 1024 = 734,003,200 bytes. The size box then reads 700 for one part and 1400 for
    // two.
    avi.riffSize = 734003200 - 8; // 700 MB as the header tells it; the file itself stays small
    const QString path = dir.filePath(name);
    // This helper runs outside the test macros' reach, as it must return a path; qFatal ends the
    // whole program instead of letting a test go on with no file.
    if (!avi.write(path))
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// The bytes are written as given, with no line-end conversion. The file is closed when the local
// QFile goes out of scope, so its content is on disk before the caller uses the returned path.
QString textFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    QFile file(dir.filePath(name));
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return file.fileName();
}

// A RIFF file of another form (a WAVE sound): long enough to be read, but no AVI.
QByteArray notAvi() {
    // The literal holds zero bytes. QByteArrayLiteral takes its length from the array and keeps
    // all 24 bytes, where a plain const char* conversion would stop at the first zero, after five.
    return QByteArrayLiteral("RIFF\x24\0\0\0WAVEfmt \x10\0\0\0\1\0\1\0");
}

} // namespace

// Each test builds its own EntryWindows, but two things outlive a test: the list folder on disk,
// made anew by init(), and the global window pointers MAIN and INSERTRECHELP, which tests that set
// them put back to null at their end. QtTest pairs a slot with the rows of the slot of the same
// name ending in _data.
class TestTitleEntry : public QObject {
    Q_OBJECT
private slots:
    // QtTest calls this before each test function and again before each data row, so a row that
    // removes or blocks a list does not affect the next.
    void init() {
        // A fresh folder: a test may have left something in the lists' way (a file for the folder, a
        // folder for a list).
        QFile::remove(relocated::listFolder());
        // QFile::remove above deals with a plain file in the folder's place and does nothing to a
        // folder; this call deals with a folder and its contents. Together they cover both states
        // a test can leave behind, and mkpath then starts from nothing.
        QDir(relocated::listFolder()).removeRecursively();
        QDir().mkpath(relocated::listFolder());
        writeLists();
    }
    void listsLoadedOnShowAndSavedOnClose();
    void unreadListsAreNotWrittenBack_data();
    void unreadListsAreNotWrittenBack();
    void unwritableListsReportedOnceAndTheWindowCloses_data();
    void unwritableListsReportedOnceAndTheWindowCloses();
    void resetClearsTheFilmAndKeepsTheLists();
    void openFileLocksTheLanguage_data();
    void openFileLocksTheLanguage();
    void ratingBoxFollowsAlreadySaw();
    void captionsFollowTheLanguage();
    void inspectionFillsTheBoxes_data();
    void inspectionFillsTheBoxes();
    void refusedFileChangesNothing_data();
    void refusedFileChangesNothing();
    void startUpInspection();
    void startUpIgnoresMissingFile();
    void droppedFilesAreInspectedInOrder();
    void filmsInOtherContainersFillTheBoxes();
    void otherContainerRefusalsAreShownLikeAviOnes();
    void folderGivenAsAFilmIsNamed_data();
    void folderGivenAsAFilmIsNamed();
    void fileTheHelperFailsOnCostsThatFile();
    void resetWhileAFilmIsReadDropsIt();
    void coverLinkNeedsATitleAndIsLowerCase();
    void helpOpensModallyAndClosingShowsTheMenu();
};

// A full round trip: the lists are read by Show(), sorted in the boxes, and written back by
// Close() in their saved form.
void TestTitleEntry::listsLoadedOnShowAndSavedOnClose() {
    EntryWindows f;
    // Set before the lists are loaded, to show below that filling the box with entries leaves the
    // text in its edit field alone.
    f.entry->BOXKINDS->setEditText("Typed kind");
    f.entry->Show();
    QVERIFY(f.dialogs.errors.isEmpty());
    // The sort ignores case: by character code "Drama" would come before "comedy", and "Zed"
    // before "adam". The ratings are not sorted and keep the order of their file.
    QCOMPARE(items(f.entry->BOXKINDS), (QStringList{"comedy", "Drama", "Thriller"}));
    QCOMPARE(items(f.entry->BOXACTORS), (QStringList{"adam", "Zed"}));
    QCOMPARE(items(f.entry->BOXRATE), (QStringList{"Top", "Good", "Bad"}));
    QCOMPARE(f.entry->BOXKINDS->currentText(), QString("Typed kind"));

    f.entry->Edit1->setText("a film");
    QVERIFY(f.entry->Close());
    QVERIFY(f.dialogs.errors.isEmpty());
    QVERIFY(f.entry->Edit1->text().isEmpty()); // closing resets the window
    // Comparing bytes rather than lines also pins the line ends: Actors came in with LF and goes
    // out with CRLF, and Rate gains the line end it lacked.
    QCOMPARE(readList(kinds), QByteArray("comedy\r\nDrama\r\nThriller\r\n"));
    QCOMPARE(readList(actors), QByteArray("adam\r\nZed\r\n"));
    QCOMPARE(readList(rates), QByteArray("Top\r\nGood\r\nBad\r\n"));
}

void TestTitleEntry::unreadListsAreNotWrittenBack_data() {
    QTest::addColumn<QString>("missing");
    QTest::addColumn<QStringList>("after"); // Kinds, Actors, Rate after closing
    // These are the rewritten forms. In the rows below, a list in this form was loaded and saved,
    // while one with its raw bytes from writeLists() was left alone; "<missing>" is what
    // readList() gives for a file that is not there.
    const QString sortedKinds = "comedy\r\nDrama\r\nThriller\r\n";
    const QString sortedActors = "adam\r\nZed\r\n";
    // The loads stop at the missing list: it and those after it are left as they are on disk.
    QTest::newRow("kinds missing") << kinds << QStringList{"<missing>", "Zed\nadam\n", "Top\r\nGood\r\nBad"};
    // Kinds was read before the loads stopped, so it is saved sorted. Rate comes after the missing
    // list and keeps its file without a last line end, which a save would have added.
    QTest::newRow("actors missing") << actors << QStringList{sortedKinds, "<missing>", "Top\r\nGood\r\nBad"};
    QTest::newRow("rates missing") << rates << QStringList{sortedKinds, sortedActors, "<missing>"};
}

void TestTitleEntry::unreadListsAreNotWrittenBack() {
    QFETCH(QString, missing);
    QFETCH(QStringList, after);
    // The removal must come after init(), which has just written all three lists, and before
    // Show(), which reads them.
    QFile::remove(relocated::listFolder() + "/" + missing);
    EntryWindows f;
    TMAIN menu;
    // Closing the entry window shows the menu through this global pointer, so a menu must stand
    // behind it for the visibility check below.
    MAIN = &menu;
    // A failed load is reported but does not keep the window from opening; the user can still
    // enter a film.
    f.entry->Show();
    QVERIFY(f.entry->isVisible());
    QCOMPARE(f.dialogs.errors.size(), 1);
    QVERIFY(f.dialogs.errors.first().startsWith("Cannot open file "));
    QVERIFY(f.dialogs.errors.first().contains("/TxtFiles/" + missing));

    QVERIFY(f.entry->Close());
    // Still the one error from the show: closing skips the lists that were not read, without a
    // second report and without creating the missing file.
    QCOMPARE(f.dialogs.errors.size(), 1);
    QVERIFY(menu.isVisible());
    QCOMPARE((QStringList{QString::fromUtf8(readList(kinds)), QString::fromUtf8(readList(actors)),
                          QString::fromUtf8(readList(rates))}),
             after);
    // The menu is a local object and dies at the end of this function, so the global pointer must
    // not keep its address for later tests.
    MAIN = nullptr;
}

void TestTitleEntry::unwritableListsReportedOnceAndTheWindowCloses_data() {
    // An empty value puts nothing in the way, a list's name puts a folder where that file belongs,
    // and "TxtFiles" puts a file where the whole folder belongs. The last blocks all three lists,
    // hence 3 failures.
    QTest::addColumn<QString>("blocked"); // what stands in a list's way after the show
    QTest::addColumn<int>("failedLists");
    QTest::newRow("folder removed: made again") << QString() << 0;
    QTest::newRow("actors list is a folder") << actors << 1;
    QTest::newRow("TxtFiles is a file") << QString("TxtFiles") << 3;
}

void TestTitleEntry::unwritableListsReportedOnceAndTheWindowCloses() {
    QFETCH(QString, blocked);
    QFETCH(int, failedLists);
    EntryWindows f;
    TMAIN menu;
    MAIN = &menu;
    f.entry->Show();
    QVERIFY(f.dialogs.errors.isEmpty());
    QDir folder(relocated::listFolder());
    // Done after a show without errors, so all three lists count as read and closing tries to
    // write each one. Removing the folder earlier would make the loads fail, and the lists would
    // then be skipped instead of reported.
    QVERIFY(folder.removeRecursively());
    const QString txtFiles = folder.absolutePath();
    if (blocked == "TxtFiles") {
        QFile file(txtFiles);
        QVERIFY(file.open(QIODevice::WriteOnly));
    } else if (!blocked.isEmpty()) {
        // mkpath makes the missing parent folder too, so with Actors.txt blocked there is a
        // TxtFiles folder again and the other two lists can be written.
        QVERIFY(QDir().mkpath(txtFiles + "/" + blocked));
    }

    QVERIFY(f.entry->Close());
    QVERIFY(!f.entry->isVisible());
    QVERIFY(menu.isVisible());
    if (failedLists == 0) {
        QVERIFY(f.dialogs.errors.isEmpty());
    } else {
        QCOMPARE(f.dialogs.errors.size(), 1); // one box, however many lists failed
        const QStringList lines = f.dialogs.errors.first().split('\n');
        // The single box carries one line per failed list: one line for the blocked Actors.txt,
        // three when TxtFiles itself is a file.
        QCOMPARE(lines.size(), failedLists);
        for (const QString& line : lines)
            QVERIFY2(line.startsWith("Cannot create file "), qPrintable(line));
    }
    // Every list that could be written was written.
    if (blocked != "TxtFiles") {
        // With Actors.txt blocked this also shows that a failed write does not stop the lists that
        // follow, as Rate is still saved.
        QCOMPARE(readList(kinds), QByteArray("comedy\r\nDrama\r\nThriller\r\n"));
        QCOMPARE(readList(rates), QByteArray("Top\r\nGood\r\nBad\r\n"));
    }
    // Actors is checked only in the row without an obstacle; in the row that blocks it, a folder
    // stands at that path.
    if (blocked.isEmpty())
        QCOMPARE(readList(actors), QByteArray("adam\r\nZed\r\n"));

    MAIN = nullptr;
}

void TestTitleEntry::resetClearsTheFilmAndKeepsTheLists() {
    QTemporaryDir dir;
    EntryWindows f;
    f.entry->Show();
    // OpenAvi() is called directly here, not through the button, so the film is taken in without a
    // file dialog. The lock on the language comes from the button click further down.
    f.entry->OpenAvi(film(dir, "Some Film.avi"));
    f.entry->Edit4->setText("42");
    f.entry->Edit2->setText("/covers/x.jpg");
    f.entry->Memo1->setPlainText("plot");
    f.entry->BOXKINDS->setEditText("Drama");
    f.entry->saw->setChecked(true);
    f.entry->BOXRATE->setEditText("Good");
    f.dialogs.fileAnswers.enqueue(QString()); // "Open File" cancelled: the language is locked
    f.entry->Button1->click();
    QVERIFY(!languageEnabled(*f.entry));
    QCOMPARE(f.entry->totals().parts, 1);

    // Counted just before the click, because the clicks and ticks above have already played sounds
    // of their own.
    const int soundsBefore = f.sounds.played.size();
    f.entry->Button3->click();
    QCOMPARE(f.sounds.played.size(), soundsBefore + 2); // the button, then "Already Saw" unticked
    QStringList empty;
    // Fifteen blanks for the boxes and the memo, and "Open File" appended below as the sixteenth
    // text, match the order of boxTexts().
    for (int i = 0; i < 15; ++i)
        empty << QString();
    QCOMPARE(boxTexts(*f.entry), empty << "Open File");
    QVERIFY(!f.entry->saw->isChecked());
    QVERIFY(!f.entry->BOXRATE->isEnabled());
    // The rating box is disabled by the reset but keeps its text, as do the kind box and its three
    // entries: reset clears what belongs to the film, not the picks.
    QCOMPARE(f.entry->BOXRATE->currentText(), QString("Good"));
    QCOMPARE(f.entry->BOXKINDS->currentText(), QString("Drama"));
    QCOMPARE(f.entry->BOXKINDS->count(), 3);
    QVERIFY(languageEnabled(*f.entry));
    QVERIFY(f.entry->totals() == AviTotals{});

    // The next file starts a new film.
    f.entry->OpenAvi(film(dir, "Other.avi"));
    // A "2" here would mean that the reset had emptied the boxes but left the totals of the
    // earlier film in place.
    QCOMPARE(f.entry->boxnumcd->text(), QString("1"));
}

void TestTitleEntry::openFileLocksTheLanguage_data() {
    QTest::addColumn<QString>("chosen"); // "" cancelled, else a file made in the test's folder
    // True means the language buttons can still be used after the click. Cancelling, a refusal and
    // a missing file all lock them; of these rows, only the read error leaves them free.
    QTest::addColumn<bool>("languageAfter");
    QTest::addColumn<int>("messages");
    QTest::addColumn<int>("errors");
    QTest::newRow("cancelled") << "" << false << 0 << 0;
    QTest::newRow("an AVI file") << "film.avi" << false << 0 << 0;
    QTest::newRow("not an AVI") << "notes.avi" << false << 1 << 0;
    // A path that cannot be opened is passed over in silence, with neither a message nor an error,
    // yet the language is locked as after any answered dialog.
    QTest::newRow("missing file") << "gone.avi" << false << 0 << 0;
    QTest::newRow("short file") << "short.avi" << true << 0 << 1; // a read error: buttons stay
}

void TestTitleEntry::openFileLocksTheLanguage() {
    QFETCH(QString, chosen);
    QFETCH(bool, languageAfter);
    QFETCH(int, messages);
    QFETCH(int, errors);
    QTemporaryDir dir;
    // The files are made for each row, whichever one is chosen. "gone.avi" is not among them,
    // which is what makes that row's file missing.
    film(dir, "film.avi");
    textFile(dir, "notes.avi", notAvi());
    // The length is given because the bytes include zeros. The file has the RIFF and AVI marks, so
    // it is not refused as another format, but it ends right after "LIST", and the next read runs
    // past its end.
    textFile(dir, "short.avi", QByteArray("RIFF\x10\0\0\0AVI LIST", 16));
    EntryWindows f;
    f.dialogs.fileAnswers.enqueue(chosen.isEmpty() ? QString() : dir.filePath(chosen));
    f.entry->Button1->click();
    QCOMPARE(f.dialogs.fileDialogs.size(), 1);
    QCOMPARE(f.dialogs.fileDialogs.first().filter,
             QString("Films (*.avi *.mkv *.mp4 *.m4v *.mov *.webm);;Avi Video (*.avi)"));
    QCOMPARE(languageEnabled(*f.entry), languageAfter);
    QCOMPARE(f.dialogs.asked.size(), messages);
    QCOMPARE(f.dialogs.errors.size(), errors);
    if (errors)
        QCOMPARE(f.dialogs.errors.first(), QString("Read beyond end of file."));

    // Reset gives the language back from whichever state the row left, locked or not.
    f.entry->Button3->click();
    QVERIFY(languageEnabled(*f.entry));
}

void TestTitleEntry::ratingBoxFollowsAlreadySaw() {
    EntryWindows f;
    QVERIFY(!f.entry->BOXRATE->isEnabled());
    const int before = f.sounds.played.size();
    // click() takes the same path as a user's click, with its sound and its effect on the rating
    // box; one click is one sound.
    f.entry->saw->click();
    QVERIFY(f.entry->BOXRATE->isEnabled());
    QCOMPARE(f.sounds.played.size(), before + 1);
    f.entry->BOXRATE->setEditText("Good");
    f.entry->saw->click();
    QVERIFY(!f.entry->BOXRATE->isEnabled());
    // Unticking only disables the box. The rating stays in it and is there again if the box is
    // ticked once more.
    QCOMPARE(f.entry->BOXRATE->currentText(), QString("Good"));
}

void TestTitleEntry::captionsFollowTheLanguage() {
    EntryWindows f;
    // The caption the window starts with has a space before the bracket; the one set by choosing
    // English, checked further down, has none. Both spellings are expected, so the two checks are
    // not interchangeable.
    QCOMPARE(f.entry->Label1->text(), QString("File Size (Mb)"));
    // Radio1 selects Italian and Radio2 English; the window starts in English.
    f.entry->Radio1->click();
    QVERIFY(!f.entry->english());
    const QStringList italian{f.entry->Button1->text(), f.entry->Button2->text(), f.entry->Button3->text(),
                              f.entry->Button4->text(), f.entry->saw->text(),     f.entry->Label1->text(),
                              f.entry->Label12->text(), f.entry->Label14->text(), f.entry->Label15->text()};
    QCOMPARE(italian,
             (QStringList{"Apri File", "Inserisci Nuovo", "Annulla", "Percorso Cover...", "Già visto",
                          "Dimens.(Mb)", "N° di CD", "Interprete principale", "Giudizio"}));
    f.entry->Radio2->click();
    QVERIFY(f.entry->english());
    QCOMPARE(f.entry->Label1->text(), QString("File Size(Mb)"));
    QCOMPARE(f.entry->saw->text(), QString("Already Saw"));
    QCOMPARE(f.entry->Label5->text(), QString("Video Codec")); // the same in both languages
}

void TestTitleEntry::inspectionFillsTheBoxes_data() {
    QTest::addColumn<bool>("italian");
    QTest::addColumn<QString>("audioCodec");
    QTest::addColumn<QString>("nextPart");
    QTest::newRow("English") << false << "Unknown"
                             << "Open next part";
    QTest::newRow("Italian") << true << "Sconosciuto"
                             << "Apri 2° Tempo";
}

void TestTitleEntry::inspectionFillsTheBoxes() {
    QFETCH(bool, italian);
    QFETCH(QString, audioCodec);
    QFETCH(QString, nextPart);
    QTemporaryDir dir;
    EntryWindows f;
    // The language must be chosen before a file is opened through the button, because that click
    // locks it.
    if (italian)
        f.entry->Radio1->click();
    f.dialogs.fileAnswers.enqueue(film(dir, "Some Film.avi"));
    f.entry->Button1->click();
    QVERIFY(f.dialogs.asked.isEmpty());
    // Shown as the boxes convert them: all upper case except the audio codec box.
    QCOMPARE(boxTexts(*f.entry),
             (QStringList{"SOME FILM", "700", "01:00:00", "640", "272", "CINEPAK", "25.00", audioCodec,
                          "312 KBIT/S", "44100 HZ", "", "1", "", "4660", "", nextPart}));

    // The second part has the same handler as the first, so it is accepted and summed: 700 + 700
    // MB and one hour twice. The title is not summed but replaced by that of the latest file.
    f.dialogs.fileAnswers.enqueue(film(dir, "Some Film CD2.avi"));
    f.entry->Button1->click();
    QCOMPARE(f.entry->Edit1->text(), QString("SOME FILM CD2"));
    QCOMPARE(f.entry->boxnumcd->text(), QString("2"));
    QCOMPARE(f.entry->BOXFILESIZE->text(), QString("1400"));
    QCOMPARE(f.entry->BOXLENGHT->text(), QString("02:00:00"));
}

void TestTitleEntry::refusedFileChangesNothing_data() {
    QTest::addColumn<bool>("italian");
    QTest::addColumn<QString>("second"); // handler of the second part; "" for a file that is no AVI
    QTest::addColumn<QString>("message");
    QTest::newRow("no AVI, English") << false << ""
                                     << "This file is no avi";
    QTest::newRow("no AVI, Italian") << true << ""
                                     << "Il file non è un Avi";
    QTest::newRow("other codec, English") << false << "DIVX"
                                          << "Files have different codecs";
    QTest::newRow("other codec, Italian") << true << "DIVX"
                                          << "Questo file ha un codec diverso!";
}

void TestTitleEntry::refusedFileChangesNothing() {
    QFETCH(bool, italian);
    QFETCH(QString, second);
    QFETCH(QString, message);
    QTemporaryDir dir;
    EntryWindows f;
    if (italian)
        f.entry->Radio1->click();
    // The first part's handler is "divx" and the second's is "DIVX": codes that differ just in
    // case count as different codecs.
    f.entry->OpenAvi(film(dir, "Part 1.avi", "divx"));
    const QStringList before = boxTexts(*f.entry);
    const AviTotals totals = f.entry->totals();

    // An empty second value selects the file that is no AVI; otherwise it is the handler of a real
    // second part. The film accepted before is what the refusal must leave standing.
    f.entry->OpenAvi(second.isEmpty() ? textFile(dir, "x.avi", notAvi())
                                      : film(dir, "Part 2.avi", qPrintable(second)));
    QCOMPARE(f.dialogs.asked.size(), 1);
    QCOMPARE(f.dialogs.asked.first().text, message);
    QCOMPARE(f.dialogs.asked.first().icon, ui::Dialogs::Icon::Error);
    QCOMPARE(f.dialogs.asked.first().buttons, QList<ui::Dialogs::Button>{ui::Dialogs::Button::Ok});
    QCOMPARE(boxTexts(*f.entry), before);
    QVERIFY(f.entry->totals() == totals);

    // A file that cannot be opened: nothing at all.
    f.entry->OpenAvi(dir.filePath("does not exist.avi"));
    // The count stays at the one message of the refusal before, so the missing file has added
    // none.
    QCOMPARE(f.dialogs.asked.size(), 1);
    QVERIFY(f.dialogs.errors.isEmpty());
    QCOMPARE(boxTexts(*f.entry), before);
}

void TestTitleEntry::startUpInspection() {
    QTemporaryDir dir;
    // The arguments are laid out like a command line, with the program name first and the film
    // after it. The inspection happens while the windows are built, so the boxes are filled before
    // any Show().
    EntryWindows f({"kovalt", film(dir, "Start.avi")});
    QCOMPARE(f.entry->Edit1->text(), QString("START"));
    QCOMPARE(f.entry->Button1->text(), QString("Open next part"));
    // A film from the command line leaves the language free, unlike one from the dialog or a drop,
    // so the choice of Italian below is still possible.
    QVERIFY(languageEnabled(*f.entry));
    QVERIFY(!f.entry->isVisible());

    // Choosing a language puts back the "open" caption, yet the next file is still a further part.
    f.entry->Radio1->click();
    QCOMPARE(f.entry->Button1->text(), QString("Apri File"));
    f.entry->OpenAvi(film(dir, "Start 2.avi"));
    // The part count shows that being in the middle of a film is remembered in the totals, not
    // read from the button's caption.
    QCOMPARE(f.entry->boxnumcd->text(), QString("2"));
}

void TestTitleEntry::startUpIgnoresMissingFile() {
    QTemporaryDir dir;
    {
        // The inner block ends the life of this set of windows before the second set is built.
        EntryWindows f({"kovalt", dir.filePath("missing.avi")});
        QVERIFY(f.dialogs.asked.isEmpty());
        QVERIFY(f.dialogs.errors.isEmpty());
        QVERIFY(f.entry->Edit1->text().isEmpty());
        QCOMPARE(f.entry->Button1->text(), QString("Open File"));
    }
    // A file that is there but is no AVI is reported while the program starts.
    EntryWindows g({"kovalt", textFile(dir, "readme.txt", notAvi())});
    QCOMPARE(g.dialogs.asked.size(), 1);
    QCOMPARE(g.dialogs.asked.first().text, QString("This file is no avi"));
}

void TestTitleEntry::droppedFilesAreInspectedInOrder() {
    QTemporaryDir dir;
    EntryWindows f;
    QVERIFY(f.entry->acceptDrops());
    // Starts as true, so that the refusal below is seen to change it; a drop with no film file in
    // it is not accepted at all.
    bool accepted = true;
    drop(f.entry.get(), {textFile(dir, "notes.txt", "hello")}, &accepted);
    QVERIFY(!accepted);

    // One film among the files is enough for the drop to be taken. The picture is skipped without
    // a message, and the extension is matched whatever its case, as "Drop CD2.AVI" counts as the
    // second part.
    drop(f.entry.get(),
         {film(dir, "Drop CD1.avi"), textFile(dir, "cover.jpg", "x"), film(dir, "Drop CD2.AVI")}, &accepted);
    QVERIFY(accepted);
    QCOMPARE(f.entry->boxnumcd->text(), QString("2"));
    QCOMPARE(f.entry->Edit1->text(), QString("DROP CD2"));
    QCOMPARE(f.entry->BOXFILESIZE->text(), QString("1400"));
    // A drop locks the language just as the file dialog does.
    QVERIFY(!languageEnabled(*f.entry));
    QVERIFY(f.dialogs.asked.isEmpty());
}

void TestTitleEntry::filmsInOtherContainersFillTheBoxes() {
    KOVALT_REQUIRE_TOOL(ffmpeg, "ffmpeg", "ffmpeg");
    QTemporaryDir dir;
    FilmWriter mkv;
    mkv.size = "640x272";
    // 24000/1001 is 23.976..., which the box shows rounded as "23.98".
    mkv.rate = "24000/1001";
    const QString film = dir.filePath("The Film.MKV");
    QVERIFY(mkv.write(ffmpeg, film));
    FilmWriter mp4;
    mp4.videoCodec = "libx265";
    mp4.audioCodec = "ac3";
    mp4.audioBitRate = "192k";
    mp4.extra = QStringList{"-x265-params", "log-level=error"};
    const QString part1 = dir.filePath("Other Film CD1.mp4");
    const QString part2 = dir.filePath("Other Film CD2.mp4");
    QVERIFY(mp4.write(ffmpeg, part1));
    QVERIFY(mp4.write(ffmpeg, part2));

    EntryWindows f;
    bool accepted = false;
    drop(f.entry.get(), {film}, &accepted);
    QVERIFY(accepted);
    QVERIFY(f.dialogs.asked.isEmpty());
    // These boxes differ from an AVI's: the audio rate has no unit and the tag box stays empty.
    // The size reads "0" because the short test film is smaller than one megabyte.
    QCOMPARE(boxTexts(*f.entry),
             (QStringList{"THE FILM", "0", "00:00:02", "640", "272", "H264", "23.98", "AAC", "128",
                          "48000 HZ", "", "1", "", "", "", "Open next part"}));
    QVERIFY(!languageEnabled(*f.entry));

    // Reset, then a film in two MP4 parts, one opened from the dialog and one dropped.
    f.entry->Button3->click();
    f.dialogs.fileAnswers.enqueue(part1);
    f.entry->Button1->click();
    // The two parts arrive by different ways, dialog and drop, and still add up: two seconds each
    // give "00:00:04", and the part count is 2.
    drop(f.entry.get(), {part2});
    QVERIFY(f.dialogs.asked.isEmpty());
    QCOMPARE(boxTexts(*f.entry),
             (QStringList{"OTHER FILM CD2", "0", "00:00:04", "320", "240", "HEVC", "25.00", "AC3", "192",
                          "48000 HZ", "", "2", "", "", "", "Open next part"}));
    // The size box shows 0 for films this small, so the sum of both parts is checked in bytes on
    // the totals.
    QCOMPARE(f.entry->mediaTotals().sizeTotal, quint64(QFileInfo(part1).size() + QFileInfo(part2).size()));
    // Films in other containers are summed in mediaTotals(); the AVI totals stay as they were
    // after the reset.
    QVERIFY(f.entry->totals() == AviTotals{});
}

void TestTitleEntry::otherContainerRefusalsAreShownLikeAviOnes() {
    QTemporaryDir dir;
    EntryWindows f;
    f.entry->Radio1->click();
    const QStringList before = boxTexts(*f.entry);
    // The name has the extension of a film but the content is plain text, so it is the reading
    // that refuses it, not the file filter.
    f.dialogs.fileAnswers.enqueue(textFile(dir, "notes.webm", "no film here"));
    f.entry->Button1->click();
    QCOMPARE(f.dialogs.asked.size(), 1);
    QCOMPARE(f.dialogs.asked.first().text, QString("Il file non è un film"));
    QCOMPARE(f.dialogs.asked.first().icon, ui::Dialogs::Icon::Error);
    QVERIFY(f.dialogs.errors.isEmpty());
    QCOMPARE(boxTexts(*f.entry), before);
    // The refusal leaves the language locked, as it does for a file that is no AVI.
    QVERIFY(!languageEnabled(*f.entry));
    QVERIFY(f.entry->mediaTotals() == MediaTotals{});

    // An AVI part after it still starts the film, and a Matroska file cannot follow an AVI part.
    f.entry->OpenAvi(film(dir, "Part 1.avi"));
    // Part 1, not 2: the refused file was not counted.
    QCOMPARE(f.entry->boxnumcd->text(), QString("1"));
    f.entry->OpenAvi(textFile(dir, "Part 2.mkv", "no film either"));
    QCOMPARE(f.dialogs.asked.size(), 2);
    QCOMPARE(f.dialogs.asked.last().text, QString("Il file non è un film"));
}

void TestTitleEntry::folderGivenAsAFilmIsNamed_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("italian");
    QTest::addColumn<QString>("message");
    QTest::newRow("mkv") << "d.mkv" << false << "This is a folder, not a film file";
    QTest::newRow("mp4, Italian") << "d.mp4" << true << "Questa è una cartella, non un file di film";
    QTest::newRow("avi") << "d.avi" << false << "This is a folder, not a film file";
}

void TestTitleEntry::folderGivenAsAFilmIsNamed() {
    QFETCH(QString, name);
    QFETCH(bool, italian);
    QFETCH(QString, message);
    QTemporaryDir dir;
    // A folder can carry a film's extension, so the name alone does not give it away. The "avi"
    // row expects the same words as the others, although AVI files are read another way.
    QVERIFY(QDir(dir.path()).mkdir(name));
    EntryWindows f;
    if (italian)
        f.entry->Radio1->click();
    // Taken after the language is chosen, since that changes the caption of Button1, which is one
    // of the texts compared.
    const QStringList before = boxTexts(*f.entry);
    f.dialogs.fileAnswers.enqueue(dir.filePath(name));
    f.entry->Button1->click();
    QCOMPARE(f.dialogs.asked.size(), 1);
    QCOMPARE(f.dialogs.asked.first().text, message);
    QCOMPARE(f.dialogs.asked.first().icon, ui::Dialogs::Icon::Error);
    QCOMPARE(boxTexts(*f.entry), before);
}

void TestTitleEntry::fileTheHelperFailsOnCostsThatFile() {
    KOVALT_REQUIRE_TOOL(ffmpeg, "ffmpeg", "ffmpeg");
    QTemporaryDir dir;
    // Sample tables claiming 10 million samples in each of 99 tracks keep FFmpeg busy far past the
    // film-reading helper's processor-time limit.
    const QString crafted = dir.filePath("Crafted.mp4");
    QString error;
    QVERIFY2(hostile::writeSampleTableFilm(ffmpeg, crafted, 99, 10'000'000, &error), qPrintable(error));
    const QString good = dir.filePath("The Film.mkv");
    QVERIFY(FilmWriter().write(ffmpeg, good));

    EntryWindows f;
    const QStringList before = boxTexts(*f.entry);
    f.dialogs.fileAnswers.enqueue(crafted);
    // The window's thread goes on while the helper reads (painting, answering the desktop), under
    // the wait cursor.
    bool answered = false;
    bool waitCursor = false;
    // The click below does not return until the read is over, so this timer can fire in time only
    // if events are handled meanwhile. The read has to last longer than 200 milliseconds, which
    // the crafted tables see to.
    QTimer::singleShot(200, [&] {
        answered = true;
        const QCursor* cursor = QGuiApplication::overrideCursor();
        waitCursor = cursor && cursor->shape() == Qt::WaitCursor;
    });
    f.entry->Button1->click();
    QVERIFY(answered);
    QVERIFY(waitCursor);
    // The wait cursor must be taken off after a failed read too, or the program would keep it.
    QVERIFY(!QGuiApplication::overrideCursor());
    QCOMPARE(f.dialogs.errors, QStringList{"This film file could not be read."});
    // The helper's processor-time limit, or the program's wall-clock limit on a machine too loaded to
    // give the helper most of a processor.
    QCOMPARE(f.dialogs.errorDetails.size(), 1);
    // The reason is kept apart from the message: the error text stays the same for the user, and
    // the detail tells which of the two limits ended the read.
    QVERIFY2(f.dialogs.errorDetails.first() == "takes more than 6 seconds of processor time" ||
                 f.dialogs.errorDetails.first() == "no answer within 7 seconds",
             qPrintable(f.dialogs.errorDetails.first()));
    QCOMPARE(boxTexts(*f.entry), before);
    // The next film is read by a new helper.
    f.dialogs.fileAnswers.enqueue(good);
    f.entry->Button1->click();
    QCOMPARE(f.entry->Edit1->text(), QString("THE FILM"));
    QCOMPARE(f.entry->boxVideoCodec->text(), QString("H264"));
    // Still the one error of the crafted film; the good film has added none.
    QCOMPARE(f.dialogs.errors.size(), 1);
}

// While a slow film is read (its many tags take FFmpeg a while) a dropped film is refused and "Reset
// All" pressed: the film read lands nowhere, and the next film is a film of its own, not a part.
void TestTitleEntry::resetWhileAFilmIsReadDropsIt() {
    KOVALT_REQUIRE_TOOL(ffmpeg, "ffmpeg", "ffmpeg");
    QTemporaryDir dir;
    const QString slow = dir.filePath("Slow.mkv");
    QString error;
    QVERIFY2(hostile::writeManyTagsFilm(slow, 1'000, &error), qPrintable(error)); // read in about a second
    const QString good = dir.filePath("The Film.mkv");
    QVERIFY(FilmWriter().write(ffmpeg, good));

    EntryWindows f;
    // The boxes are recorded after a reset, because the film under way ends in one: the window
    // must come back to exactly this state.
    f.entry->Button3->click();
    const QStringList reset = boxTexts(*f.entry);
    f.dialogs.fileAnswers.enqueue(slow);
    // Meanwhile a film dropped on the window is refused (it would be summed with totals the read
    // under way replaces), then Reset All is pressed.
    bool dropTaken = true;
    // Both timers must fire within the read of about a second, the drop first and the reset after
    // it. The flag starts as true, so the refusal is seen to change it.
    QTimer::singleShot(50, f.entry.get(), [&] { drop(f.entry.get(), {good}, &dropTaken); });
    QTimer::singleShot(100, f.entry->Button3, &QPushButton::click);
    f.entry->Button1->click();
    QVERIFY(!dropTaken);
    // Neither the refused drop nor the dropped read is reported; the user asked for the reset and
    // sees just its result.
    QCOMPARE(f.dialogs.errors, QStringList());
    QCOMPARE(f.dialogs.asked.size(), 0);
    QCOMPARE(boxTexts(*f.entry), reset);

    f.dialogs.fileAnswers.enqueue(good);
    f.entry->Button1->click();
    QCOMPARE(f.entry->Edit1->text(), QString("THE FILM"));
    // A "2" would mean that the abandoned film had still been added to the totals.
    QCOMPARE(f.entry->boxnumcd->text(), QString("1"));
}

void TestTitleEntry::coverLinkNeedsATitleAndIsLowerCase() {
    EntryWindows f;
    // The answer is queued before the first click, which opens no dialog and so leaves it in the
    // queue; the second click, with a title filled in, takes it.
    f.dialogs.fileAnswers.enqueue("/Covers/My Film.JPG");
    f.entry->Button4->click();
    QVERIFY(f.dialogs.fileDialogs.isEmpty()); // no title: nothing happens
    f.entry->Edit1->setText("My Film");
    f.entry->Button4->click();
    QCOMPARE(f.dialogs.fileDialogs.size(), 1);
    QCOMPARE(f.dialogs.fileDialogs.first().filter, QString("Jpg Images (*.jpg)"));
    // The whole path is put in lower case, folders and extension included, not just the file name.
    QCOMPARE(f.entry->Edit2->text(), QString("/covers/my film.jpg"));
}

void TestTitleEntry::helpOpensModallyAndClosingShowsTheMenu() {
    EntryWindows f;
    TMAIN menu;
    TINSERTRECHELP help;
    MAIN = &menu;
    // Both windows are reached through global pointers, so local objects are put behind them for
    // this test and the pointers are cleared at its end, before the objects die.
    INSERTRECHELP = &help;
    f.entry->ImgBtn1->click();
    QCOMPARE(f.dialogs.modals.size(), 1);
    // The recorded window is a plain QWidget pointer, and QCOMPARE needs both sides to be of one
    // type, hence the cast.
    QCOMPARE(f.dialogs.modals.first().data(), static_cast<QWidget*>(&help));

    f.entry->Show();
    // Showing the entry window does not bring up the menu, so its appearance after Close() is the
    // work of the closing.
    QVERIFY(!menu.isVisible());
    QVERIFY(f.entry->Close());
    QVERIFY(menu.isVisible());
    MAIN = nullptr;
    INSERTRECHELP = nullptr;
}

KOVALT_RELOCATED_TEST_MAIN(TestTitleEntry)
#include "tst_titleentry.moc"
