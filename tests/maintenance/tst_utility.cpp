// The record editor on a real catalogue: showing, the plot box and thumbnail following the current
// record, the plot and cover buttons, refused titles, the quick search, the upper-case field boxes,
// the pick list boxes and the language switch.
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "maintenance/EditorFixture.h"
#include "platform/widgets/DBCheckBox.h"
#include "platform/widgets/DBEdit.h"
#include "platform/widgets/DBGrid.h"
#include "platform/widgets/DBNavigator.h"
#include "platform/widgets/LanguageRadio.h"

namespace {

// The tests compare this text with the whole error list, so a second dialog, or one with other
// words, fails as well as a missing one.
const QString duplicate = QStringLiteral("ERROR! TITLE ALREADY IN DATABASE!");

// Renames the current record in the grid as a user would: edit the cell, press Enter.
void renameInGrid(Editor& e, const QString& title) {
    DBGrid* grid = e.window.DBGrid1;
    // recNo() serves directly as the model row, so it counts from zero: with BLADE RUNNER current,
    // the second of four titles, the cell is in row 1.
    const QModelIndex cell = grid->model()->index(e.table().recNo(), 0);
    // Writing through the model leaves the record in the Edit state with the title pending; the
    // caller chooses which operation then tries to store it. A failed QVERIFY returns from this
    // helper alone, and the calling test goes on.
    QVERIFY(grid->model()->setData(cell, title, Qt::EditRole));
}

// Reads a pick list from the disk, so a check sees what was stored and not what a box shows.
QStringList listFile(const char* name) {
    return {picklist::readText(relocated::listFolder() + u'/' + QLatin1String(name))};
}

} // namespace

// Every test builds its own Editor, shows it, drives its widgets and then compares three views of
// the result: the widgets, the record that is current in the table, and the value read back with
// stored(). Slots ending in _data supply the rows for the slot of the same name. The expected
// values rest on the fixture's four films, in title order ALIEN, BLADE RUNNER, MATRIX, ZORRO, so
// grid rows 0 to 3 stand for them.
class TstUtility : public QObject {
    Q_OBJECT
private slots:
    void showingOpensFirstRecordWithListsAndPrompt();
    void followsCurrentRecord_data();
    void followsCurrentRecord();
    // Qt Test runs slots in the order declared here. This one starts from an empty clipboard,
    // which belongs to the application and not to an Editor, so it has to come before
    // hugePlotStoresWhole fills it.
    void plotPasteThenSave();
    void hugePlotStoresWhole();
    void changeCover();
    void emptyCatalogueButtonsStartRecords();
    void duplicateTitleIsRefused_data();
    void duplicateTitleIsRefused();
    void quickSearch_data();
    void quickSearch();
    void upperCaseBoxes_data();
    void upperCaseBoxes();
    void listBoxesSave();
    void languageSwitch();
};

void TstUtility::showingOpensFirstRecordWithListsAndPrompt() {
    Editor e;
    e.show();
    QVERIFY(e.dialogs.errors.isEmpty());
    QCOMPARE(e.current(), QStringLiteral("ALIEN"));
    QCOMPARE(e.window.memo4->toPlainText(), QStringLiteral("In space."));
    QVERIFY(e.thumbnailShows(e.redCover));
    // Each list file in the fixture holds its own name as text, so a box loaded from the wrong
    // file shows at once.
    QCOMPARE(e.window.Memo1->toPlainText(), QStringLiteral("Kinds.txt"));
    QCOMPARE(e.window.Memo2->toPlainText(), QStringLiteral("Actors.txt"));
    QCOMPARE(e.window.Memo3->toPlainText(), QStringLiteral("Rate.txt"));
    QCOMPARE(e.window.Edit1->text(), QStringLiteral("Fast Search..."));
    QCOMPARE(e.window.DBGrid1->model()->rowCount(), 4);
    QCOMPARE(e.window.DBNavigator1->visibleButtons().size(), 10);
    QVERIFY(!e.window.DBNavigator1->button(DBNavigator::Button::Refresh)->toolTip().isEmpty());
}

void TstUtility::followsCurrentRecord_data() {
    QTest::addColumn<QString>("move");
    QTest::addColumn<QString>("title");  // current afterwards ("" for a new record)
    QTest::addColumn<QString>("plot");
    QTest::addColumn<QString>("cover"); // "red", "missing" or ""
    QTest::newRow("navigator next") << "next" << "BLADE RUNNER" << "Replicants.\nRain." << "";
    QTest::newRow("navigator last") << "last" << "ZORRO" << "Z." << "red";
    // A cover of "missing" is a path that is set but gives no picture: the thumbnail must know
    // that path and still draw the placeholder. An empty cover stands for a record with no path.
    QTest::newRow("grid row") << "grid 2" << "MATRIX" << "Red pill." << "missing";
    QTest::newRow("quick search") << "search MA" << "MATRIX" << "Red pill." << "missing";
    QTest::newRow("insert") << "insert" << "" << "" << "";
    // Refresh and Post stay on ALIEN, yet the unsaved text must still give way to the stored plot;
    // a box reloaded just on a change of record would fail these two rows.
    QTest::newRow("navigator refresh") << "refresh" << "ALIEN" << "In space." << "red";
    QTest::newRow("navigator post of an edit") << "post" << "ALIEN" << "In space." << "red";
}

// Text typed into the plot box and not saved goes at every move and every write; the box and the
// thumbnail then belong to the record that is current.
void TstUtility::followsCurrentRecord() {
    QFETCH(QString, move);
    QFETCH(QString, title);
    QFETCH(QString, plot);
    QFETCH(QString, cover);
    Editor e;
    e.show();
    // This marker differs from every expected plot, so finding it later means the box was not
    // reloaded.
    e.window.memo4->setPlainText(QStringLiteral("typed, never saved"));
    DBNavigator* nav = e.window.DBNavigator1;
    if (move == QLatin1String("next")) {
        nav->click(DBNavigator::Button::Next);
    } else if (move == QLatin1String("last")) {
        nav->click(DBNavigator::Button::Last);
    } else if (move.startsWith(QLatin1String("grid"))) {
        // The last character of the move is the row: "grid 2" gives row 2, which is MATRIX.
        e.window.DBGrid1->setCurrentIndex(e.window.DBGrid1->model()->index(move.back().digitValue(), 0));
    } else if (move.startsWith(QLatin1String("search"))) {
        // The prompt goes first, or the letters would be added to "Fast Search...". Then mid(7)
        // drops "search " and leaves "MA" to be typed.
        e.window.Edit1->clear();
        QTest::keyClicks(e.window.Edit1, move.mid(7));
    } else if (move == QLatin1String("insert")) {
        nav->click(DBNavigator::Button::Insert);
    } else if (move == QLatin1String("refresh")) {
        nav->click(DBNavigator::Button::Refresh);
    } else if (move == QLatin1String("post")) {
        // A real change is needed for Post to write something. The id is stored as "cd01" and
        // shown as "CD01"; the X goes at the end, and the whole box is stored in capitals, giving
        // "CD01X".
        nav->click(DBNavigator::Button::Edit);
        e.window.DBEdit2->setFocus();
        e.window.DBEdit2->end(false);
        QTest::keyClicks(e.window.DBEdit2, QStringLiteral("X"));
        nav->click(DBNavigator::Button::Post);
        QCOMPARE(e.stored(QStringLiteral("ALIEN"), QStringLiteral("Id")).toString(), QStringLiteral("CD01X"));
    }
    QCOMPARE(e.dialogs.errors, QStringList());
    QCOMPARE(e.current(), title);
    QCOMPARE(e.window.memo4->toPlainText(), plot);
    const QString path = cover == QLatin1String("red")       ? e.redCover
                         : cover == QLatin1String("missing") ? e.catalogue.root() + QStringLiteral("/missing.jpg")
                                                             : QString();
    QVERIFY(e.thumbnailShows(path));
    if (cover != QLatin1String("red"))
        QVERIFY(e.window.MINIPIC->picture() == cover::placeholder());
    // A size is at least 0 for any list, so the search and grid rows ask nothing about sounds; the
    // other moves must have played one or more.
    QVERIFY(e.sounds.played.size() >= (move.startsWith(QLatin1String("search")) || move.startsWith(QLatin1String("grid")) ? 0 : 1));
}

void TstUtility::plotPasteThenSave() {
    Editor e;
    e.show();
    e.window.Button9->click(); // nothing on the clipboard yet: nothing pasted, nothing stored
    QGuiApplication::clipboard()->setText(QStringLiteral("Pasted\nplot"));
    // With everything selected the paste replaces the old plot; without a selection it would be
    // inserted at the cursor and the next comparison would fail.
    e.window.memo4->selectAll();
    e.window.Button9->click();
    QCOMPARE(e.window.memo4->toPlainText(), QStringLiteral("Pasted\nplot"));
    // Pasting changes the box alone: the record keeps its old plot until Button4 is clicked.
    QCOMPARE(e.stored(QStringLiteral("ALIEN"), QStringLiteral("Trama")).toString(), QStringLiteral("In space."));
    // Counted just before the save, so that sounds from the paste clicks don't matter and the save
    // must add exactly one.
    const int soundsBefore = int(e.sounds.played.size());
    e.window.Button4->click();
    QCOMPARE(e.dialogs.errors, QStringList());
    QCOMPARE(e.sounds.played.size(), soundsBefore + 1);
    // Line ends are stored as CR LF, while the box goes on using a single LF.
    QCOMPARE(e.stored(QStringLiteral("ALIEN"), QStringLiteral("Trama")).toString(), QStringLiteral("Pasted\r\nplot"));
    QCOMPARE(e.current(), QStringLiteral("ALIEN"));
    QCOMPARE(e.window.memo4->toPlainText(), QStringLiteral("Pasted\nplot"));
}

void TstUtility::hugePlotStoresWhole() {
    Editor e;
    e.show();
    QString plot;
    // A line is 100 characters with its newline. The loop stops at the first multiple of 100 that
    // reaches 10,485,760, which is 10,485,800 characters in 104,858 lines.
    const QString line = QString(99, u'p') + u'\n';
    while (plot.size() < 10 * 1024 * 1024)
        plot += line;
    QGuiApplication::clipboard()->setText(plot);
    e.window.memo4->clear();
    e.window.Button9->click();
    e.window.Button4->click();
    QCOMPARE(e.dialogs.errors, QStringList());
    const QString stored = e.stored(QStringLiteral("ALIEN"), QStringLiteral("Trama")).toString();
    // Every newline gains a CR in the record, so the stored size is 10,485,800 + 104,858 =
    // 10,590,658. The sizes are compared first, so a cut plot is reported as two numbers.
    QCOMPARE(stored.size(), plot.size() + plot.count(u'\n'));
    QCOMPARE(stored, QString(plot).replace(u'\n', QStringLiteral("\r\n")));
}

void TstUtility::changeCover() {
    Editor e;
    e.show();
    e.window.DBNavigator1->click(DBNavigator::Button::Next); // BLADE RUNNER: no cover
    e.window.Button6->click();                                // the dialog is cancelled
    QCOMPARE(e.dialogs.errors, QStringList());
    QCOMPARE(e.dialogs.fileDialogs.size(), 1);
    QCOMPARE(e.dialogs.fileDialogs[0].filter, QStringLiteral("Jpg Images (*.jpg)"));
    // Cancelling must not leave an edit open or write an empty path: the record stays in Browse
    // and the field stays null.
    QCOMPARE(e.table().state(), db::TableState::Browse);
    QVERIFY(e.stored(QStringLiteral("BLADE RUNNER"), QStringLiteral("Cover")).isNull());
    QVERIFY(e.thumbnailShows(QString()));

    // The queued path is the answer to the next file dialog; the click before had none waiting and
    // counted as a cancel.
    e.dialogs.fileAnswers.enqueue(e.redCover);
    e.window.Button6->click();
    QCOMPARE(e.dialogs.errors, QStringList());
    QCOMPARE(e.stored(QStringLiteral("BLADE RUNNER"), QStringLiteral("Cover")).toString(), e.redCover);
    QCOMPARE(e.current(), QStringLiteral("BLADE RUNNER"));
    QVERIFY(e.thumbnailShows(e.redCover));
    QVERIFY(e.window.MINIPIC->picture() != cover::placeholder());
}

// With no record at all, "Save" and "Change Cover" each start one: the grid shows a row with no title.
void TstUtility::emptyCatalogueButtonsStartRecords() {
    Editor e;
    e.catalogue.addFilm({.title = "X"}); // replaced below by an empty catalogue
    // The records are removed through a separate table object before the window is shown, so the
    // editor opens on an empty catalogue.
    db::Table wipe;
    wipe.setDatabaseName(QStringLiteral("KOVALT"));
    wipe.setTableName(QStringLiteral("Kovalt.DB"));
    wipe.emptyTable();
    e.show();
    QCOMPARE(e.window.memo4->toPlainText(), QString());
    QVERIFY(e.window.MINIPIC->picture() == cover::placeholder());
    e.window.memo4->setPlainText(QStringLiteral("Only a plot"));
    e.window.Button4->click();
    QCOMPARE(e.dialogs.errors, QStringList());
    QCOMPARE(e.table().recordCount(), 1);
    QCOMPARE(e.window.DBGrid1->model()->rowCount(), 1);
    // The new record holds the plot and an empty title, and no error is raised, unlike a title
    // that is already taken.
    QCOMPARE(e.current(QStringLiteral("Trama")), QStringLiteral("Only a plot"));
    QCOMPARE(e.current(), QString());
}

void TstUtility::duplicateTitleIsRefused_data() {
    QTest::addColumn<QString>("then");
    QTest::newRow("navigator next") << "next";
    QTest::newRow("grid row") << "grid";
    QTest::newRow("close") << "close";
    QTest::newRow("save plot") << "save";
}

// The refused record goes back to its stored title, the operation that wrote stops, and a second try
// works.
void TstUtility::duplicateTitleIsRefused() {
    QFETCH(QString, then);
    Editor e;
    e.show();
    e.window.DBNavigator1->click(DBNavigator::Button::Next); // BLADE RUNNER
    // Lower case on purpose: "matrix" must clash with the stored "MATRIX", so the check for
    // duplicates ignores case.
    renameInGrid(e, QStringLiteral("matrix"));
    QCOMPARE(e.table().state(), db::TableState::Edit);
    if (then == QLatin1String("next")) {
        e.window.DBNavigator1->click(DBNavigator::Button::Next);
    } else if (then == QLatin1String("grid")) {
        // Row 3 is ZORRO. After the refusal the grid must be back on row 1, so the selection can't
        // run ahead of the record.
        e.window.DBGrid1->setCurrentIndex(e.window.DBGrid1->model()->index(3, 0));
    } else if (then == QLatin1String("close")) {
        // Close() answers false when the pending title can't be stored, and the window stays open
        // so that the user sees the record restored.
        QVERIFY(!e.window.Close());
        QVERIFY(e.window.isVisible());
    } else {
        e.window.Button4->click();
    }
    QCOMPARE(e.dialogs.errors, QStringList{duplicate});
    QCOMPARE(e.table().state(), db::TableState::Browse);
    QCOMPARE(e.current(), QStringLiteral("BLADE RUNNER"));
    QCOMPARE(e.window.DBGrid1->currentIndex().row(), 1);
    QCOMPARE(e.stored(QStringLiteral("BLADE RUNNER"), QStringLiteral("Title")).toString(), QStringLiteral("BLADE RUNNER"));
    QCOMPARE(e.catalogue.count(), 4);
    if (then == QLatin1String("close")) {
        // The refusal dropped the edit, so nothing is pending now; this close succeeds and also
        // closes the table.
        QVERIFY(e.window.Close());
        QVERIFY(!e.table().active());
    }
}

void TstUtility::quickSearch_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("title");
    // The search goes to the first title at or after the typed text: "C" falls between BLADE
    // RUNNER and MATRIX and gives MATRIX. Past the end it stays on the last title, as "ZZ" does
    // with ZORRO.
    QTest::newRow("prefix") << "MA" << "MATRIX";
    QTest::newRow("lower case finds the same") << "ma" << "MATRIX";
    QTest::newRow("between titles") << "C" << "MATRIX";
    QTest::newRow("after every title") << "ZZ" << "ZORRO";
}

void TstUtility::quickSearch() {
    QFETCH(QString, typed);
    QFETCH(QString, title);
    Editor e;
    e.show();
    QTest::mouseClick(e.window.Edit1, Qt::LeftButton); // the click empties the prompt: the first record
    QCOMPARE(e.window.Edit1->text(), QString());
    QCOMPARE(e.current(), QStringLiteral("ALIEN"));
    QTest::keyClicks(e.window.Edit1, typed);
    QCOMPARE(e.current(), title);
    // The record's CR LF is turned into LF before comparing, because the box hands back its text
    // with LF.
    QCOMPARE(e.window.memo4->toPlainText(), e.current(QStringLiteral("Trama")).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    // A second click empties the typed text too, and an empty search means the first record again.
    QTest::mouseClick(e.window.Edit1, Qt::LeftButton);
    QCOMPARE(e.current(), QStringLiteral("ALIEN"));
    QCOMPARE(e.window.memo4->toPlainText(), QStringLiteral("In space."));
}

void TstUtility::upperCaseBoxes_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("storedAfter");
    QTest::newRow("Lenght") << "DBEdit4" << "Lenght" << 8 << "1:0" << "1:0";
    // 32767 is the default maximum of a QLineEdit, so this box has no narrower limit of its own.
    QTest::newRow("Filesize") << "DBEdit1" << "Filesize" << 32767 << "7" << "7";
    // The Backspace takes off the last 2 and the next key puts it back, so the digits don't
    // change. The box still counts as edited, and the stored "640x352" becomes "640X352".
    QTest::newRow("Videoformat") << "DBEdit10" << "Videoformat" << 11 << "\b2" << "640X352";
    QTest::newRow("Vcodec") << "DBEdit13" << "Vcodec" << 20 << "xvid" << "XVID";
    QTest::newRow("Acodec") << "DBEdit7" << "Acodec" << 30 << "mp3" << "MP3";
    QTest::newRow("Kind") << "DBEdit11" << "Kind" << 100 << "r" << "HORRORR";
    QTest::newRow("Actors") << "DBEdit14" << "Actors" << 50 << "al" << "AL";
    QTest::newRow("Rate") << "DBEdit6" << "Rate" << 20 << "good" << "GOOD";
    QTest::newRow("Id") << "DBEdit2" << "Id" << 7 << "z" << "CD01Z";
    // The third digit doesn't fit in a width of 2 and is dropped as it is typed.
    QTest::newRow("Ncd") << "DBEdit8" << "Ncd" << 2 << "123" << "12";
}

// A box shows its field in capitals, takes at most the field's width, and stores what the user
// changed in capitals; fields nobody touched keep their case.
void TstUtility::upperCaseBoxes() {
    QFETCH(QString, box);
    QFETCH(QString, field);
    QFETCH(int, width);
    QFETCH(QString, typed);
    QFETCH(QString, storedAfter);
    Editor e;
    e.show();
    auto* edit = e.window.findChild<DBEdit*>(box);
    QVERIFY(edit);
    QCOMPARE(edit->maxLength(), width);
    QCOMPARE(edit->text(), e.current(field).toUpper());
    // The accessible name may be null or hold text, but not be set to an empty string.
    QCOMPARE(edit->accessibleName().isEmpty() && !edit->accessibleName().isNull(), false);
    edit->setFocus();
    edit->end(false);
    for (QChar c : typed) {
        if (c == u'\b')
            QTest::keyClick(edit, Qt::Key_Backspace);
        else
            QTest::keyClicks(edit, QString(c));
    }
    // Moving to the next record is what writes the edit.
    e.window.DBNavigator1->click(DBNavigator::Button::Next);
    QCOMPARE(e.dialogs.errors, QStringList());
    QCOMPARE(e.stored(QStringLiteral("ALIEN"), field).toString(), storedAfter);
    // These three fields hold small letters in ALIEN's record, so they would show it if a write
    // put untouched boxes back in capitals.
    for (const char* other : {"Kind", "Videoformat", "Id"}) {
        if (field != QLatin1String(other)) {
            const QString before = QString::fromLatin1(other) == QLatin1String("Kind") ? QStringLiteral("Horror")
                                   : QString::fromLatin1(other) == QLatin1String("Id") ? QStringLiteral("cd01")
                                                                                     : QStringLiteral("640x352");
            QCOMPARE(e.stored(QStringLiteral("ALIEN"), QString::fromLatin1(other)).toString(), before);
        }
    }
}

void TstUtility::listBoxesSave() {
    Editor e;
    e.show();
    e.window.Memo1->setPlainText(QStringLiteral("Thriller\ncomedy\nDrama"));
    e.window.Memo3->setPlainText(QString());
    e.window.Button2->click();
    e.window.Button3->click();
    QCOMPARE(e.dialogs.errors, QStringList());
    QFile kinds(relocated::listFolder() + QStringLiteral("/Kinds.txt"));
    QVERIFY(kinds.open(QIODevice::ReadOnly));
    // The list is saved as typed, with order and case kept: "comedy" stays second and small. Lines
    // end in CR LF, with none added after the last.
    QCOMPARE(kinds.readAll(), QByteArray("Thriller\r\ncomedy\r\nDrama"));
    QCOMPARE(QFileInfo(relocated::listFolder() + QStringLiteral("/Rate.txt")).size(), 0);
    // Memo2 was not saved, so its file must be as it was.
    QCOMPARE(listFile("Actors.txt"), QStringList{QStringLiteral("Actors.txt")});
    // One sound for each of the two saves, which also means that showing the window plays none.
    QCOMPARE(e.sounds.played.size(), 2);
}

void TstUtility::languageSwitch() {
    Editor e;
    e.show();
    // Moving off the first record makes the later checks of current() useful: a switch that
    // reopened the table at the top would land on ALIEN.
    e.window.DBNavigator1->click(DBNavigator::Button::Next);
    QCOMPARE(e.window.Label7->text(), QStringLiteral("N\u00b0of Cd"));
    QTest::mouseClick(e.window.Radio2, Qt::LeftButton);
    // Button9 is listed with "Paste" because its caption stays the same in Italian.
    const QList<QPair<QWidget*, QString>> italian{
        {e.window.Label2, "Durata"},          {e.window.Label1, "Dimens.(Mb)"},
        {e.window.Label4, "Formato Video"},   {e.window.Label3, "Codec Video"},
        {e.window.Label8, "Genere"},          {e.window.Button6, "Cambia Cover"},
        {e.window.Button1, "Salva"},          {e.window.Button4, "Salva"},
        {e.window.Button7, "Salva DB"},       {e.window.Button8, "Carica DB"},
        {e.window.Label9, "Interprete Principale"}, {e.window.Label10, "Giudizio"},
        {e.window.Label6, "ID Supporto"},     {e.window.Label7, "N\u00b0di CD"},
        {e.window.Label11, "Edita Trama"},    {e.window.Label5, "Edita Generi"},
        {e.window.Label12, "Edita Lista Attori"}, {e.window.Label13, "Edita Giudizi"},
        {e.window.DBCheckBox1, "Gi\u00e0 Visto"}, {e.window.Button5, "Azzera DB"},
        {e.window.Edit1, "Ricerca Rapida..."}, {e.window.Button9, "Paste"}};
    // Reads the caption by widget type, with check boxes taken as buttons. Anything else is
    // assumed to be a QLineEdit; a widget of another type added to the list would give a null
    // pointer here.
    auto textOf = [](QWidget* w) {
        if (auto* l = qobject_cast<QLabel*>(w))
            return l->text();
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            return b->text();
        return qobject_cast<QLineEdit*>(w)->text();
    };
    for (const auto& [widget, text] : italian)
        QCOMPARE(textOf(widget), text);
    QCOMPARE(e.window.DBGrid1->columnTitle(0), QStringLiteral("Titolo"));
    QCOMPARE(e.window.DBEdit4->accessibleName().isEmpty(), true); // named by its caption, as the label reads
    QCOMPARE(e.current(), QStringLiteral("BLADE RUNNER"));
    QTest::mouseClick(e.window.Radio1, Qt::LeftButton);
    // The caption began as "Cd" and comes back as "CD": switching to English sets its own text and
    // does not restore the first one.
    QCOMPARE(e.window.Label7->text(), QStringLiteral("N\u00b0of CD"));
    QCOMPARE(e.window.Label9->text(), QStringLiteral("Main Actor"));
    QCOMPARE(e.window.DBGrid1->columnTitle(0), QStringLiteral("Title"));
    QCOMPARE(e.window.Edit1->text(), QStringLiteral("Fast Search..."));
    QCOMPARE(e.current(), QStringLiteral("BLADE RUNNER"));
    // The navigator click and the two language clicks play one sound each.
    QCOMPARE(e.sounds.played.size(), 3);
}

KOVALT_RELOCATED_TEST_MAIN(TstUtility)
#include "tst_utility.moc"
