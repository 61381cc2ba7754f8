// The floppy prompt: it shows the folder drive A stands for, "Choose folder..." maps drive A to the
// folder chosen (the same configuration kovalt-admin writes, other entries kept), a cancelled
// chooser changes nothing, a folder that cannot be written to the configuration is reported.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "platform/EngineConfig.h"
#include "platform/ui/DrivePrompt.h"
#include "platform/ui/ScriptedDialogs.h"
#include "support/TempCatalogue.h"

class TstDrivePrompt : public QObject {
    Q_OBJECT
private slots:
    void showsDriveAFolder_data();
    void showsDriveAFolder();
    void choosingMapsDriveA();
    void cancellingChangesNothing();
    void unwritableConfigurationKeepsFolder();
    void scriptedPromptRecordsAndRunsScript();
};

void TstDrivePrompt::showsDriveAFolder_data() {
    QTest::addColumn<bool>("english");
    QTest::addColumn<QString>("choose");
    QTest::newRow("English") << true << "Choose folder...";
    QTest::newRow("Italian") << false << "Scegli cartella...";
}

void TstDrivePrompt::showsDriveAFolder() {
    QFETCH(bool, english);
    QFETCH(QString, choose);
    TempCatalogue catalogue;
    ui::DrivePrompt prompt(QStringLiteral("Insert the floppy in drive A"), english);
    QCOMPARE(prompt.message->text(), QStringLiteral("Insert the floppy in drive A"));
    QCOMPARE(prompt.folder->text(), catalogue.driveA());
    QCOMPARE(prompt.choose->text(), choose);
    QVERIFY(prompt.folder->isReadOnly());
}

void TstDrivePrompt::choosingMapsDriveA() {
    TempCatalogue catalogue;
    ui::ScriptedDialogs dialogs;
    const QString chosen = catalogue.root() + QStringLiteral("/usb stick");
    QVERIFY(QDir().mkpath(chosen));
    dialogs.folderAnswers.enqueue(chosen);
    ui::DrivePrompt prompt(QStringLiteral("Insert the floppy in drive A"), true);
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
    ui::DrivePrompt prompt(QStringLiteral("Inserisci il floppy nel drive A"), false);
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
    dialogs.folderAnswers.enqueue(catalogue.root() + QStringLiteral("/two\nlines"));
    ui::DrivePrompt prompt(QStringLiteral("Insert the floppy in drive A"), true);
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
    ui::dialogs().showDrivePrompt(QStringLiteral("INSERT A FLOPPY IN DRIVE A"), true);
    QCOMPARE(dialogs.messages, QStringList{QStringLiteral("INSERT A FLOPPY IN DRIVE A")});
    QCOMPARE(shownFolder, catalogue.driveA());
}

QTEST_MAIN(TstDrivePrompt)
#include "tst_driveprompt.moc"
