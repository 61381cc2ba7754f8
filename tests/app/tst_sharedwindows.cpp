// What the windows share: captions exactly their own, the help windows (only a close box, texts
// that name the buttons as each language shows them), the greyed look of a disabled box, and
// names for screen readers on every control of the main menu and the help windows.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QtTest>

#include "app/ApplicationSetup.h"
#include "app/Product.h"
#include "app/Unit1.h"
#include "app/Unit14.h"
#include "app/Unit15.h"
#include "app/Unit16.h"
#include "app/Unit17.h"
#include "app/Unit18.h"
#include "app/WindowLook.h"
#include "platform/sound/SoundDevice.h"
#include "platform/ui/ScriptedDialogs.h"
#include "platform/widgets/DrawnAccessible.h"
#include "platform/widgets/FrameAnimator.h"
#include "platform/widgets/ImageButton.h"
#include "support/AccessibleTree.h"
#include "support/TempCatalogue.h"

namespace {

// The names a help text quotes: "Tutti", "Apri File", ...
QStringList quoted(const QString& text) {
    // Names come back in text order with repeats kept, which the rows listing "Edit Database"
    // twice depend on.
    QStringList names;
    // The match takes both quotes with it, so the words between two names are not mistaken for a
    // name: from "All" or "Save" it gives All and Save, but not the "or" in the middle.
    const QRegularExpression quote(QStringLiteral("\"([^\"]+)\""));
    for (auto it = quote.globalMatch(text); it.hasNext();)
        names << it.next().captured(1);
    return names;
}

// Makes a fresh window that the caller owns. A name not listed here falls through to the print
// studio help, so a new help window needs its own branch before a data row can name it.
std::unique_ptr<HelpWindow> helpWindow(const QString& name) {
    if (name == "GUARDAHELP")
        return std::make_unique<TGUARDAHELP>();
    if (name == "INSERTRECHELP")
        return std::make_unique<TINSERTRECHELP>();
    if (name == "UTILITYHELP")
        return std::make_unique<TUTILITYHELP>();
    if (name == "SCAMBIOHELP")
        return std::make_unique<TSCAMBIOHELP>();
    return std::make_unique<TPRINTSTUDIOHELP>();
}

} // namespace

// QtTest runs these slots in the order declared and calls a test once per row of the slot with the
// same name ending in _data. The application name is shared by the whole process, so the first
// test puts it back before the others run.
class TestSharedWindows : public QObject {
    Q_OBJECT
private slots:
    void noDisplayNameIsAddedToCaptions();
    void helpTextsNameButtonsAsTheirLanguageShowsThem_data();
    void helpTextsNameButtonsAsTheirLanguageShowsThem();
    void helpWindowIsAModalDialogWithCloseBoxOnly_data();
    void helpWindowIsAModalDialogWithCloseBoxOnly();
    void disabledBoxLooksDisabled_data();
    void disabledBoxLooksDisabled();
    void mainMenuControlsAreNamed();
};

void TestSharedWindows::noDisplayNameIsAddedToCaptions() {
    app::setUpApplication();
    QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("Kovalt"));
    // A display name of our own would be appended to every caption by the platform (" — Kovalt").
    // Without one the toolkit falls back to the application name, whatever it is at the moment.
    QCoreApplication::setApplicationName(QStringLiteral("probe"));
    // A display name set explicitly would win over the application name, so reading "probe" back
    // shows that none was set.
    QCOMPARE(QGuiApplication::applicationDisplayName(), QStringLiteral("probe"));
    QCoreApplication::setApplicationName(QStringLiteral("Kovalt"));
}

// The english column is compared with Memo1 and the italian one with Memo2, as whole lists: order
// and number of repeats count as well as the words.
void TestSharedWindows::helpTextsNameButtonsAsTheirLanguageShowsThem_data() {
    QTest::addColumn<QString>("help");
    QTest::addColumn<QStringList>("english");
    QTest::addColumn<QStringList>("italian");
    // "Edit Database" is the main menu's button, which shows English words in every language.
    QTest::newRow("browse") << "GUARDAHELP" << QStringList{"All"} << QStringList{"Tutti"};
    QTest::newRow("title entry") << "INSERTRECHELP"
                                 << QStringList{"Open File", "Insert in database", "Whole folder...",
                                                "Insert ticked", "Edit Database", "Edit Database"}
                                 << QStringList{"Apri File", "Inserisci Nuovo", "Cartella intera...",
                                                "Inserisci i selezionati", "Edit Database", "Edit Database"};
    QTest::newRow("record editor") << "UTILITYHELP" << QStringList{"Save"} << QStringList{"Salva"};
    QTest::newRow("exchange") << "SCAMBIOHELP" << QStringList{"Edit Database", "Edit Database"}
                              << QStringList{"Edit Database", "Edit Database"};
    // Empty lists are a real check too: they require that neither text quotes anything.
    QTest::newRow("print studio") << "PRINTSTUDIOHELP" << QStringList{} << QStringList{};
}

void TestSharedWindows::helpTextsNameButtonsAsTheirLanguageShowsThem() {
    QFETCH(QString, help);
    QFETCH(QStringList, english);
    QFETCH(QStringList, italian);
    // The texts are read without showing the window, so they must be in place as soon as it is
    // constructed.
    const auto window = helpWindow(help);
    QCOMPARE(quoted(window->Memo1->toPlainText()), english);
    QCOMPARE(quoted(window->Memo2->toPlainText()), italian);
}

void TestSharedWindows::helpWindowIsAModalDialogWithCloseBoxOnly_data() {
    QTest::addColumn<QString>("help");
    for (const char* name : {"GUARDAHELP", "INSERTRECHELP", "UTILITYHELP", "SCAMBIOHELP", "PRINTSTUDIOHELP"})
        QTest::newRow(name) << name;
}

void TestSharedWindows::helpWindowIsAModalDialogWithCloseBoxOnly() {
    QFETCH(QString, help);
    // Stands in for the modal loop: ShowModal hands the shown window to onModal below and returns,
    // so the test needs no user to close it.
    ui::ScriptedDialogs dialogs;
    const auto window = helpWindow(help);
    // Filled in by the callback and checked after ShowModal. If the window never went the modal
    // way, flags would stay empty and the close box check would fail.
    Qt::WindowFlags flags;
    QStringList unnamed;
    // The callback only collects. QCOMPARE leaves its function with a plain return, which does not
    // fit a lambda returning int, so the comparisons wait until the window is back.
    dialogs.onModal = [&](QWidget* shown) {
        flags = shown->windowFlags();
        unnamed = unnamedAccessibles(shown);
        return 0;
    };
    window->ShowModal();
    QCOMPARE(window->windowTitle(), QStringLiteral("Kovalt - Mini Help"));
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QCOMPARE(unnamed, QStringList());
    QCOMPARE(a11y::nameOf(window->Memo2), QStringLiteral("Italian Help"));
    QCOMPARE(a11y::nameOf(window->Image3), QStringLiteral("Italian flag"));
}

void TestSharedWindows::disabledBoxLooksDisabled_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("editable drop-down box") << "combo";
    QTest::newRow("edit box") << "edit";
    QTest::newRow("check box") << "check";
    QTest::newRow("plain text box") << "memo";
}

// Paints each kind of box with explicit colours, then looks for the difference twice: in the
// palette's Disabled group and in the picture drawn. Colours set alike for all groups would make a
// disabled box look enabled.
void TestSharedWindows::disabledBoxLooksDisabled() {
    QFETCH(QString, kind);
    std::unique_ptr<QWidget> box;
    if (kind == "combo") {
        auto* combo = new QComboBox;
        // This has to come before setEditText, which does nothing on a box that is not editable.
        combo->setEditable(true);
        combo->setEditText(QStringLiteral("Great"));
        box.reset(combo);
    } else if (kind == "edit") {
        box.reset(new QLineEdit(QStringLiteral("Great")));
    } else if (kind == "check") {
        box.reset(new QCheckBox(QStringLiteral("Already Saw")));
    } else {
        auto* memo = new QPlainTextEdit;
        memo->setPlainText(QStringLiteral("Great"));
        box.reset(memo);
    }
    // The box is never laid out by a window, so it gets its size here. Both pictures are taken at
    // this size, so a difference between them comes from the drawing alone.
    box->resize(193, kind == "memo" ? 60 : 21);
    // The title entry window's rating box: black on orange.
    look::paint(box.get(), Qt::black, QColor(255, 128, 0));
    const QPalette palette = box->palette();
    // Which of these roles draws the words depends on the kind of box and on the style, so all
    // three must differ when disabled.
    for (const QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
        QVERIFY(palette.color(QPalette::Disabled, role) != palette.color(QPalette::Active, role));
    QVERIFY(palette.color(QPalette::Disabled, QPalette::Base) !=
            palette.color(QPalette::Active, QPalette::Base));
    // And so it is drawn: the same box disabled is another picture.
    const QImage enabled = box->grab().toImage();
    // The enabled picture has to be taken before this, since the one box serves for both pictures.
    box->setEnabled(false);
    QVERIFY(box->grab().toImage() != enabled);
}

void TestSharedWindows::mainMenuControlsAreNamed() {
    // The catalogue, the dialogs and the sound device are declared before the menu, so they are
    // there when it is made and are destroyed after it.
    TempCatalogue catalogue;
    ui::ScriptedDialogs dialogs;
    RecordingSoundDevice sounds;
    TMAIN menu;
    menu.Show();
    QCOMPARE(menu.windowTitle(), product::caption);
    QCOMPARE(unnamedAccessibles(&menu), QStringList());
    // The picture buttons are buttons named by the words on their faces.
    const std::pair<ImageButton*, const char*> buttons[] = {
        {menu.ImgBtn1, "Browse Records"},  {menu.ImgBtn5, "Insert Titles"}, {menu.ImgBtn6, "Edit Database"},
        {menu.ImgBtn3, "Kovalt eXchange"}, {menu.ImgBtn4, "Statistics"},    {menu.ImgBtn2, "Print Studio"}};
    // The screen reader's view is asked for rather than the widget's own properties: these faces
    // are pictures, so role and name must be supplied by the button class.
    for (const auto& [button, words] : buttons) {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(button);
        QCOMPARE(face->role(), QAccessible::Button);
        QCOMPARE(face->text(QAccessible::Name), QString::fromLatin1(words));
    }
    QCOMPARE(a11y::nameOf(menu.title), QStringLiteral("START/SOP FLASH"));
    // The banner runs while the menu is shown, so it is stopped before the menu goes out of scope.
    menu.title->stop();
}

QTEST_MAIN(TestSharedWindows)
#include "tst_sharedwindows.moc"
