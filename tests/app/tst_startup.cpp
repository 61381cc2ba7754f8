// Start-up and the main menu: the window set, the unreachable catalogue, the menu buttons, the
// statistics gate, the banner and the language switch.

#include <sqlite3.h>

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QtTest>

#include "app/Unit1.h"
#include "app/Windows.h"
#include "browse/Unit6.h"
#include "covers/Unit12.h"
#include "entry/Unit3.h"
#include "exchange/Unit9.h"
#include "maintenance/Unit5.h"
#include "platform/db/Table.h"
#include "platform/sound/SoundDevice.h"
#include "platform/ui/ScriptedDialogs.h"
#include "platform/widgets/FrameAnimator.h"
#include "platform/widgets/ImageButton.h"
#include "platform/widgets/LanguageRadio.h"
#include "stats/Unit7.h"
#include "support/TempCatalogue.h"

namespace {

// The object names in the order the windows are created. The place of a name here is also its
// index in app::windows(), and a "T" in front gives the class name; the tests below use both.
const QStringList kOrder{
    "MAIN",       "RISORSE",    "INSERTREC",     "INSERISCO",       "UTILITY",     "GUARDA",
    "STATISTICS", "PREVIEW",    "SCAMBIO",       "AZZERA",          "PRINTLIST",   "PRINTSTUDIO",
    "STAMPA",     "GUARDAHELP", "INSERTRECHELP", "PRINTSTUDIOHELP", "SCAMBIOHELP", "UTILITYHELP"};

// Reports in creation order and sees only windows that app::windows() lists; a stray widget
// outside that list does not appear here.
QStringList visibleWindows() {
    QStringList names;
    for (QWidget* window : app::windows())
        if (window->isVisible())
            names << window->objectName();
    return names;
}

// Takes the index's rows out of kovalt_keys through a separate SQLite connection and leaves the
// records alone. A failed QCOMPARE in here marks the test as failed but returns only from this
// helper, so the caller goes on.
void dropIndex(const QString& tableFile, const char* index) {
    sqlite3* db = nullptr;
    QCOMPARE(sqlite3_open(tableFile.toUtf8().constData(), &db), SQLITE_OK);
    const QByteArray sql = QByteArray("DELETE FROM kovalt_keys WHERE index_name = '") + index + "'";
    const int rc = sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr);
    // Closed before the result is checked, because a failing QCOMPARE would return and leave the
    // connection open.
    sqlite3_close(db);
    QCOMPARE(rc, SQLITE_OK);
}

} // namespace

// The windows are reached through globals such as MAIN and STATISTICS, so each data row gets a new
// catalogue and new windows between init() and cleanup(). The tests start the windows themselves,
// since some need records or a fault in the catalogue first.
class tst_Startup : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void createsEighteenWindowsHiddenInOrder();
    void unreachableCatalogueStopsStartup_data();
    void unreachableCatalogueStopsStartup();
    void menuButtonOpensItsWindowAndCloseReturns_data();
    void menuButtonOpensItsWindowAndCloseReturns();
    void buttonSounds();
    void statisticsGate_data();
    void statisticsGate();
    void statisticsGateCountsTheCatalogueNow_data();
    void statisticsGateCountsTheCatalogueNow();
    void bannerStates();
    void languageSwitchReCaptionsAndClicks();
    void closingTheMenuEndsTheProgram();

private:
    // Made by init() anew for each row and given up by cleanup() in the opposite order.
    std::unique_ptr<TempCatalogue> m_catalogue;
    std::unique_ptr<ui::ScriptedDialogs> m_dialogs;
    std::unique_ptr<RecordingSoundDevice> m_sounds;
    bool startWindows();
};

// The recorders are in place before a test creates windows, so errors and sounds from start-up
// itself are caught as well.
void tst_Startup::init() {
    m_catalogue = std::make_unique<TempCatalogue>();
    QVERIFY(m_catalogue->isValid());
    m_dialogs = std::make_unique<ui::ScriptedDialogs>();
    m_sounds = std::make_unique<RecordingSoundDevice>();
}

// The windows go first, while the catalogue, the dialogs and the sound device they use still
// exist. This also runs after a start that failed, when there are no windows to destroy.
void tst_Startup::cleanup() {
    app::destroyWindows();
    m_sounds.reset();
    m_dialogs.reset();
    m_catalogue.reset();
}

// Starts the program as far as the visible menu. It returns a result for the caller to QVERIFY,
// because a check failing in here would not stop the calling test. MAIN is touched only after a
// successful start, as a failed one leaves it null.
bool tst_Startup::startWindows() {
    if (!app::createWindows({QStringLiteral("kovalt")}))
        return false;
    MAIN->Show();
    return MAIN->isVisible();
}

// Compares names and classes with kOrder, then checks that creating the windows shows none of them
// and raises no error, with and without a start-up argument.
void tst_Startup::createsEighteenWindowsHiddenInOrder() {
    QVERIFY(app::createWindows({QStringLiteral("kovalt")}));
    QStringList names, classes;
    for (QWidget* window : app::windows()) {
        names << window->objectName();
        classes << QString::fromLatin1(window->metaObject()->className());
    }
    QCOMPARE(names, kOrder);
    QStringList expectedClasses;
    for (const QString& name : kOrder)
        expectedClasses << "T" + name;
    QCOMPARE(classes, expectedClasses);
    // The cast gives both sides of QCOMPARE the same pointer type.
    QCOMPARE(app::windows().first(), static_cast<QWidget*>(MAIN));
    QCOMPARE(visibleWindows(), QStringList{});
    QVERIFY(STATISTICS->Table1->active()); // opened while the windows were made
    QVERIFY(m_dialogs->errors.isEmpty());
    // Qt Multimedia comes with the first sound, not with the windows.
    QFile maps(QStringLiteral("/proc/self/maps"));
    // On Linux this file lists the libraries loaded into the process. One loaded by an earlier
    // test would be listed too, so this test has to stay the first in the class.
    QVERIFY(maps.open(QIODevice::ReadOnly));
    QVERIFY(!maps.readAll().contains("libQt6Multimedia"));

    // A start-up argument naming a file that does not exist is ignored.
    app::destroyWindows();
    // Creating the windows again in the same process also shows that destroyWindows leaves nothing
    // that blocks a second start.
    QVERIFY(app::createWindows({QStringLiteral("kovalt"), QStringLiteral("/no/such/film.avi")}));
    QVERIFY(m_dialogs->errors.isEmpty());
    QCOMPARE(visibleWindows(), QStringList{});
}

void tst_Startup::unreachableCatalogueStopsStartup_data() {
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("named"); // what the engine's message must name
    QTest::newRow("alias not configured") << "alias"
                                          << "KOVALT";
    QTest::newRow("table file missing") << "table"
                                        << "Kovalt.DB";
    QTest::newRow("index tim missing") << "index"
                                       << "tim";
}

// Breaks the catalogue in one of three ways before the start, then expects a clean refusal: one
// error naming the culprit, no windows and null globals.
void tst_Startup::unreachableCatalogueStopsStartup() {
    QFETCH(QString, fault);
    QFETCH(QString, named);
    if (fault == "alias") {
        QFile config(m_catalogue->configPath());
        // Opening with Truncate is the whole change: it empties the configuration, so the alias is
        // no longer found.
        QVERIFY(config.open(QIODevice::WriteOnly | QIODevice::Truncate));
    } else if (fault == "table") {
        QVERIFY(QFile::remove(m_catalogue->catalogueFile()));
    } else {
        // The table file stays and can be opened; only its entry for this index is gone.
        dropIndex(m_catalogue->catalogueFile(), "tim");
    }

    QVERIFY(!app::createWindows({QStringLiteral("kovalt")}));
    // Exactly one message: the start gives up at the first failure instead of reporting it again
    // for further windows.
    QCOMPARE(m_dialogs->errors.size(), 1);
    // Letter case is ignored because the message may write the alias or the file name in another
    // case; the second argument prints the message when the check fails.
    QVERIFY2(m_dialogs->errors.first().contains(named, Qt::CaseInsensitive),
             qPrintable(m_dialogs->errors.first()));
    QVERIFY(app::windows().isEmpty());
    QCOMPARE(MAIN, nullptr);
    QCOMPARE(STATISTICS, nullptr);
    // Looks at Qt's own list of top-level widgets, since app::windows() is empty by now and could
    // not show a window left behind.
    for (QWidget* widget : QApplication::topLevelWidgets())
        QVERIFY2(!widget->isVisible(), qPrintable(widget->objectName()));
}

void tst_Startup::menuButtonOpensItsWindowAndCloseReturns_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("window");
    QTest::newRow("browse") << "ImgBtn1"
                            << "GUARDA";
    QTest::newRow("print studio") << "ImgBtn2"
                                  << "PRINTSTUDIO";
    QTest::newRow("exchange") << "ImgBtn3"
                              << "SCAMBIO";
    QTest::newRow("statistics") << "ImgBtn4"
                                << "STATISTICS";
    QTest::newRow("insert") << "ImgBtn5"
                            << "INSERTREC";
    QTest::newRow("edit") << "ImgBtn6"
                          << "UTILITY";
}

// Finds the button by object name, clicks it, and expects the chosen window to be the only one
// visible until closing it brings the menu back.
void tst_Startup::menuButtonOpensItsWindowAndCloseReturns() {
    QFETCH(QString, button);
    QFETCH(QString, window);
    // One record is needed for the statistics row: with an empty catalogue that button gives a
    // message and opens nothing.
    m_catalogue->addFilm({.title = "MATRIX", .kind = "SCI-FI", .saw = true});
    QVERIFY(startWindows());

    for (int round = 0; round < 2; ++round) { // the second round finds everything as the first
        MAIN->findChild<ImageButton*>(button)->click();
        // A list with this one name checks two things at once: the window has opened and the menu
        // has hidden itself.
        QCOMPARE(visibleWindows(), QStringList{window});
        QVERIFY(m_dialogs->messages.isEmpty());

        // The index into kOrder is valid for app::windows() because both have the same order,
        // which the first test checks.
        auto* target = qobject_cast<TForm*>(app::windows().at(kOrder.indexOf(window)));
        QVERIFY(target);
        QVERIFY(target->Close());
        QCOMPARE(visibleWindows(), QStringList{"MAIN"});
        QVERIFY(MAIN->title->animating()); // the banner runs again on the menu's return
    }
}

// Entering a button plays the hover sound; pressing plays the click sound before the window opens.
void tst_Startup::buttonSounds() {
    QVERIFY(startWindows());
    // Drops whatever was played during start-up, so the counts below belong to this test's own
    // actions.
    m_sounds->played.clear();
    emit MAIN->ImgBtn3->mouseEnter();
    QCOMPARE(m_sounds->played.size(), 1);
    QVERIFY(m_sounds->played.last().endsWith("Sounds/01.wav"));

    QStringList visibleAtSound;
    // Qt calls slots in the order they were connected, so this one runs after any the menu
    // connected to the same signal earlier. It notes which windows are visible at the moment of
    // pressing.
    connect(MAIN->ImgBtn3, &ImageButton::mouseDown, this, [&] { visibleAtSound = visibleWindows(); });
    MAIN->ImgBtn3->click();
    QCOMPARE(m_sounds->played.size(), 2);
    QVERIFY(m_sounds->played.last().endsWith("Sounds/02.wav"));
    // Still only the menu: the window opens after the press has been handled, not during it.
    QCOMPARE(visibleAtSound, QStringList{"MAIN"});
    QCOMPARE(m_sounds->playing, m_sounds->played.last()); // still playing while the window opens
    QCOMPARE(visibleWindows(), QStringList{"SCAMBIO"});
}

void tst_Startup::statisticsGate_data() {
    QTest::addColumn<int>("records");
    QTest::newRow("empty catalogue") << 0;
    QTest::newRow("one record") << 1;
}

// With no records the click gives the message and stays in the menu; with one it opens the window,
// and the second half follows the table through closing and reopening.
void tst_Startup::statisticsGate() {
    QFETCH(int, records);
    if (records > 0)
        m_catalogue->addFilm({.title = "ALIEN", .kind = "HORROR"});
    QVERIFY(startWindows());

    MAIN->ImgBtn4->click();
    if (records == 0) {
        QCOMPARE(m_dialogs->messages, QStringList{"EMPTY DATABASE!"});
        QVERIFY(m_dialogs->errors.isEmpty());
        QCOMPARE(visibleWindows(), QStringList{"MAIN"});
        QVERIFY(STATISTICS->Table1->active()); // left open
        return;
    }
    QVERIFY(m_dialogs->messages.isEmpty());
    QCOMPARE(visibleWindows(), QStringList{"STATISTICS"});
    QCOMPARE(STATISTICS->Label1->text(), "1");
    QVERIFY(STATISTICS->Close());
    QVERIFY(!STATISTICS->Table1->active()); // closed with the window
    QCOMPARE(visibleWindows(), QStringList{"MAIN"});
    // A record added meanwhile is counted: the button opens the table again.
    m_catalogue->addFilm({.title = "BRAZIL"});
    MAIN->ImgBtn4->click();
    // ALIEN from before the start plus BRAZIL added while the window was closed.
    QCOMPARE(STATISTICS->Label1->text(), "2");
}

// The statistics table stays open from start-up (and after a refused click); records inserted or
// removed meanwhile through other cursors decide the next click.
void tst_Startup::statisticsGateCountsTheCatalogueNow_data() {
    QTest::addColumn<int>("atStart");
    QTest::addColumn<int>("added"); // negative: that many removed
    QTest::addColumn<bool>("opens");
    QTest::newRow("empty at start, a film inserted") << 0 << 1 << true;
    QTest::newRow("one at start, erased meanwhile") << 1 << -1 << false;
}

// Changes the catalogue behind an open table, then clicks. A count remembered from start-up would
// give the wrong answer in both rows: 0 where there is now 1, and 1 where there is now none.
void tst_Startup::statisticsGateCountsTheCatalogueNow() {
    QFETCH(int, atStart);
    QFETCH(int, added);
    QFETCH(bool, opens);
    if (atStart > 0)
        m_catalogue->insertRecords(atStart);
    QVERIFY(startWindows());
    if (atStart == 0) {
        MAIN->ImgBtn4->click(); // refused; the table is left open
        QCOMPARE(m_dialogs->messages, QStringList{"EMPTY DATABASE!"});
        // Cleared so that a message found after the next click can only come from that click.
        m_dialogs->messages.clear();
    }
    QVERIFY(STATISTICS->Table1->active());
    // A negative number removes all records rather than that many, which comes to the same in the
    // one row that uses it: one at start, -1 added, none left.
    if (added > 0) {
        m_catalogue->addFilm({.title = "ALIEN"});
    } else {
        // Removed through a connection of its own, as another cursor's delete would.
        sqlite3* db = nullptr;
        QCOMPARE(sqlite3_open(m_catalogue->catalogueFile().toUtf8().constData(), &db), SQLITE_OK);
        // The number of records is also stored in kovalt_meta, so it is set to 0 together with the
        // delete; otherwise the stored count and the rows would disagree.
        const int rc = sqlite3_exec(
            db, "DELETE FROM records; UPDATE kovalt_meta SET value = '0' WHERE key = 'records'", nullptr, nullptr,
            nullptr);
        sqlite3_close(db);
        QCOMPARE(rc, SQLITE_OK);
    }

    MAIN->ImgBtn4->click();
    if (opens) {
        QVERIFY(m_dialogs->messages.isEmpty());
        QCOMPARE(visibleWindows(), QStringList{"STATISTICS"});
        QCOMPARE(STATISTICS->Label1->text(), "1");
    } else {
        QCOMPARE(m_dialogs->messages, QStringList{"EMPTY DATABASE!"});
        QCOMPARE(visibleWindows(), QStringList{"MAIN"});
    }
}

void tst_Startup::bannerStates() {
    QVERIFY(startWindows());
    FrameAnimator* banner = MAIN->title;
    QCOMPARE(banner->frameCount(), 9);
    QVERIFY(banner->animating()); // started on show
    // Steps the banner by hand instead of waiting for its timer: from frame 0, two steps lead to
    // frame 2.
    banner->advance();
    banner->advance();
    QCOMPARE(banner->frameIndex(), 2);

    m_sounds->played.clear();
    emit banner->clicked(); // a running banner stops, back on its first frame
    QVERIFY(!banner->animating());
    QCOMPARE(banner->frameIndex(), 0);
    QCOMPARE(m_sounds->played.size(), 1);
    QVERIFY(m_sounds->played.last().endsWith("Sounds/02.wav"));

    emit banner->clicked(); // and starts again
    QVERIFY(banner->animating());
    QCOMPARE(m_sounds->played.size(), 2);

    // Moves off the first frame, so that frame 0 after hiding shows a real reset.
    banner->advance();
    MAIN->Hide(); // stops on hide, first frame again
    QVERIFY(!banner->animating());
    QCOMPARE(banner->frameIndex(), 0);
    MAIN->Show();
    QVERIFY(banner->animating());
}

// The statistics window's pair: Radio2 English, Radio1 Italiano. A click on the checked radio does
// nothing at all.
void tst_Startup::languageSwitchReCaptionsAndClicks() {
    // The statistics window refuses to open on an empty catalogue, so the test needs a film.
    m_catalogue->addFilm({.title = "ALIEN"});
    QVERIFY(startWindows());
    MAIN->ImgBtn4->click();
    QVERIFY(STATISTICS->Radio2->isChecked());
    // Opening the window through the menu button has played a sound already; from here only the
    // radios count.
    m_sounds->played.clear();

    QTest::mouseClick(STATISTICS->Radio2, Qt::LeftButton); // already checked
    QVERIFY(m_sounds->played.isEmpty());
    QCOMPARE(STATISTICS->Label2->text(), "TOTAL TITLES");

    QTest::mouseClick(STATISTICS->Radio1, Qt::LeftButton);
    QVERIFY(STATISTICS->Radio1->isChecked());
    QCOMPARE(STATISTICS->Label2->text(), "TOTALE TITOLI");
    QCOMPARE(m_sounds->played.size(), 1);
    QVERIFY(m_sounds->played.last().endsWith("Sounds/02.wav"));

    // The language stays across hiding and showing.
    QVERIFY(STATISTICS->Close());
    // Goes through the menu as a user would, so the window is hidden and shown again but not made
    // anew.
    MAIN->ImgBtn4->click();
    QVERIFY(STATISTICS->Radio1->isChecked());
    QCOMPARE(STATISTICS->Label2->text(), "TOTALE TITOLI");

    m_sounds->played.clear();
    QTest::mouseClick(STATISTICS->Radio2, Qt::LeftButton);
    QCOMPARE(STATISTICS->Label2->text(), "TOTAL TITLES");
    QCOMPARE(m_sounds->played.size(), 1);
}

// The message loop ends when the menu closes, and only then: a working window closing brings the menu
// back and the loop goes on.
void tst_Startup::closingTheMenuEndsTheProgram() {
    m_catalogue->addFilm({.title = "ALIEN"});
    QVERIFY(startWindows());
    QStringList steps;
    // A timer of zero fires once exec() below is running, so these steps happen inside the real
    // message loop.
    QTimer::singleShot(0, this, [&] {
        MAIN->ImgBtn2->click();
        steps << visibleWindows().join(',');
        PRINTSTUDIO->Close();
        steps << visibleWindows().join(',');
        // A second trip through the loop: had closing PRINTSTUDIO ended it, this would not run and
        // the third step would be missing from the list.
        QTimer::singleShot(0, this, [&] {
            steps << "loop still running";
            MAIN->Close();
        });
    });
    // Keeps a loop that never ends from hanging the test run: after 20 seconds it ends with 99,
    // and the comparison with 0 fails.
    QTimer safety;
    safety.setSingleShot(true);
    connect(&safety, &QTimer::timeout, this, [] { QCoreApplication::exit(99); });
    safety.start(20000);
    QCOMPARE(QCoreApplication::exec(), 0);
    QCOMPARE(steps, (QStringList{"PRINTSTUDIO", "MAIN", "loop still running"}));
}

QTEST_MAIN(tst_Startup)
#include "tst_startup.moc"
