// The floppy prompt: it shows the folder drive A stands for, "Choose folder..." maps drive A to the
// folder chosen (the same configuration kovalt-admin writes, other entries kept), a cancelled
// chooser changes nothing, a folder that cannot be written to the configuration is reported; OK goes
// on while Cancel, Escape and the close box stop; a prompt that writes refuses a folder the program
// cannot write, and its note follows the folder chosen.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "platform/EngineConfig.h"
#include "platform/ui/DrivePrompt.h"
#include "platform/ui/ScriptedDialogs.h"
#include "support/SmallDisk.h"
#include "support/TempCatalogue.h"

namespace {

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A prompt with its text and language, written to (Save DB) when asked, with no note.
ui::DrivePromptRequest promptFor(const QString& text, bool english, bool writes = false) {
    ui::DrivePromptRequest request;
    request.text = text;
    request.english = english;
    request.writes = writes;
    return request;
}

} // namespace

class TstDrivePrompt : public QObject {
    Q_OBJECT
private slots:
    void showsDriveAFolder_data();
    void showsDriveAFolder();
    void choosingMapsDriveA();
    void cancellingChangesNothing();
    void unwritableConfigurationKeepsFolder();
    void scriptedPromptRecordsAndRunsScript();
    void answers_data();
    void answers();
    void unwritableFolderRefusedWhenWriting_data();
    void unwritableFolderRefusedWhenWriting();
    void noteFollowsTheChosenFolder();
};

void TstDrivePrompt::showsDriveAFolder_data() {
    QTest::addColumn<bool>("english");
    QTest::addColumn<QString>("choose");
    QTest::addColumn<QString>("cancel");
    QTest::newRow("English") << true << "Choose folder..." << "Cancel";
    QTest::newRow("Italian") << false << "Scegli cartella..." << "Annulla";
}

void TstDrivePrompt::showsDriveAFolder() {
    QFETCH(bool, english);
    QFETCH(QString, choose);
    QFETCH(QString, cancel);
    TempCatalogue catalogue;
    ui::DrivePrompt prompt(promptFor(QStringLiteral("Insert the floppy in drive A"), english));
    QCOMPARE(prompt.message->text(), QStringLiteral("Insert the floppy in drive A"));
    QCOMPARE(prompt.folder->text(), catalogue.driveA());
    QCOMPARE(prompt.choose->text(), choose);
    QCOMPARE(prompt.ok->text(), QStringLiteral("OK"));
    QCOMPARE(prompt.cancel->text(), cancel);
    QVERIFY(prompt.folder->isReadOnly());
    QVERIFY(prompt.note->isHidden()); // nothing to say without a note
}

void TstDrivePrompt::choosingMapsDriveA() {
    TempCatalogue catalogue;
    ui::ScriptedDialogs dialogs;
    const QString chosen = catalogue.root() + QStringLiteral("/usb stick");
    QVERIFY(QDir().mkpath(chosen));
    dialogs.folderAnswers.enqueue(chosen);
    ui::DrivePrompt prompt(promptFor(QStringLiteral("Insert the floppy in drive A"), true));
    prompt.choose->click();

    QCOMPARE(dialogs.errors, QStringList());
    QCOMPARE(dialogs.folderDialogs.size(), 1);
    QCOMPARE(dialogs.folderDialogs[0].directory, catalogue.driveA()); // starts at the current folder
    QCOMPARE(prompt.folder->text(), chosen);
    const EngineConfig config = EngineConfig::load();
    QCOMPARE(config.driveFolder(u'A'), chosen);
    QCOMPARE(config.aliasFolder(QStringLiteral("KOVALT")), catalogue.catalogueFolder()); // kept
}

void TstDrivePrompt::cancellingChangesNothing() {
    TempCatalogue catalogue;
    ui::ScriptedDialogs dialogs; // no answer queued: the chooser is cancelled
    QFile file(catalogue.configPath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    ui::DrivePrompt prompt(promptFor(QStringLiteral("Inserisci il floppy nel drive A"), false));
    prompt.choose->click();

    QCOMPARE(dialogs.folderDialogs.size(), 1);
    QCOMPARE(dialogs.folderDialogs[0].title, QStringLiteral("Scegli la cartella del drive A"));
    QCOMPARE(prompt.folder->text(), catalogue.driveA());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);
}

void TstDrivePrompt::unwritableConfigurationKeepsFolder() {
    TempCatalogue catalogue;
    ui::ScriptedDialogs dialogs;
    // A folder name holding a line break cannot be written to the configuration.
    const QString twoLines = catalogue.root() + QStringLiteral("/two\nlines");
    QVERIFY(QDir().mkpath(twoLines));
    dialogs.folderAnswers.enqueue(twoLines);
    ui::DrivePrompt prompt(promptFor(QStringLiteral("Insert the floppy in drive A"), true));
    prompt.choose->click();

    QCOMPARE(dialogs.errors.size(), 1);
    QVERIFY(dialogs.errors[0].startsWith(QStringLiteral("Folder name holds a line break")));
    QCOMPARE(prompt.folder->text(), catalogue.driveA());
    QCOMPARE(EngineConfig::load().driveFolder(u'A'), catalogue.driveA());
}

void TstDrivePrompt::scriptedPromptRecordsAndRunsScript() {
    TempCatalogue catalogue;
    ui::ScriptedDialogs dialogs;
    QString shownFolder;
    dialogs.onDrivePrompt = [&](QWidget* window) {
        auto* prompt = qobject_cast<ui::DrivePrompt*>(window);
        QVERIFY(prompt && prompt->isVisible());
        shownFolder = prompt->folder->text();
    };
    QVERIFY(ui::dialogs().showDrivePrompt(promptFor(QStringLiteral("INSERT A FLOPPY IN DRIVE A"), true)));
    QCOMPARE(dialogs.messages, QStringList{QStringLiteral("INSERT A FLOPPY IN DRIVE A")});
    QCOMPARE(shownFolder, catalogue.driveA());
}

void TstDrivePrompt::answers_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("goesOn");
    QTest::newRow("OK") << "ok" << true;
    QTest::newRow("Enter") << "enter" << true;
    QTest::newRow("Cancel") << "cancel" << false;
    QTest::newRow("Escape") << "escape" << false;
    QTest::newRow("close box") << "close" << false;
    QTest::newRow("left open by the script") << "none" << true;
}

// Keys go to the button that has the focus when the prompt opens, as a user's keys do.
void TstDrivePrompt::answers() {
    QFETCH(QString, answer);
    QFETCH(bool, goesOn);
    TempCatalogue catalogue;
    ui::ScriptedDialogs dialogs;
    bool closed = false;
    dialogs.onDrivePrompt = [&](QWidget* window) {
        auto* prompt = static_cast<ui::DrivePrompt*>(window);
        QWidget* focused = prompt->focusWidget();
        QCOMPARE(focused, prompt->ok);
        if (answer == QLatin1String("ok"))
            QTest::mouseClick(prompt->ok, Qt::LeftButton);
        else if (answer == QLatin1String("cancel"))
            QTest::mouseClick(prompt->cancel, Qt::LeftButton);
        else if (answer == QLatin1String("enter"))
            QTest::keyClick(focused, Qt::Key_Return);
        else if (answer == QLatin1String("escape"))
            QTest::keyClick(focused, Qt::Key_Escape);
        else if (answer == QLatin1String("close"))
            prompt->close();
        closed = !prompt->isVisible();
    };
    const bool result = ui::dialogs().showDrivePrompt(promptFor(QStringLiteral("Insert the floppy in drive A"), true));
    QCOMPARE(result, goesOn);
    QCOMPARE(closed, answer != QLatin1String("none"));
}

void TstDrivePrompt::unwritableFolderRefusedWhenWriting_data() {
    QTest::addColumn<bool>("writes");
    QTest::addColumn<bool>("english");
    QTest::addColumn<QString>("error");
    QTest::newRow("Save DB, English")
        << true << true << "Kovalt cannot write to the folder %1 (Read-only file system): choose another one.";
    QTest::newRow("Save DB, Italian")
        << true << false << "Kovalt non pu\u00f2 scrivere nella cartella %1 (Read-only file system): scegline un'altra.";
    QTest::newRow("a load only reads it") << false << true << "";
}

// A write-protected medium (a read-only mount, which binds the superuser too) chosen for Save DB is
// named with the system's reason and not taken: drive A and the configuration stay as they were.
void TstDrivePrompt::unwritableFolderRefusedWhenWriting() {
    QFETCH(bool, writes);
    QFETCH(bool, english);
    QFETCH(QString, error);
    TempCatalogue catalogue;
    const QString stick = catalogue.root() + QStringLiteral("/stick");
    QVERIFY(QDir().mkpath(stick));
    support::SmallDisk disk(stick, 64 * 1024, true);
    if (!disk.isMounted())
        QSKIP("a read-only tmpfs cannot be mounted here (needs root)");
    ui::ScriptedDialogs dialogs;
    dialogs.folderAnswers.enqueue(stick);
    const QByteArray before = fileBytes(catalogue.configPath());
    ui::DrivePrompt prompt(promptFor(QStringLiteral("INSERT A FLOPPY IN DRIVE A"), english, writes));
    QTest::mouseClick(prompt.choose, Qt::LeftButton);

    if (error.isEmpty()) {
        QCOMPARE(dialogs.errors, QStringList());
        QCOMPARE(EngineConfig::load().driveFolder(u'A'), stick);
        return;
    }
    QCOMPARE(dialogs.errors, QStringList{error.arg(stick)});
    QCOMPARE(prompt.folder->text(), catalogue.driveA());
    QCOMPARE(fileBytes(catalogue.configPath()), before);
}

// The note is asked again for the folder chosen in the prompt, so it always speaks of the folder shown.
void TstDrivePrompt::noteFollowsTheChosenFolder() {
    TempCatalogue catalogue;
    ui::ScriptedDialogs dialogs;
    const QString other = catalogue.root() + QStringLiteral("/other");
    QVERIFY(QDir().mkpath(other));
    dialogs.folderAnswers.enqueue(other);
    ui::DrivePromptRequest request = promptFor(QStringLiteral("INSERT A FLOPPY IN DRIVE A"), true, true);
    request.note = [] { return QStringLiteral("holds ") + QFileInfo(EngineConfig::load().driveFolder(u'A')).fileName(); };
    ui::DrivePrompt prompt(request);
    prompt.show();
    QCOMPARE(prompt.note->text(), QStringLiteral("holds A"));
    QVERIFY(prompt.note->isVisible());
    QTest::mouseClick(prompt.choose, Qt::LeftButton);
    QCOMPARE(prompt.note->text(), QStringLiteral("holds other"));
}

QTEST_MAIN(TstDrivePrompt)
#include "tst_driveprompt.moc"
