// The browse window on a real catalogue: set-up on show, the three filters, "All", the quick
// search, the cover rule for every kind of bad path, and the language switch.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTemporaryDir>
#include <QTest>

#include "app/Unit14.h"
#include "browse/BrowseCatalogue.h"
#include "browse/CoverLoader.h"
#include "browse/CoverPicture.h"
#include "browse/Unit6.h"
#include "platform/BusyWait.h"
#include "platform/db/Table.h"
#include "platform/sound/SoundDevice.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/ScriptedDialogs.h"
#include "platform/widgets/DBCheckBox.h"
#include "platform/widgets/DBGrid.h"
#include "platform/widgets/DBMemo.h"
#include "platform/widgets/DBNavigator.h"
#include "platform/widgets/DBText.h"
#include "platform/widgets/DrawnAccessible.h"
#include "platform/widgets/ImageButton.h"
#include "platform/widgets/LanguageRadio.h"
#include "support/AccessibleTree.h"
#include "support/JpegFixtures.h"
#include "support/OtherProgramWriting.h"

using namespace Qt::StringLiterals;

namespace {

// Reads by position without stepping the current record, so a check of the current title may
// follow. With a filter on, the count and the positions are those of the filtered view.
QStringList viewTitles(db::Table& table) {
    QStringList titles;
    for (int i = 0; i < table.recordCount(); ++i)
        titles << table.valueAt(i, QStringLiteral("Title")).toString();
    return titles;
}

QString currentTitle(db::Table& table) {
    return table.value(QStringLiteral("Title")).toString();
}

// Errors other than a pick list missing beside the test program (which this test does not provide).
QStringList unexpectedErrors(const ui::ScriptedDialogs& dialogs) {
    // The opening of the message decides what is left out, so a change to that wording would make
    // the missing pick lists count as errors here.
    QStringList others;
    for (const QString& error : dialogs.errors) {
        if (!error.startsWith(QStringLiteral("Cannot open file")))
            others << error;
    }
    return others;
}

// Types into a filter box as a user would, one key stroke at a time.
void typeInto(QComboBox* box, const QString& text) {
    box->lineEdit()->clear();
    box->lineEdit()->setFocus();
    // An empty text means no key strokes, and clearing by program does not count as editing in Qt.
    // Typing a letter and deleting it again leaves the box empty through real editing.
    if (text.isEmpty()) {
        QTest::keyClick(box->lineEdit(), Qt::Key_X);
        QTest::keyClick(box->lineEdit(), Qt::Key_Backspace);
    } else {
        QTest::keyClicks(box->lineEdit(), text);
    }
}

// A catalogue with the films and a browse window on it, for the length of one test. The
// constructor only fills the catalogue; the table is opened when the window is shown, so a test
// can still change or remove the file in between.
struct Browse {
    explicit Browse(const QStringList& covers = {}) {
        addBrowseFilms(catalogue, covers);
        // The global has to point at this window while it lives, for code that reaches the browse
        // window through it; the destructor sets it back to null.
        GUARDA = &window;
    }
    ~Browse() { GUARDA = nullptr; }
    void show() {
        window.Show();
        for (QComboBox* box : {window.Kind, window.Actors, window.rate})
            box->clear(); // the entries play no part here; the typed text is the filter
    }
    // Gives the box for a name from the data rows; a name other than "Kind" or "Actors" means the
    // rating box.
    QComboBox* box(const QString& name) const {
        return name == "Kind" ? window.Kind : name == "Actors" ? window.Actors : window.rate;
    }
    // The order of these members matters: the window comes last, so it is made after the dialogs,
    // the sounds and the catalogue it uses, and destroyed before them.
    ui::ScriptedDialogs dialogs;
    RecordingSoundDevice sounds;
    TempCatalogue catalogue;
    TGUARDA window;
};

// Reads what the grid displays through its model, where viewTitles asks the table. Comparing with
// this one also shows that the grid has followed the table.
QStringList gridTitles(const DBGrid* grid) {
    QStringList titles;
    for (int row = 0; row < grid->model()->rowCount(); ++row)
        titles << grid->model()->index(row, 0).data().toString();
    return titles;
}

// A real mouse click on the navigator's button, so it takes the same way as a user's click.
void clickNavigator(const Browse& b, DBNavigator::Button button) {
    QTest::mouseClick(b.window.DBNavigator1->button(button), Qt::LeftButton);
}

// These prompts are the same in both languages: kindPrompt is expected after a switch to Italian
// too.
const QString kindPrompt = QStringLiteral("Filter by Kind");
const QString actorPrompt = QStringLiteral("Filter by Actor");
const QString ratePrompt = QStringLiteral("Filter by Rate");

} // namespace

// There is no init() or cleanup(): a test makes its own Browse, so no filter, language or record
// position carries over from one row to the next.
class TestGuarda : public QObject {
    Q_OBJECT
private slots:
    void showingSetsTitleOrderAndPrompts();
    void filterPerBox_data();
    void filterPerBox();
    void typingFiltersAtEveryKeyStroke();
    void allLiftsAnyFilter();
    void filterMatchingNothingEmptiesDetails();
    void quickSearch_data();
    void quickSearch();
    void clickInSearchBoxClearsAndGoesFirst();
    void coverRule_data();
    void coverRule();
    void coverFollowsEveryMove();
    void languageTable_data();
    void languageTable();
    void languageSwitchKeepsFilter();
    void helpButtonOpensItsHelpModally();
    void unreachableCatalogueStillOpensWindow();
    void filterRunsOncePerChangeNotOnFocus_data();
    void filterRunsOncePerChangeNotOnFocus();
    void promptsShowFromFirstCharacter_data();
    void promptsShowFromFirstCharacter();
    void everyControlIsNamedForScreenReaders();
    void catalogueHeldByAnotherProgramLeavesTheWindowAsItWas_data();
    void catalogueHeldByAnotherProgramLeavesTheWindowAsItWas();
    void anotherProgramsTitlesShowAtTheNextMove();
};

// Checks the state right after showing, in the table as well as in the controls bound to it, then
// that closing and showing again starts afresh.
void TestGuarda::showingSetsTitleOrderAndPrompts() {
    Browse b;
    b.show();
    db::Table& table = *b.window.Table1;
    QVERIFY(table.active());
    // This index gives the title order; the three filters switch to "gen", "att" and "giu".
    QCOMPARE(table.indexName(), QStringLiteral("tit"));
    QVERIFY(!table.filtered());
    QCOMPARE(viewTitles(table), allBrowseTitles);
    QCOMPARE(currentTitle(table), QStringLiteral("ALIEN"));
    QCOMPARE(b.window.Kind->currentText(), kindPrompt);
    QCOMPARE(b.window.Actors->currentText(), actorPrompt);
    QCOMPARE(b.window.rate->currentText(), ratePrompt);
    QCOMPARE(b.window.Edit1->text(), QStringLiteral(" Fast Search..."));
    QCOMPARE(b.window.DBGrid1->model()->rowCount(), 7);
    QCOMPARE(b.window.DBText2->text(), QStringLiteral("Horror"));
    // The plot is stored with a carriage return and line feed; the memo's plain text has a single
    // line feed.
    QCOMPARE(b.window.DBMemo1->toPlainText(), QStringLiteral("In space no one\ncan hear you scream."));
    QVERIFY(b.window.DBCheckBox1->isChecked());
    QCOMPARE(unexpectedErrors(b.dialogs), QStringList());

    // Closing closes the view; a filter does not survive to the next show.
    typeInto(b.window.Kind, "Drama");
    QVERIFY(b.window.Close());
    QVERIFY(!table.active());
    // Shows the window directly, not through b.show(), which would empty the boxes as well. The
    // prompt found below must therefore come from the window itself.
    b.window.Show();
    QVERIFY(!table.filtered());
    QCOMPARE(viewTitles(table), allBrowseTitles);
    QCOMPARE(b.window.Kind->currentText(), kindPrompt);
}

// A filter compares the whole stored value, letter case and blanks included. So "Drama" finds
// CASABLANCA and ERASERHEAD, but neither DUNE with "DRAMA" nor FARGO with "Drama ".
void TestGuarda::filterPerBox_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("index");
    QTest::addColumn<QStringList>("titles");
    QTest::newRow("kind, exact") << "Kind"
                                 << "Drama"
                                 << "gen" << QStringList{"CASABLANCA", "ERASERHEAD"};
    QTest::newRow("kind, other case is another kind") << "Kind"
                                                      << "DRAMA"
                                                      << "gen" << QStringList{"DUNE"};
    // Part of a kind matches nothing, although two films have a kind that begins this way.
    QTest::newRow("kind, partial text") << "Kind"
                                        << "Dra"
                                        << "gen" << QStringList{};
    QTest::newRow("kind, trailing blank counts") << "Kind"
                                                 << "Drama "
                                                 << "gen" << QStringList{"FARGO"};
    // GHOST is the one film added without a kind, so empty text finds it alone.
    QTest::newRow("kind, empty text matches the unwritten kind") << "Kind"
                                                                 << ""
                                                                 << "gen" << QStringList{"GHOST"};
    QTest::newRow("actor, exact") << "Actors"
                                  << "Harrison Ford"
                                  << "att" << QStringList{"BLADE RUNNER"};
    QTest::newRow("actor, lower case") << "Actors"
                                       << "harrison ford"
                                       << "att" << QStringList{"DUNE"};
    QTest::newRow("actor, upper case matches none") << "Actors"
                                                    << "HARRISON FORD"
                                                    << "att" << QStringList{};
    QTest::newRow("rate, exact") << "rate"
                                 << "Great"
                                 << "giu" << QStringList{"ALIEN", "BLADE RUNNER", "ERASERHEAD"};
    QTest::newRow("rate, lower case") << "rate"
                                      << "good"
                                      << "giu" << QStringList{"DUNE"};
}

// Sets a filter in one box, then types into another and checks that the second has replaced the
// first in the table, the grid and the boxes.
void TestGuarda::filterPerBox() {
    QFETCH(QString, box);
    QFETCH(QString, text);
    QFETCH(QString, index);
    QFETCH(QStringList, titles);
    Browse b;
    b.show();
    // Another box's filter is in force first: the new one replaces it.
    const QString other = box == "Kind" ? "Actors" : "Kind";
    typeInto(b.box(other), other == "Kind" ? "Horror" : "Jack Nance");
    // Either first filter leaves one film: "Horror" finds ALIEN and "Jack Nance" finds ERASERHEAD.
    // This shows that a filter was in force before the second text is typed.
    QCOMPARE(viewTitles(*b.window.Table1).size(), 1);

    typeInto(b.box(box), text);
    db::Table& table = *b.window.Table1;
    QVERIFY(table.filtered());
    QCOMPARE(table.indexName(), index);
    QCOMPARE(viewTitles(table), titles);
    QCOMPARE(b.window.DBGrid1->model()->rowCount(), titles.size());
    // value(0) gives an empty string for an empty list, which is also what the table gives when no
    // record is left, so rows without titles need no case of their own.
    QCOMPARE(currentTitle(table), titles.value(0));
    QCOMPARE(b.box(box)->currentText(), text);
    // Only one filter applies: the other two boxes show their prompts again.
    if (box != "Kind")
        QCOMPARE(b.window.Kind->currentText(), kindPrompt);
    if (box != "Actors")
        QCOMPARE(b.window.Actors->currentText(), actorPrompt);
    if (box != "rate")
        QCOMPARE(b.window.rate->currentText(), ratePrompt);
    QCOMPARE(unexpectedErrors(b.dialogs), QStringList());
}

// Types a kind in two parts to show that the filter follows the text so far, then picks an actor
// as from the list.
void TestGuarda::typingFiltersAtEveryKeyStroke() {
    Browse b;
    b.show();
    QLineEdit* edit = b.window.Kind->lineEdit();
    edit->setFocus();
    edit->selectAll(); // the prompt is replaced by what is typed
    QTest::keyClicks(edit, "Dra");
    // "Dra" is no film's kind, so the view is empty on the way to "Drama".
    QCOMPARE(viewTitles(*b.window.Table1), QStringList());
    QTest::keyClicks(edit, "ma");
    QCOMPARE(viewTitles(*b.window.Table1), (QStringList{"CASABLANCA", "ERASERHEAD"}));
    // Picking an entry from the list filters too.
    b.window.Actors->addItems({"Jack Nance", "Sigourney Weaver"});
    // What a pick from the list does: the entry becomes the box's text, then the activation.
    b.window.Actors->setCurrentIndex(1);
    // Setting the index by program does not emit textActivated, so the signal a user's pick would
    // send is sent by hand. Entry 1 is "Sigourney Weaver", who is in ALIEN only.
    emit b.window.Actors->textActivated(b.window.Actors->currentText());
    QCOMPARE(b.window.Table1->indexName(), QStringLiteral("att"));
    QCOMPARE(viewTitles(*b.window.Table1), QStringList{"ALIEN"});
    QCOMPARE(b.window.Kind->currentText(), kindPrompt);
}

void TestGuarda::allLiftsAnyFilter() {
    Browse b;
    b.show();
    typeInto(b.window.rate, "Good");
    // DUNE is left out, because its rating is written "good".
    QCOMPARE(viewTitles(*b.window.Table1), (QStringList{"CASABLANCA", "FARGO"}));
    // Leaves the first record, so that ALIEN being current afterwards is the button's doing.
    b.window.Table1->last();
    b.sounds.played.clear();
    QTest::mouseClick(b.window.Button1, Qt::LeftButton);
    db::Table& table = *b.window.Table1;
    QVERIFY(!table.filtered());
    QCOMPARE(table.indexName(), QStringLiteral("tit"));
    QCOMPARE(viewTitles(table), allBrowseTitles);
    QCOMPARE(currentTitle(table), QStringLiteral("ALIEN"));
    QCOMPARE(b.window.rate->currentText(), ratePrompt);
    QCOMPARE(b.window.Kind->currentText(), kindPrompt);
    QCOMPARE(b.sounds.played.size(), 1);
    QVERIFY(b.sounds.played[0].endsWith(QStringLiteral("02.wav")));
}

void TestGuarda::filterMatchingNothingEmptiesDetails() {
    QTemporaryDir dir;
    const QString good = fixtures::writeJpeg(dir.filePath("a.jpg"), QSize(200, 300));
    Browse b({good});
    b.show();
    // A real cover has to be on show first, or finding the placeholder after the filter would
    // prove nothing.
    QVERIFY(b.window.Image2->picture() != cover::placeholder());
    // No film has this kind, so there is no current record and the detail controls must be emptied
    // instead of keeping ALIEN's values.
    typeInto(b.window.Kind, "Western");
    QCOMPARE(b.window.DBGrid1->model()->rowCount(), 0);
    for (DBText* text :
         {b.window.DBText1, b.window.DBText2, b.window.DBText3, b.window.DBText4, b.window.DBText5})
        QCOMPARE(text->text(), QString());
    QCOMPARE(b.window.DBMemo1->toPlainText(), QString());
    QVERIFY(!b.window.DBCheckBox1->isChecked());
    QCOMPARE(b.window.Image2->picture(), cover::placeholder());
}

// The search goes to the first record whose key is not less than the text, ignoring letter case,
// and to the last record if there is none.
void TestGuarda::quickSearch_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("search");
    QTest::addColumn<QString>("title");
    QTest::newRow("titles, first letter") << ""
                                          << ""
                                          << "C"
                                          << "CASABLANCA";
    QTest::newRow("titles, letter case of the index") << ""
                                                      << ""
                                                      << "du"
                                                      << "DUNE";
    // "BZ" sorts after BLADE RUNNER and before CASABLANCA, so it lands on the latter.
    QTest::newRow("titles, between two titles") << ""
                                                << ""
                                                << "BZ"
                                                << "CASABLANCA";
    QTest::newRow("titles, past the end lands on the last") << ""
                                                            << ""
                                                            << "ZZZ"
                                                            << "GHOST";
    QTest::newRow("titles, empty text lands on the first") << ""
                                                           << ""
                                                           << ""
                                                           << "ALIEN";
    // While a filter is on, the text is a key of the filter's index: a title is compared with ratings.
    QTest::newRow("rate filter, a title is not looked up") << "rate"
                                                           << "Great"
                                                           << "ERASERHEAD"
                                                           << "ALIEN";
    // The keys in this view are all "Great". "ZZZ" sorts after that and lands on the last of the
    // three films, while "ERASERHEAD" in the row above sorts before it and lands on the first.
    QTest::newRow("rate filter, past the end") << "rate"
                                               << "Great"
                                               << "ZZZ"
                                               << "ERASERHEAD";
    // The search ignores letter case although the filter does not: "drama" equals the key "Drama"
    // and finds the first film of the view.
    QTest::newRow("kind filter, the kind itself") << "Kind"
                                                  << "Drama"
                                                  << "drama"
                                                  << "CASABLANCA";
}

void TestGuarda::quickSearch() {
    QFETCH(QString, box);
    QFETCH(QString, filter);
    QFETCH(QString, search);
    QFETCH(QString, title);
    Browse b;
    b.show();
    if (!box.isEmpty())
        typeInto(b.box(box), filter);
    b.window.Table1->last(); // so that landing on the first record is a move
    // Setting a text equal to the one already there would emit no change and start no search; the
    // "x" in between makes sure that the searched text is a change.
    b.window.Edit1->setText("x");
    b.window.Edit1->setText(search);
    QCOMPARE(currentTitle(*b.window.Table1), title);
    // The grid's marked row must follow the table's record; both are counted from 0.
    QCOMPARE(b.window.DBGrid1->currentIndex().row(), b.window.Table1->recNo());
    QCOMPARE(unexpectedErrors(b.dialogs), QStringList());
}

// Moves away from the first record by an exact title, then expects one click to empty the box and
// go back to the start.
void TestGuarda::clickInSearchBoxClearsAndGoesFirst() {
    Browse b;
    b.show();
    b.window.Edit1->setText("FARGO");
    QCOMPARE(currentTitle(*b.window.Table1), QStringLiteral("FARGO"));
    QTest::mouseClick(b.window.Edit1, Qt::LeftButton);
    QCOMPARE(b.window.Edit1->text(), QString());
    QCOMPARE(currentTitle(*b.window.Table1), QStringLiteral("ALIEN"));
}

// Whatever is wrong with a path, the placeholder must show and no error may be raised; only the
// last two rows have a picture to show.
void TestGuarda::coverRule_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("shown");
    QTest::newRow("empty path") << "empty" << false;
    QTest::newRow("missing file") << "missing" << false;
    QTest::newRow("a folder") << "folder" << false;
    QTest::newRow("corrupt JPEG") << "corrupt" << false;
    QTest::newRow("truncated JPEG") << "truncated" << false;
    QTest::newRow("empty file") << "emptyfile" << false;
    QTest::newRow("not a picture") << "text" << false;
    QTest::newRow("huge picture") << "huge" << false;
    QTest::newRow("unmapped drive letter") << "drive" << false;
    QTest::newRow("good JPEG") << "good" << true;
    QTest::newRow("stored in lower case") << "lowercase" << true;
}

// Prepares a file or path of the row's kind, gives it to the first film as its cover and looks at
// the picture once the window is open.
void TestGuarda::coverRule() {
    QFETCH(QString, kind);
    QFETCH(bool, shown);
    QTemporaryDir dir;
    // Makes a folder whose name looks like a picture file, and with it the Covers folder that the
    // lower case row writes into.
    QDir(dir.path()).mkpath("Covers/Folder.jpg");
    QString path;
    // The kind "empty" matches no branch and keeps the empty path; "text" is handled after the
    // chain because it has to write its own file.
    if (kind == "missing")
        path = dir.filePath("missing.jpg");
    else if (kind == "folder")
        path = dir.filePath("Covers/Folder.jpg");
    else if (kind == "corrupt")
        path = fixtures::writeCorruptJpeg(dir.filePath("corrupt.jpg"));
    else if (kind == "truncated")
        path = fixtures::writeTruncatedJpeg(dir.filePath("truncated.jpg"));
    else if (kind == "emptyfile")
        path = fixtures::writeEmptyFile(dir.filePath("empty.jpg"));
    else if (kind == "huge")
        path = fixtures::writeJpegClaimingSize(dir.filePath("huge.jpg"), QSize(65535, 65535));
    else if (kind == "drive")
        path = "Q:\\covers\\film.jpg";
    else if (kind == "good")
        path = fixtures::writeJpeg(dir.filePath("good.jpg"), QSize(1060, 1380));
    else if (kind == "lowercase")
        path = fixtures::writeJpeg(dir.filePath("Covers/Matrix.JPG"), QSize(300, 400)).toLower();
    if (kind == "text") {
        QFile file(dir.filePath("notes.jpg"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("these are notes, not a picture\n");
        path = file.fileName();
    }
    // toLower() changed the whole path, folders included, so on a file system that tells case
    // apart the path as stored leads nowhere.
    if (kind == "lowercase")
        QVERIFY(!QFile::exists(path)); // only the case-insensitive resolution finds it

    // The only path goes to ALIEN, which is the current record once the window shows.
    Browse b({path});
    b.show();
    QCOMPARE(currentTitle(*b.window.Table1), QStringLiteral("ALIEN"));
    const QImage picture = b.window.Image2->picture();
    QCOMPARE(picture != cover::placeholder(), shown);
    // The good JPEG has 1060 by 1380 pixels, four times 265 by 345 each way. One of 300 by 400
    // must shrink as well, since its height is over 345.
    if (shown) // decoded no larger than it is drawn
        QVERIFY(picture.width() <= 265 && picture.height() <= 345);
    QCOMPARE(unexpectedErrors(b.dialogs), QStringList());
}

// Tells the covers apart by shape: the first film's is wider than high, the second's higher than
// wide, and the third film has none.
void TestGuarda::coverFollowsEveryMove() {
    QTemporaryDir dir;
    const QString wide = fixtures::writeJpeg(dir.filePath("wide.jpg"), QSize(400, 200));
    const QString tall = fixtures::writeJpeg(dir.filePath("tall.jpg"), QSize(200, 400));
    Browse b({wide, tall, ""});
    b.show();
    auto isWide = [&] { return b.window.Image2->picture().width() > b.window.Image2->picture().height(); };
    QVERIFY(isWide());
    b.sounds.played.clear();
    // Uses the navigator's own click() with the button's name; the move, the new cover and one
    // sound must follow from it.
    b.window.DBNavigator1->click(DBNavigator::Button::Next);
    QCOMPARE(currentTitle(*b.window.Table1), QStringLiteral("BLADE RUNNER"));
    QVERIFY(!isWide());
    QCOMPARE(b.sounds.played.size(), 1);
    QVERIFY(b.sounds.played[0].endsWith(QStringLiteral("03.wav")));
    // "CASA" leads to CASABLANCA, so the cover must follow a search as it follows the navigator.
    b.window.Edit1->setText("CASA");
    QCOMPARE(b.window.Image2->picture(), cover::placeholder());
    // The file is read again at the next move onto its record: a replaced cover shows.
    fixtures::writeJpeg(wide, QSize(100, 300));
    b.window.Table1->first();
    // The same path now holds a picture of 100 by 300. A picture kept from the first visit would
    // still be wide.
    QVERIFY(!isWide());
}

void TestGuarda::languageTable_data() {
    QTest::addColumn<bool>("italian");
    QTest::newRow("Italiano") << true;
    QTest::newRow("English") << false;
}

// Switches to Italian, and for the English row back again, then compares the captions as one list.
void TestGuarda::languageTable() {
    QFETCH(bool, italian);
    Browse b;
    b.show();
    // Radio2 is Italian and Radio1 English in this window; in the statistics window it is the
    // other way round.
    b.window.Radio2->click();
    if (!italian)
        b.window.Radio1->click();
    TGUARDA& w = b.window;
    // These entries must stand in the same order as those of shown below; positions 0 and 8 are
    // used again at the end for Label1 and the search prompt.
    const QStringList expected =
        italian ? QStringList{"Genere",         "Durata", "Giudizio",    "ID Supporto",       "Attore",
                              "Gi\u00e0 Visto", "Tutti",  "Titolo Film", " Ricerca Rapida..."}
                : QStringList{"Kind",        "Lenght", "My Opinion", "Support ID",     "Actor",
                              "Already Saw", "All",    "Title",      " Fast Search..."};
    const QStringList shown{w.Label1->text(),  w.Label2->text(),          w.Label3->text(),
                            w.Label4->text(),  w.Label6->text(),          w.DBCheckBox1->text(),
                            w.Button1->text(), w.DBGrid1->columnTitle(0), w.Edit1->text()};
    QCOMPARE(shown, expected);
    // These keep their English text in both languages.
    QCOMPARE(w.Label5->text(), QStringLiteral("Film Info"));
    QCOMPARE(w.Label7->text(), QStringLiteral("Click for Zoom"));
    QCOMPARE(w.Image2->toolTip(), QStringLiteral("ZOOM"));
    // One sound for each switch: the Italian row clicks once, the English row goes to Italian and
    // back.
    QCOMPARE(b.sounds.played.size(), italian ? 1 : 2);
    // The language stays with the window; showing it again only re-applies the search prompt.
    w.Close();
    w.Show();
    QCOMPARE(w.Label1->text(), expected[0]);
    QCOMPARE(w.Edit1->text(), expected[8]);
}

// Checks that re-captioning leaves the filter and the text of its box alone, although the new
// search prompt moves the current record.
void TestGuarda::languageSwitchKeepsFilter() {
    Browse b;
    b.show();
    typeInto(b.window.rate, "Great");
    // Stands on ERASERHEAD before the switch, so that the return to ALIEN can be seen.
    b.window.Table1->last();
    b.window.Radio2->click();
    QVERIFY(b.window.Table1->filtered());
    QCOMPARE(viewTitles(*b.window.Table1), (QStringList{"ALIEN", "BLADE RUNNER", "ERASERHEAD"}));
    // The prompt begins with a blank, which sorts first: the first record of the view is current.
    QCOMPARE(currentTitle(*b.window.Table1), QStringLiteral("ALIEN"));
    QCOMPARE(b.window.rate->currentText(), QStringLiteral("Great"));
}

void TestGuarda::helpButtonOpensItsHelpModally() {
    Browse b;
    TGUARDAHELP help;
    // The help button opens the window this global points to, so a local one takes its place for
    // the click. The global goes back to null before the local window is destroyed.
    GUARDAHELP = &help;
    b.show();
    b.window.ImgBtn1->click();
    GUARDAHELP = nullptr;
    QCOMPARE(b.dialogs.modals.size(), 1);
    // The modal window recorded must be this very object, not another of the same class.
    QCOMPARE(b.dialogs.modals[0].data(), &help);
    QCOMPARE(b.sounds.played.size(), 1);
    QVERIFY(b.sounds.played[0].endsWith(QStringLiteral("02.wav")));
}

void TestGuarda::unreachableCatalogueStillOpensWindow() {
    Browse b;
    // The constructor of Browse has filled the catalogue but not opened it through the window, so
    // the file can be taken away before the first show.
    QVERIFY(QFile::remove(b.catalogue.catalogueFile()));
    b.window.Show();
    // The engine's error, once; the rest of the set-up is skipped and the window is usable, empty.
    QCOMPARE(unexpectedErrors(b.dialogs).size(), 1);
    QVERIFY(b.window.isVisible());
    QVERIFY(!b.window.Table1->active());
    QCOMPARE(b.window.DBGrid1->model()->rowCount(), 0);
    QCOMPARE(b.window.Image2->picture(), cover::placeholder());
    b.window.Edit1->setText("A"); // searching an unopened view does nothing
    // Still the one error from opening: the search has added none.
    QCOMPARE(unexpectedErrors(b.dialogs).size(), 1);
}

// The target names the control that gets the focus: "memo" the plot box, "grid" the grid, "search"
// the search box.
void TestGuarda::filterRunsOncePerChangeNotOnFocus_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("target"); // where the focus goes after typing
    QTest::addColumn<QStringList>("titles");
    const QStringList drama{"CASABLANCA", "ERASERHEAD"};
    const QStringList great{"ALIEN", "BLADE RUNNER", "ERASERHEAD"};
    QTest::newRow("kind, then the plot box") << "Kind"
                                             << "Drama"
                                             << "memo" << drama;
    QTest::newRow("kind, then the grid") << "Kind"
                                         << "Drama"
                                         << "grid" << drama;
    QTest::newRow("kind, then the search box") << "Kind"
                                               << "Drama"
                                               << "search" << drama;
    QTest::newRow("rate, then the grid") << "rate"
                                         << "Great"
                                         << "grid" << great;
    QTest::newRow("actor, then the plot box") << "Actors"
                                              << "Jack Nance"
                                              << "memo" << QStringList{"ERASERHEAD"};
}

// Filters by typing, moves to the last record and then takes the focus elsewhere. A filter run
// again on leaving the box would put the first record back.
void TestGuarda::filterRunsOncePerChangeNotOnFocus() {
    QFETCH(QString, box);
    QFETCH(QString, text);
    QFETCH(QString, target);
    QFETCH(QStringList, titles);
    Browse b;
    b.show();
    QComboBox* filter = b.box(box);
    // The typed text is one of the box's entries: leaving the box makes the combo box select it.
    filter->addItems({"Comedy", "Drama", "Great", "Horror", "Jack Nance"});
    // A combo box that was empty selects its first entry when items are added; this takes the
    // selection back, so that the typed text alone decides.
    filter->setCurrentIndex(-1);
    // A widget gets the keyboard focus only in an active window, so the focus checks below need
    // this and the wait after it.
    QApplication::setActiveWindow(&b.window);
    QVERIFY(QTest::qWaitForWindowActive(&b.window));
    typeInto(filter, text);
    QVERIFY(filter->lineEdit()->hasFocus());
    db::Table& table = *b.window.Table1;
    QCOMPARE(viewTitles(table), titles);
    // With "Drama" this goes to ERASERHEAD; a second run of the filter would show as CASABLANCA
    // being current.
    table.last();
    const QString last = currentTitle(table);

    QWidget* next = target == "memo"   ? static_cast<QWidget*>(b.window.DBMemo1)
                    : target == "grid" ? static_cast<QWidget*>(b.window.DBGrid1)
                                       : static_cast<QWidget*>(b.window.Edit1);
    // The focus is set directly instead of by a click, because a click in the search box itself
    // goes to the first record.
    next->setFocus(Qt::MouseFocusReason);
    QVERIFY(!filter->lineEdit()->hasFocus());
    QCOMPARE(currentTitle(table), last);
    QCOMPARE(viewTitles(table), titles);
    QCOMPARE(filter->currentText(), text);
    QCOMPARE(unexpectedErrors(b.dialogs), QStringList());
}

void TestGuarda::promptsShowFromFirstCharacter_data() {
    QTest::addColumn<bool>("italian");
    QTest::newRow("English") << false;
    QTest::newRow("Italiano") << true;
}

// Looks at the caret after each way a prompt gets into a box: showing the window, switching the
// language, filtering by another box and pressing "All".
void TestGuarda::promptsShowFromFirstCharacter() {
    QFETCH(bool, italian);
    Browse b;
    b.window.Show(); // the entries stay: the prompts are shown over them
    if (italian)
        b.window.Radio2->click();
    QCOMPARE(b.window.Edit1->text(),
             italian ? QStringLiteral(" Ricerca Rapida...") : QStringLiteral(" Fast Search..."));
    // The caret at the start keeps the prompt's first character in sight, however narrow the box.
    QCOMPARE(b.window.Edit1->cursorPosition(), 0);
    typeInto(b.window.Kind, "Drama"); // the other two boxes get their prompts again
    for (QComboBox* box : {b.window.Actors, b.window.rate})
        QCOMPARE(box->lineEdit()->cursorPosition(), 0);
    // After "All" no filter is left, so all three boxes have their prompts back, the one just
    // typed into included.
    b.window.Button1->click();
    for (QComboBox* box : {b.window.Kind, b.window.Actors, b.window.rate})
        QCOMPARE(box->lineEdit()->cursorPosition(), 0);
}

void TestGuarda::everyControlIsNamedForScreenReaders() {
    Browse b;
    b.show();
    // Comparing with an empty list instead of testing for emptiness makes a failure print which
    // controls have no name.
    QCOMPARE(unnamedAccessibles(&b.window), QStringList());
    // The drawn controls say what they are and what they show.
    auto* help = QAccessible::queryAccessibleInterface(b.window.ImgBtn1);
    QCOMPARE(help->role(), QAccessible::Button);
    QCOMPARE(help->text(QAccessible::Name), QStringLiteral("Help"));
    QVERIFY(help->actionInterface());
    QCOMPARE(a11y::nameOf(b.window.Image2), QStringLiteral("ZOOM"));
    // The name joins the field's caption and its value, so it has to change with the language as
    // well as with the record.
    QCOMPARE(a11y::nameOf(b.window.DBText2), QStringLiteral("Kind: Horror"));
    b.window.Radio2->click();
    b.window.Table1->next();
    // The switch to Italian has put ALIEN first again, so one step leads to BLADE RUNNER, whose
    // kind is Sci-Fi.
    QCOMPARE(a11y::nameOf(b.window.DBText2), QStringLiteral("Genere: Sci-Fi"));
    // The plot box keeps its English name after the switch.
    QCOMPARE(a11y::nameOf(b.window.DBMemo1), QStringLiteral("Film Info"));
}

// Three actions in two languages give six rows; the language decides which message is expected.
void TestGuarda::catalogueHeldByAnotherProgramLeavesTheWindowAsItWas_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("italian");
    for (const char* action : {"filter", "last", "search"}) {
        QTest::addRow("%s, English", action) << QString::fromLatin1(action) << false;
        QTest::addRow("%s, Italiano", action) << QString::fromLatin1(action) << true;
    }
}

// A filter, a move or a search while another program holds the catalogue past the wait (made short
// here): the wait cursor shows, then the plain message in the window's language, and the grid, the
// record and the filter box are what they were. Once the other program is done, the same works.
void TestGuarda::catalogueHeldByAnotherProgramLeavesTheWindowAsItWas() {
    QFETCH(QString, action);
    QFETCH(bool, italian);
    ui::showWaitCursorWhileBusy(); // as the program does at start-up
    Browse b;
    b.show();
    if (italian)
        QTest::mouseClick(b.window.Radio2, Qt::LeftButton);
    // Moves off the first record, so that a window that fell back to the start could not pass for
    // one left as it was.
    clickNavigator(b, DBNavigator::Button::Next);
    QCOMPARE(currentTitle(*b.window.Table1), QStringLiteral("BLADE RUNNER"));
    // Drops the messages about missing pick lists from opening the window, so the list can be
    // compared whole further down.
    b.dialogs.errors.clear();

    // From here until finish() the catalogue is held. It starts only after the window is set up,
    // which needs the catalogue itself.
    support::OtherProgramWriting other(b.catalogue.catalogueFile());
    qputenv("KOVALT_BUSY_WAIT_MS", "300");
    // Kept as one piece because it runs a second time, after the other program has finished, to
    // show that the same action then works.
    auto act = [&] {
        if (action == "filter")
            typeInto(b.window.Kind, "Drama");
        else if (action == "last")
            clickNavigator(b, DBNavigator::Button::Last);
        else
            QTest::keyClick(b.window.Edit1, Qt::Key_Z);
    };
    // One key stroke is enough: each would wait and be refused alike.
    if (action == "filter")
        typeInto(b.window.Kind, "D");
    else
        act();
    const QCursor* cursor = QGuiApplication::overrideCursor();
    QVERIFY(cursor);
    QCOMPARE(cursor->shape(), Qt::WaitCursor);
    // Until the event loop runs again, other reads (a paint of the grid) give up without waiting.
    QVERIFY(busywait::refusingAtOnce());
    // One run of the event loop ends both: the wait cursor goes and reads may wait again. The
    // checks before this line must therefore stay before it.
    QCoreApplication::processEvents();
    QVERIFY(!QGuiApplication::overrideCursor());
    QVERIFY(!busywait::refusingAtOnce());
    // The environment belongs to the whole process, so the short wait is taken out again before
    // the tests that follow.
    qunsetenv("KOVALT_BUSY_WAIT_MS");

    const QString message = italian ? u"Un altro programma sta modificando il catalogo; riprova quando avr\u00e0 finito."_s
                                    : u"The catalogue is being changed by another program; try again when it has finished."_s;
    // Exactly one message, in the window's language; it is compared with the full text because the
    // user sees nothing else.
    QCOMPARE(b.dialogs.errors, QStringList{message});
    QCOMPARE(gridTitles(b.window.DBGrid1), allBrowseTitles);
    QCOMPARE(currentTitle(*b.window.Table1), QStringLiteral("BLADE RUNNER"));
    QCOMPARE(b.window.DBText2->text(), QStringLiteral("Sci-Fi"));
    QCOMPARE(b.window.DBMemo1->toPlainText(), QStringLiteral("Replicants."));
    // For the filter rows a "D" was typed here; the prompt is back because that filter never took
    // effect.
    QCOMPARE(b.window.Kind->currentText(), kindPrompt);
    QVERIFY(!b.window.Table1->filtered());

    other.finish();
    b.dialogs.errors.clear();
    // The filter rows now type the whole "Drama", where the refused attempt typed one letter.
    act();
    QCOMPARE(unexpectedErrors(b.dialogs), QStringList());
    if (action == "filter")
        QCOMPARE(gridTitles(b.window.DBGrid1), (QStringList{"CASABLANCA", "ERASERHEAD"}));
    else if (action == "last")
        QCOMPARE(currentTitle(*b.window.Table1), QStringLiteral("GHOST"));
    else
        QCOMPARE(currentTitle(*b.window.Table1), QStringLiteral("GHOST")); // nearest to " Fast Search...Z"
}

// Another program adds titles while the window is open: the next move reads them in, from the record
// the user was on; "Last" and "Next" reach them, and so does "First".
void TestGuarda::anotherProgramsTitlesShowAtTheNextMove() {
    Browse b;
    b.show();
    // Three steps from ALIEN, over BLADE RUNNER and CASABLANCA, to DUNE.
    for (int i = 0; i < 3; ++i)
        clickNavigator(b, DBNavigator::Button::Next);
    QCOMPARE(currentTitle(*b.window.Table1), QStringLiteral("DUNE"));
    // This title sorts before all the others and pushes DUNE from position 3 to 4, counted from 0.
    // A "Next" that merely added one to the old position would land on DUNE again.
    b.catalogue.addFilm({.title = "AARDVARK", .kind = "Comedy"});
    b.catalogue.addFilm({.title = "DUNE II", .kind = "Sci-Fi"});
    b.catalogue.addFilm({.title = "ZULU", .kind = "War"});

    clickNavigator(b, DBNavigator::Button::Next);
    QCOMPARE(currentTitle(*b.window.Table1), QStringLiteral("DUNE II"));
    QCOMPARE(b.window.DBText2->text(), QStringLiteral("Sci-Fi"));
    // The single move has brought in all three new titles, also the two that are not next to the
    // current record.
    QCOMPARE(gridTitles(b.window.DBGrid1),
             (QStringList{"AARDVARK", "ALIEN", "BLADE RUNNER", "CASABLANCA", "DUNE", "DUNE II", "ERASERHEAD",
                          "FARGO", "GHOST", "ZULU"}));
    clickNavigator(b, DBNavigator::Button::Last);
    QCOMPARE(currentTitle(*b.window.Table1), QStringLiteral("ZULU"));
    // AARDVARK, added before the old first record, must be reached as well; stopping at ALIEN
    // would mean the old start was remembered.
    clickNavigator(b, DBNavigator::Button::First);
    QCOMPARE(currentTitle(*b.window.Table1), QStringLiteral("AARDVARK"));
    QCOMPARE(unexpectedErrors(b.dialogs), QStringList());
}

QTEST_MAIN(TestGuarda)
#include "tst_guarda.moc"
