// The program's start: the main menu alone first, the unreachable catalogue refused before any
// window, a command-line film inspected before the menu shows, and the other windows made in their
// fixed order right after the menu's first paint, or at once when the user reaches for the menu.

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QtTest>

#include "app/Unit1.h"
#include "app/Windows.h"
#include "entry/CaseEdit.h"
#include "entry/Unit3.h"
#include "platform/db/Table.h"
#include "platform/sound/SoundDevice.h"
#include "platform/ui/ScriptedDialogs.h"
#include "platform/widgets/ImageButton.h"
#include "stats/Unit7.h"
#include "support/AviWriter.h"
#include "support/TempCatalogue.h"

namespace {

const QStringList kOrder{
    "MAIN",       "RISORSE",    "INSERTREC",     "INSERISCO",       "UTILITY",     "GUARDA",
    "STATISTICS", "PREVIEW",    "SCAMBIO",       "AZZERA",          "PRINTLIST",   "PRINTSTUDIO",
    "STAMPA",     "GUARDAHELP", "INSERTRECHELP", "PRINTSTUDIOHELP", "SCAMBIOHELP", "UTILITYHELP"};

QStringList names() {
    QStringList list;
    for (QWidget* window : app::windows())
        list << window->objectName();
    return list;
}

QStringList visibleWindows() {
    QStringList list;
    for (QWidget* window : app::windows())
        if (window->isVisible())
            list << window->objectName();
    return list;
}

} // namespace

class tst_MenuFirst : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void menuAloneThenTheRestAfterItsPaint();
    void unreachableCatalogueShowsNothing();
    void commandLineFilmInspectedBeforeTheMenu();
    void clickBeforeThePaintMakesTheRestFirst();

private:
    std::unique_ptr<TempCatalogue> m_catalogue;
    std::unique_ptr<ui::ScriptedDialogs> m_dialogs;
    std::unique_ptr<RecordingSoundDevice> m_sounds;
};

void tst_MenuFirst::init() {
    m_catalogue = std::make_unique<TempCatalogue>();
    QVERIFY(m_catalogue->isValid());
    m_dialogs = std::make_unique<ui::ScriptedDialogs>();
    m_sounds = std::make_unique<RecordingSoundDevice>();
}

void tst_MenuFirst::cleanup() {
    app::destroyWindows();
    m_sounds.reset();
    m_dialogs.reset();
    m_catalogue.reset();
}

void tst_MenuFirst::menuAloneThenTheRestAfterItsPaint() {
    m_catalogue->addFilm({.title = "ALIEN"});
    QVERIFY(app::createMenuFirst({QStringLiteral("kovalt")}));
    QCOMPARE(names(), QStringList{"MAIN"});
    QVERIFY(app::windowsPending());
    QCOMPARE(STATISTICS, nullptr);
    QCOMPARE(INSERTREC, nullptr);

    MAIN->Show();
    QTRY_VERIFY(!app::windowsPending());
    QCOMPARE(names(), kOrder);
    QCOMPARE(visibleWindows(), QStringList{"MAIN"});
    QVERIFY(STATISTICS->Table1->active());
    QVERIFY(m_dialogs->errors.isEmpty());

    // Everything works as after a start that made every window at once.
    MAIN->ImgBtn4->click();
    QCOMPARE(visibleWindows(), QStringList{"STATISTICS"});
    QVERIFY(STATISTICS->Close());
    QCOMPARE(visibleWindows(), QStringList{"MAIN"});
}

void tst_MenuFirst::unreachableCatalogueShowsNothing() {
    QVERIFY(QFile::remove(m_catalogue->catalogueFile()));
    QVERIFY(!app::createMenuFirst({QStringLiteral("kovalt")}));
    QCOMPARE(m_dialogs->errors.size(), 1);
    QVERIFY2(m_dialogs->errors.first().contains("Kovalt.DB"), qPrintable(m_dialogs->errors.first()));
    QVERIFY(app::windows().isEmpty());
    QVERIFY(!app::windowsPending());
    QCOMPARE(MAIN, nullptr);
    for (QWidget* widget : QApplication::topLevelWidgets())
        QVERIFY2(!widget->isVisible(), qPrintable(widget->objectName()));
}

// The title entry window inspects a film named on the command line before the menu shows: it is
// made then, with the window before it.
void tst_MenuFirst::commandLineFilmInspectedBeforeTheMenu() {
    QTemporaryDir dir;
    const QString film = dir.filePath(QStringLiteral("Brazil.avi"));
    QVERIFY(AviWriter().write(film));
    QVERIFY(app::createMenuFirst({QStringLiteral("kovalt"), film}));
    QCOMPARE(names(), (QStringList{"MAIN", "RISORSE", "INSERTREC"}));
    QCOMPARE(INSERTREC->Edit1->text(), QStringLiteral("BRAZIL"));
    QCOMPARE(INSERTREC->totals().parts, 1);
    MAIN->Show();
    QTRY_VERIFY(!app::windowsPending());
    QCOMPARE(names(), kOrder);
}

// A click reaching the menu before its first paint finds every window made.
void tst_MenuFirst::clickBeforeThePaintMakesTheRestFirst() {
    QVERIFY(app::createMenuFirst({QStringLiteral("kovalt")}));
    QVERIFY(app::windowsPending());
    QTest::mousePress(MAIN->ImgBtn3, Qt::LeftButton);
    QVERIFY(!app::windowsPending());
    QCOMPARE(names(), kOrder);
    QTest::mouseRelease(MAIN->ImgBtn3, Qt::LeftButton);
}

QTEST_MAIN(tst_MenuFirst)
#include "tst_menufirst.moc"
