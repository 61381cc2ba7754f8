// The exchange window on real tables: loading a friend's copy, the exchange, the list's states as
// Label2 tells them in both languages, a missing or damaged copy, Ctrl+Delete on both grids, the
// progress bar's few repaints, and the list held by another program.
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "app/Unit17.h"
#include "exchange/Unit11.h"
#include "exchange/Unit9.h"
#include "platform/EngineConfig.h"
#include "platform/db/Table.h"
#include "platform/ui/DrivePrompt.h"
#include "platform/sound/SoundDevice.h"
#include "platform/ui/ScriptedDialogs.h"
#include "platform/widgets/CylinderProgress.h"
#include "platform/widgets/DBGrid.h"
#include "platform/widgets/ImageButton.h"
#include "platform/widgets/LanguageRadio.h"
#include "support/FriendCopy.h"
#include "support/OtherProgramWriting.h"
#include "support/TempCatalogue.h"

namespace {

QStringList titles(const db::Table& table) {
    QStringList list;
    for (int i = 0; i < table.recordCount(); ++i)
        list << table.valueAt(i, store::field::Title).toString();
    return list;
}

int timesPlayed(const RecordingSoundDevice& sounds, const QString& file) {
    int n = 0;
    for (const QString& played : sounds.played)
        n += played.endsWith(file) ? 1 : 0;
    return n;
}

// Rows of `column`, each value in English and in Italian (the column "italian").
void rowsInBothLanguages(const char* column, std::initializer_list<const char*> values) {
    QTest::addColumn<QString>(column);
    QTest::addColumn<bool>("italian");
    for (const char* value : values) {
        QTest::addRow("%s, English", value) << QString::fromLatin1(value) << false;
        QTest::addRow("%s, Italian", value) << QString::fromLatin1(value) << true;
    }
}

struct Exchange {
    explicit Exchange(const QStringList& own = {}) {
        for (const QString& title : own)
            catalogue.addFilm({.title = title});
        SCAMBIO = &window;
        PRINTLIST = &printList;
    }
    ~Exchange() {
        SCAMBIO = nullptr;
        PRINTLIST = nullptr;
    }
    QStringList list() const { return titles(*window.Table3); }
    void italian() { QTest::mouseClick(window.Radio1, Qt::LeftButton); }
    // A friend's copy of A, B and C waiting on drive A, and the window shown in the language asked.
    void showWithFriendCopy(bool inItalian) {
        writeFriendCopy({"A", "B", "C"});
        if (inItalian)
            italian();
        window.Show();
    }

    ui::ScriptedDialogs dialogs;
    RecordingSoundDevice sounds;
    TempCatalogue catalogue;
    TSCAMBIO window;
    TPRINTLIST printList;
};

} // namespace

class TestScambio : public QObject {
    Q_OBJECT
private slots:
    void exchangeLeavesTheTitlesILack_data();
    void exchangeLeavesTheTitlesILack();
    void loadTwiceThenExchangeTwice();
    void closingAndReopeningEmptiesTheList();
    void label2Texts_data();
    void label2Texts();
    void missingOrDamagedCopy_data();
    void missingOrDamagedCopy();
    void ctrlDeleteOnBothGrids_data();
    void ctrlDeleteOnBothGrids();
    void longListRepaintsTheBarAboutAHundredTimes();
    void printListPreviewsTheList_data();
    void printListPreviewsTheList();
    void helpOpensModally();
    void loadFromFolderChosenInPrompt();
    void listHeldByAnotherProgram_data();
    void listHeldByAnotherProgram();
};

void TestScambio::exchangeLeavesTheTitlesILack_data() {
    QTest::addColumn<QStringList>("own");
    QTest::addColumn<QStringList>("friends");
    QTest::addColumn<QStringList>("loaded");
    QTest::addColumn<QStringList>("wanted");
    QTest::newRow("A B C against B C D E") << QStringList{"A", "B", "C"} << QStringList{"B", "C", "D", "E"}
                                           << QStringList{"B", "C", "D", "E"} << QStringList{"D", "E"};
    QTest::newRow("friend owns nothing new")
        << QStringList{"A", "B", "C"} << QStringList{"C", "B"} << QStringList{"B", "C"} << QStringList{};
    QTest::newRow("letter case does not make another title")
        << QStringList{"Matrix", "ALIEN"} << QStringList{"MATRIX", "Matrix Reloaded", "alien"}
        << QStringList{"alien", "MATRIX", "Matrix Reloaded"} << QStringList{"Matrix Reloaded"};
    QTest::newRow("a typing error is another title")
        << QStringList{"THE MATRIX"} << QStringList{"THE MATRX", "THE MATRIX 2"}
        << QStringList{"THE MATRIX 2", "THE MATRX"} << QStringList{"THE MATRIX 2", "THE MATRX"};
    // A list longer than the catalogue: the exchange walks the catalogue instead of probing it.
    QTest::newRow("list longer than the catalogue")
        << QStringList{"C"} << QStringList{"A", "B", "c", "D", "E"} << QStringList{"A", "B", "c", "D", "E"}
        << QStringList{"A", "B", "D", "E"};
    QTest::newRow("empty catalogue") << QStringList{} << QStringList{"B", "A"} << QStringList{"A", "B"}
                                     << QStringList{"A", "B"};
}

void TestScambio::exchangeLeavesTheTitlesILack() {
    QFETCH(QStringList, own);
    QFETCH(QStringList, friends);
    QFETCH(QStringList, loaded);
    QFETCH(QStringList, wanted);
    Exchange e(own);
    writeFriendCopy(friends);
    e.window.Show();
    QCOMPARE(e.window.Label4->text(), QString::number(own.size()));
    QCOMPARE(e.window.Label1->text(), QStringLiteral("0"));

    e.window.ImgBtn3->click();
    QCOMPARE(e.dialogs.errors, QStringList());
    QCOMPARE(e.dialogs.messages,
             (QStringList{"Insert the floppy in drive A", "Database imported correctly"}));
    QCOMPARE(e.list(), loaded);
    QCOMPARE(e.window.Label1->text(), QString::number(loaded.size()));
    QCOMPARE(e.window.Label2->text(), QStringLiteral("Titles to verify"));
    QCOMPARE(e.window.progress->text(), QStringLiteral("0%"));

    e.window.button2->click();
    QCOMPARE(e.dialogs.errors, QStringList());
    QCOMPARE(e.list(), wanted);
    QCOMPARE(e.window.Label1->text(), QString::number(wanted.size()));
    QCOMPARE(e.window.Label2->text(), QStringLiteral("Titles I miss:"));
    QCOMPARE(timesPlayed(e.sounds, "04.wav"), 1);
    // The bar fills only when titles remain; otherwise it stays where the load left it.
    QCOMPARE(e.window.progress->text(),
             wanted.isEmpty() ? QStringLiteral("0%") : QStringLiteral("eXchange Completed!"));
    // The user's own catalogue is never touched.
    QCOMPARE(e.catalogue.count(), own.size());
}

void TestScambio::loadTwiceThenExchangeTwice() {
    Exchange e({"A", "B", "C"});
    writeFriendCopy({"B", "C", "D", "E"});
    e.window.Show();
    e.window.ImgBtn3->click();
    e.window.ImgBtn3->click();
    QCOMPARE(e.list(), (QStringList{"B", "C", "D", "E"}));
    QCOMPARE(e.window.Label1->text(), QStringLiteral("4"));

    e.window.button2->click();
    QCOMPARE(e.list(), (QStringList{"D", "E"}));
    QCOMPARE(e.window.progress->position(), 2);
    // The second press removes nothing; the bar stays full and its text stays.
    e.window.Button5->click();
    QCOMPARE(e.list(), (QStringList{"D", "E"}));
    QCOMPARE(e.window.progress->position(), 2);
    QCOMPARE(e.window.progress->text(), QStringLiteral("eXchange Completed!"));
    QCOMPARE(e.window.Label2->text(), QStringLiteral("Titles I miss:"));
    QCOMPARE(timesPlayed(e.sounds, "04.wav"), 2);

    // A further load adds the new copy's titles to the remaining ones.
    writeFriendCopy({"F", "A"});
    e.window.ImgBtn3->click();
    QCOMPARE(e.list(), (QStringList{"A", "D", "E", "F"}));
    QCOMPARE(e.window.progress->text(), QStringLiteral("0%"));
    e.window.button2->click();
    QCOMPARE(e.list(), (QStringList{"D", "E", "F"}));
    QCOMPARE(e.window.progress->maximum(), 3);
}

void TestScambio::closingAndReopeningEmptiesTheList() {
    Exchange e({"A"});
    writeFriendCopy({"A", "B"});
    e.window.Show();
    e.italian();
    e.window.ImgBtn3->click();
    e.window.button2->click();
    QCOMPARE(e.list(), QStringList{"B"});
    QVERIFY(e.window.Close());
    QVERIFY(!e.window.Table1->active());
    QVERIFY(!e.window.Table3->active());
    // The list stays in the table after closing; the next showing discards it.
    {
        db::Table exchange;
        exchange.setDatabaseName(store::kAlias);
        exchange.setTableName(store::kExchangeFile);
        exchange.open();
        QCOMPARE(titles(exchange), QStringList{"B"});
    }
    e.window.Show();
    QCOMPARE(e.list(), QStringList());
    QCOMPARE(e.window.Label1->text(), QStringLiteral("0"));
    QCOMPARE(e.window.Label2->text(), QStringLiteral("Titles to verify:")); // English even in Italian
    QCOMPARE(e.window.progress->text(), QStringLiteral("0%"));
    QVERIFY(e.window.Radio1->isChecked()); // the language stays
}

void TestScambio::label2Texts_data() {
    QTest::addColumn<bool>("italian");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("expected");
    const QList<std::tuple<const char*, const char*, const char*>> rows{
        {"show", "Titles to verify:", "Titles to verify:"},
        {"erase", "Titles to verify:", "Titoli da verificare:"},
        {"load", "Titles to verify", "Titoli da verificare"},
        {"exchange", "Titles I miss:", "Titoli mancanti:"},
        {"exchange then radio", "Titles to verify", "Titoli da verificare"},
    };
    for (const auto& [action, english, italian] : rows) {
        QTest::addRow("%s, English", action)
            << false << QString::fromLatin1(action) << QString::fromLatin1(english);
        QTest::addRow("%s, Italian", action)
            << true << QString::fromLatin1(action) << QString::fromLatin1(italian);
    }
}

void TestScambio::label2Texts() {
    QFETCH(bool, italian);
    QFETCH(QString, action);
    QFETCH(QString, expected);
    Exchange e({"A"});
    writeFriendCopy({"A", "B"});
    if (italian)
        e.italian();
    e.window.Show();
    if (action == "erase")
        e.window.ImgBtn4->click();
    else if (action == "load")
        e.window.ImgBtn3->click();
    else if (action.startsWith("exchange"))
        e.window.button2->click();
    if (action.endsWith("radio")) {
        // Switching away and back: the second click sets the window's own language again.
        QTest::mouseClick(italian ? e.window.Radio2 : e.window.Radio1, Qt::LeftButton);
        QTest::mouseClick(italian ? e.window.Radio1 : e.window.Radio2, Qt::LeftButton);
    }
    QCOMPARE(e.window.Label2->text(), expected);
    QCOMPARE(e.dialogs.errors, QStringList());
    // The counter is never covered by its caption, whatever the language.
    QVERIFY(e.window.Label1->x() > e.window.Label2->geometry().right());
    QVERIFY(e.window.Label4->x() > e.window.Label3->geometry().right());
}

void TestScambio::missingOrDamagedCopy_data() {
    rowsInBothLanguages("damage", {"no copy", "not a table", "truncated", "other fields"});
}

void TestScambio::missingOrDamagedCopy() {
    QFETCH(QString, damage);
    QFETCH(bool, italian);
    Exchange e({"A"});
    e.showWithFriendCopy(italian);
    e.window.ImgBtn3->click();
    e.window.button2->click();
    QCOMPARE(e.list(), (QStringList{"B", "C"}));

    const QString file = e.catalogue.floppyFile();
    if (damage == "no copy") {
        QVERIFY(QFile::remove(file));
    } else if (damage == "not a table") {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray(4096, 'x'));
    } else if (damage == "other fields") {
        // A well-formed table of the engine, but not in a layout a backup writes.
        QVERIFY(QFile::remove(file));
        db::TableDef other = store::floppyDef();
        other.fields.append(db::FieldDef{QStringLiteral("Extra"), db::FieldType::String, 10});
        db::Table::create(file, other);
    } else {
        QFile f(file);
        QVERIFY(f.resize(f.size() / 2));
    }
    e.dialogs.messages.clear();
    e.window.ImgBtn3->click();
    QCOMPARE(e.dialogs.errors, QStringList{italian ? QStringLiteral("Floppy Danneggiato o Assente!")
                                                   : QStringLiteral("Floppy Damaged or not present!")});
    // Only the "insert" message came; the list, its counter and its caption stay as they were.
    QCOMPARE(e.dialogs.messages.size(), 1);
    QCOMPARE(e.list(), (QStringList{"B", "C"}));
    QCOMPARE(e.window.Label1->text(), QStringLiteral("2"));
    QCOMPARE(e.window.Label2->text(),
             italian ? QStringLiteral("Titoli mancanti:") : QStringLiteral("Titles I miss:"));
    QCOMPARE(e.window.progress->text(), QStringLiteral("0%"));
}

void TestScambio::ctrlDeleteOnBothGrids_data() {
    QTest::addColumn<bool>("left");
    QTest::addColumn<bool>("confirm");
    QTest::newRow("left grid, confirmed") << true << true;
    QTest::newRow("left grid, cancelled") << true << false;
    QTest::newRow("right grid, confirmed") << false << true;
    QTest::newRow("right grid, cancelled") << false << false;
}

void TestScambio::ctrlDeleteOnBothGrids() {
    QFETCH(bool, left);
    QFETCH(bool, confirm);
    Exchange e({"A", "B", "C"});
    writeFriendCopy({"X", "Y", "Z"});
    e.window.Show();
    e.window.ImgBtn3->click();
    DBGrid* grid = left ? e.window.DBGrid1 : e.window.DBGrid2;
    db::Table* table = left ? e.window.Table1 : e.window.Table3;
    grid->setCurrentIndex(grid->model()->index(1, 0));
    QCOMPARE(table->recNo(), 1);
    // Typing does not edit a cell (it finds the nearest title, here the current one).
    QTest::keyClick(grid, left ? Qt::Key_B : Qt::Key_Y);
    QVERIFY(!grid->isPersistentEditorOpen(grid->currentIndex()));
    QCOMPARE(table->state(), db::TableState::Browse);

    e.dialogs.answers.enqueue(confirm ? ui::Dialogs::Button::Ok : ui::Dialogs::Button::Cancel);
    QTest::keyClick(grid, Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(e.dialogs.asked.size(), 1);
    QCOMPARE(e.dialogs.asked[0].text, QStringLiteral("Delete record?"));
    const QStringList before = left ? QStringList{"A", "B", "C"} : QStringList{"X", "Y", "Z"};
    QStringList after = before;
    if (confirm)
        after.removeAt(1);
    QCOMPARE(titles(*table), after);
    QCOMPARE(grid->model()->rowCount(), after.size());
    if (left)
        QCOMPARE(e.catalogue.count(), after.size()); // the film left the catalogue itself
    // Delete without Ctrl asks nothing and deletes nothing.
    QTest::keyClick(grid, Qt::Key_Delete);
    QCOMPARE(e.dialogs.asked.size(), 1);
    QCOMPARE(titles(*table), after);
}

// The bar moves one step per remaining title as the numbers go, yet repaints only when its text
// changes: a long list costs about a hundred repaints, not thousands.
void TestScambio::longListRepaintsTheBarAboutAHundredTimes() {
    Exchange e({"FILM 0000001"});
    db::Table::create(e.catalogue.floppyFile(), store::floppyDef());
    TempCatalogue::insertRecordsInto(e.catalogue.floppyFile(), 5000);
    e.window.Show();
    e.window.ImgBtn3->click();
    QCOMPARE(e.window.Table3->recordCount(), 5000);
    const int before = e.window.progress->repaintCount();
    e.window.button2->click();
    const int repaints = e.window.progress->repaintCount() - before;
    QCOMPARE(e.window.Label1->text(), QStringLiteral("4999"));
    QCOMPARE(e.window.progress->position(), 4999);
    QCOMPARE(e.window.progress->text(), QStringLiteral("eXchange Completed!"));
    QVERIFY2(repaints >= 100 && repaints <= 102, qPrintable(QString::number(repaints)));
}

void TestScambio::printListPreviewsTheList_data() {
    QTest::addColumn<bool>("italian");
    QTest::addColumn<QStringList>("friends");
    QTest::addColumn<QString>("heading");
    QTest::newRow("English") << false << QStringList{"B", "D", "E"} << "TITLES I NEED";
    QTest::newRow("Italian") << true << QStringList{"B", "D", "E"} << "TITOLI MANCANTI";
    QTest::newRow("empty list, English") << false << QStringList{"B"} << "TITLES I NEED";
    QTest::newRow("empty list, Italian") << true << QStringList{"B"} << "TITOLI MANCANTI";
}

// The heading takes the window's language; the preview opens only when the list holds titles, and
// then lays out the list's titles.
void TestScambio::printListPreviewsTheList() {
    QFETCH(bool, italian);
    QFETCH(QStringList, friends);
    QFETCH(QString, heading);
    Exchange e({"A", "B"});
    writeFriendCopy(friends);
    if (italian)
        e.italian();
    e.window.Show();
    e.window.ImgBtn3->click();
    e.window.button2->click();
    e.sounds.played.clear();
    e.window.ImgBtn1->click();
    QCOMPARE(e.dialogs.errors, QStringList());
    QCOMPARE(e.sounds.played.size(), 1);
    QCOMPARE(e.printList.QRLabel3->caption(), heading);
    const bool listed = e.window.Table3->recordCount() > 0;
    QCOMPARE(e.dialogs.modals.size(), listed ? 1 : 0);
    QVERIFY(e.window.Table3->active()); // the window's table stays open for the next print
}

void TestScambio::helpOpensModally() {
    Exchange e;
    TSCAMBIOHELP help;
    SCAMBIOHELP = &help;
    e.window.Show();
    e.sounds.played.clear();
    e.window.ImgBtn2->click();
    SCAMBIOHELP = nullptr;
    QCOMPARE(e.dialogs.modals.size(), 1);
    QCOMPARE(e.dialogs.modals[0].data(), &help);
    QCOMPARE(timesPlayed(e.sounds, "02.wav"), 1);
}

// A friend's copy in a download folder: "Choose folder..." in the prompt points drive A at it, the
// load reads it there, and drive A stays there for later runs.
void TestScambio::loadFromFolderChosenInPrompt() {
    Exchange e({"A"});
    const QString downloads = e.catalogue.root() + QStringLiteral("/Downloads");
    QVERIFY(QDir().mkpath(downloads));
    writeFriendCopy({"B", "C"}, downloads);
    writeFriendCopy({"Z"}); // the former drive A holds another copy
    e.window.Show();
    e.italian();
    e.dialogs.folderAnswers.enqueue(downloads);
    e.dialogs.onDrivePrompt = [](QWidget* prompt) { static_cast<ui::DrivePrompt*>(prompt)->choose->click(); };
    e.window.ImgBtn3->click();
    QCOMPARE(e.dialogs.errors, QStringList());
    QCOMPARE(e.dialogs.messages,
             (QStringList{"Inserisci il floppy nel drive A", "Database importato correttamente"}));
    QCOMPARE(e.list(), (QStringList{"B", "C"}));
    QCOMPARE(EngineConfig::load().driveFolder(u'A'), downloads);
}

QTEST_MAIN(TestScambio)

void TestScambio::listHeldByAnotherProgram_data() {
    rowsInBothLanguages("action", {"load", "exchange"});
}

// Loading a friend's copy or exchanging while another program holds the list past the wait (made
// short here): the plain message in the window's language, not a damaged floppy, and the list as it
// was. Once the other program is done, the same works.
void TestScambio::listHeldByAnotherProgram() {
    QFETCH(QString, action);
    QFETCH(bool, italian);
    Exchange e({"A"});
    e.showWithFriendCopy(italian);
    if (action == "exchange")
        e.window.ImgBtn3->click();
    const QStringList before = e.list();
    e.dialogs.errors.clear();

    support::OtherProgramWriting other(e.catalogue.exchangeFile());
    qputenv("KOVALT_BUSY_WAIT_MS", "300");
    ImageButton* button = action == "load" ? e.window.ImgBtn3 : e.window.button2;
    button->click();
    qunsetenv("KOVALT_BUSY_WAIT_MS");
    QCOMPARE(e.dialogs.errors,
             QStringList{italian ? QStringLiteral("Un altro programma sta modificando il catalogo; riprova quando avr\u00e0 finito.")
                                 : QStringLiteral("The catalogue is being changed by another program; try again when it has finished.")});
    other.finish();
    QCOMPARE(e.list(), before);

    e.dialogs.errors.clear();
    button->click();
    QCOMPARE(e.dialogs.errors, QStringList());
    QCOMPARE(e.list(), action == "load" ? (QStringList{"A", "B", "C"}) : (QStringList{"B", "C"}));
}

#include "tst_scambio.moc"
