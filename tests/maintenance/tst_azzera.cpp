// Backup to the floppy folder, restore from it and erasing the catalogue, through the record editor's
// buttons and the erase dialog: the round trip, the merge, every failure text in both languages, the
// dialog's two states and erasing while the statistics window holds its cursor.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtEndian>

#include "maintenance/EditorFixture.h"
#include "platform/EngineConfig.h"
#include "platform/ui/DrivePrompt.h"
#include "platform/widgets/DBGrid.h"
#include "platform/widgets/DBNavigator.h"
#include "platform/widgets/LanguageRadio.h"
#include "store/CatalogueTables.h"
#include "stats/Unit7.h"
#include "support/FileDigest.h"

namespace {

void chooseItalian(Editor& e) {
    QTest::mouseClick(e.window.Radio2, Qt::LeftButton);
    QVERIFY(!e.window.english());
}

// Answers the erase dialog: "OK" then "Sure?" (or "Nooo!").
void answerErase(Editor& e, bool sure) {
    e.dialogs.onModal = [&e, sure](QWidget*) {
        e.erase.Button1->click();
        (sure ? e.erase.Button3 : e.erase.Button2)->click();
        return 0;
    };
}

void pointDriveA(const QString& folder) {
    EngineConfig config = EngineConfig::load();
    config.setDrive(u'A', folder);
    config.save();
}

} // namespace

class TstAzzera : public QObject {
    Q_OBJECT
private slots:
    void backupEraseRestoreRoundTrip();
    void restoreMergesOverwritingByTitle();
    void failureTexts_data();
    void failureTexts();
    void eraseDialogStates_data();
    void eraseDialogStates();
    void eraseClosesStatisticsCursor();
    void eraseRefusedWhileAnotherCursorIsOpen();
    void saveAndLoadThroughFoldersChosenInPrompt_data();
    void saveAndLoadThroughFoldersChosenInPrompt();
    void cancelledPromptTouchesNothing_data();
    void cancelledPromptTouchesNothing();
    void backupFailureCarriesTheSystemsReason();
};

void TstAzzera::backupEraseRestoreRoundTrip() {
    Editor e;
    e.show();
    e.window.Button7->click();
    QCOMPARE(e.dialogs.errors, QStringList());
    QCOMPARE(e.dialogs.messages,
             (QStringList{"INSERT A FLOPPY IN DRIVE A", "BACKUP COMPLETED SUCCESSFULLY!"}));
    QVERIFY(QFileInfo::exists(e.catalogue.floppyFile()));

    answerErase(e, true);
    e.window.Button5->click();
    QCOMPARE(e.dialogs.errors, QStringList());
    QVERIFY(!e.erase.isVisible());
    QCOMPARE(e.catalogue.count(), 0);
    QVERIFY(e.table().active());
    QCOMPARE(e.window.DBGrid1->model()->rowCount(), 0);
    QCOMPARE(e.window.memo4->toPlainText(), QString());
    QVERIFY(e.window.MINIPIC->picture() == cover::placeholder());
    QVERIFY(QFileInfo::exists(e.catalogue.floppyFile())); // the copy is not touched

    e.dialogs.messages.clear();
    e.window.Button8->click();
    QCOMPARE(e.dialogs.errors, QStringList());
    QCOMPARE(e.dialogs.messages,
             (QStringList{"INSERT THE ARCHIVE FLOPPY IN DRIVE A", "LOAD COMPLETED SUCCESSFULLY!"}));
    QCOMPARE(e.catalogue.count(), 4);
    QCOMPARE(e.current(), QStringLiteral("ALIEN"));
    QCOMPARE(e.window.memo4->toPlainText(), QStringLiteral("In space."));
    QVERIFY(e.thumbnailShows(e.redCover));
    QCOMPARE(e.stored(QStringLiteral("BLADE RUNNER"), QStringLiteral("Trama")).toString(),
             QStringLiteral("Replicants.\r\nRain."));
}

void TstAzzera::restoreMergesOverwritingByTitle() {
    Editor e;
    e.show();
    e.window.Button7->click();
    // After the backup: MATRIX changes, a new film comes, ALIEN goes.
    db::Table other;
    other.setDatabaseName(QStringLiteral("KOVALT"));
    other.setTableName(QStringLiteral("Kovalt.DB"));
    other.open();
    QVERIFY(other.findKey(QStringLiteral("MATRIX")));
    other.edit();
    other.setFieldText(QStringLiteral("Rate"), QStringLiteral("POOR"));
    other.setFieldText(QStringLiteral("Kind"), QStringLiteral("Comedy"));
    other.post();
    QVERIFY(other.findKey(QStringLiteral("ALIEN")));
    other.deleteRecord();
    other.close();
    e.catalogue.addFilm({.title = "NEW ONE"});
    e.window.DBNavigator1->click(DBNavigator::Button::Refresh);
    e.window.DBNavigator1->click(DBNavigator::Button::Last);

    e.window.Button8->click();
    QCOMPARE(e.dialogs.errors, QStringList());
    QCOMPARE(e.catalogue.count(), 5);
    QVERIFY(e.stored(QStringLiteral("MATRIX"), QStringLiteral("Rate")).isNull());
    QCOMPARE(e.stored(QStringLiteral("MATRIX"), QStringLiteral("Kind")).toString(), QStringLiteral("Drama"));
    QCOMPARE(e.stored(QStringLiteral("ALIEN"), QStringLiteral("Kind")).toString(), QStringLiteral("Horror"));
    QCOMPARE(e.stored(QStringLiteral("NEW ONE"), QStringLiteral("Title")).toString(), QStringLiteral("NEW ONE"));
    QCOMPARE(e.current(), QStringLiteral("ALIEN")); // the view moves to its first record
}

void TstAzzera::failureTexts_data() {
    QTest::addColumn<bool>("italian");
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QStringList>("messages");
    for (bool italian : {false, true}) {
        const char* language = italian ? "italian" : "english";
        const QString backupError = italian ? "Floppy Danneggiato/Protetto o Assente!"
                                            : "Floppy Damaged/Protected or not present!";
        const QString restoreError = italian ? "Floppy Danneggiato o Assente!" : "Floppy Damaged or not present!";
        const QStringList backupAsk{italian ? "INSERIRE UN FLOPPY NEL DRIVE A" : "INSERT A FLOPPY IN DRIVE A"};
        const QStringList restoreAsk{italian ? "INSERIRE IL FLOPPY ARCHIVIO NEL DRIVE A"
                                             : "INSERT THE ARCHIVE FLOPPY IN DRIVE A"};
        QTest::addRow("%s backup, folder missing", language) << italian << "backup missing folder" << backupError << backupAsk;
        QTest::addRow("%s backup, drive is a file", language) << italian << "backup drive is a file" << backupError << backupAsk;
        QTest::addRow("%s backup, catalogue unreadable midway", language) << italian << "backup damaged catalogue" << backupError << backupAsk;
        QTest::addRow("%s restore, no copy", language) << italian << "restore no copy" << restoreError << restoreAsk;
        QTest::addRow("%s restore, not a table", language) << italian << "restore garbage" << restoreError << restoreAsk;
        QTest::addRow("%s restore, other fields", language) << italian << "restore other fields" << restoreError << restoreAsk;
        QTest::addRow("%s restore, damaged midway", language) << italian << "restore damaged midway" << restoreError << restoreAsk;
    }
}

// The fixed text of the chosen language, never the success message; a failed backup keeps the former
// copy whole and a failed restore leaves the catalogue exactly as it was.
void TstAzzera::failureTexts() {
    QFETCH(bool, italian);
    QFETCH(QString, fault);
    QFETCH(QString, error);
    QFETCH(QStringList, messages);
    Editor e;
    e.catalogue.insertRecords(3000, 100); // enough pages for damage in the middle of a file
    e.show();
    if (italian)
        chooseItalian(e);
    const bool backup = fault.startsWith(QLatin1String("backup"));
    const QString copy = e.catalogue.floppyFile();
    if (fault == QLatin1String("backup missing folder")) {
        pointDriveA(e.catalogue.root() + QStringLiteral("/no such folder"));
    } else if (fault == QLatin1String("backup drive is a file")) {
        pointDriveA(e.catalogue.root() + QStringLiteral("/red.jpg"));
    } else if (fault == QLatin1String("backup damaged catalogue")) {
        e.window.Button7->click(); // a good copy first
        QCOMPARE(e.dialogs.errors, QStringList());
        e.dialogs.messages.clear();
        QFile file(e.catalogue.catalogueFile());
        QVERIFY(file.open(QIODevice::ReadWrite));
        file.seek(file.size() * 3 / 4);
        file.write(QByteArray(65536, '\x5a'));
        // As any writer does, the damage moves the file's change counter, so no reader trusts the
        // pages it read before.
        file.seek(24);
        const QByteArray counter = file.read(4);
        const quint32 next = qFromBigEndian<quint32>(counter.constData()) + 1;
        file.seek(24);
        char bytes[4];
        qToBigEndian<quint32>(next, bytes);
        file.write(bytes, 4);
    } else if (fault == QLatin1String("restore garbage")) {
        QFile file(copy);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(8192, 'x'));
    } else if (fault == QLatin1String("restore other fields")) {
        db::TableDef def;
        def.fields = {{QStringLiteral("Title"), db::FieldType::String, 100},
                      {QStringLiteral("Rate"), db::FieldType::String, 20}};
        db::Table::create(copy, def);
    } else if (fault == QLatin1String("restore damaged midway")) {
        // The copy's first records would overwrite ALIEN; its later pages are garbage.
        db::Table::create(copy, store::floppyDef());
        TempCatalogue::insertRecordsInto(copy, 3000, 1);
        QFile file(copy);
        QVERIFY(file.open(QIODevice::ReadWrite));
        file.seek(file.size() * 3 / 4);
        file.write(QByteArray(65536, '\x5a'));
    }
    const QByteArray copyBefore = support::fileDigest(copy);
    const QByteArray catalogueBefore = support::fileDigest(e.catalogue.catalogueFile());
    (backup ? e.window.Button7 : e.window.Button8)->click();
    QCOMPARE(e.dialogs.errors, QStringList{error});
    QCOMPARE(e.dialogs.messages, messages);
    QCOMPARE(support::fileDigest(copy), copyBefore);
    if (!backup) {
        QCOMPARE(support::fileDigest(e.catalogue.catalogueFile()), catalogueBefore);
        QCOMPARE(e.table().recordCount(), 3004);
    }
}

void TstAzzera::eraseDialogStates_data() {
    QTest::addColumn<bool>("italian");
    QTest::newRow("english") << false;
    QTest::newRow("italian") << true;
}

// Armed on every show ("Sure?" hidden), confirmed after "OK"; "Nooo!" and the close box erase nothing.
void TstAzzera::eraseDialogStates() {
    QFETCH(bool, italian);
    Editor e;
    e.show();
    if (italian)
        chooseItalian(e);
    QStringList seen;
    e.dialogs.onModal = [&](QWidget*) {
        seen << e.erase.Label1->text() << e.erase.Label2->text()
             << (e.erase.Button3->isVisible() ? "shown" : "hidden");
        e.erase.Button1->click();
        e.erase.Button1->click();
        seen << e.erase.Button3->text() << (e.erase.Button3->isVisible() ? "shown" : "hidden");
        e.erase.Button2->click();
        return 0;
    };
    e.window.Button5->click();
    const QStringList expected =
        italian ? QStringList{"PERICOLO!", "Azzero tutto il database?", "hidden", "Sicuro?", "shown"}
                : QStringList{"DANGER!", "Erase the whole database?", "hidden", "Sure?", "shown"};
    QCOMPARE(seen, expected);
    QVERIFY(!e.erase.isVisible());
    QCOMPARE(e.catalogue.count(), 4);
    // Sounds: the editor's radio and "Erase DB", "OK" twice, "Nooo!".
    QCOMPARE(e.sounds.played.size(), (italian ? 1 : 0) + 4);

    e.dialogs.onModal = [&](QWidget*) {
        seen = {e.erase.Button3->isVisible() ? "shown" : "hidden"};
        e.erase.Button1->click();
        return 0; // left open: closed by its close box
    };
    e.window.Button5->click();
    QCOMPARE(seen, QStringList{"hidden"});
    QCOMPARE(e.catalogue.count(), 4);
    QCOMPARE(e.dialogs.errors, QStringList());
}

void TstAzzera::eraseClosesStatisticsCursor() {
    Editor e;
    TSTATISTICS statistics; // its cursor is open from its creation on
    STATISTICS = &statistics;
    QVERIFY(statistics.Table1->active());
    e.show();
    answerErase(e, true);
    e.window.Button5->click();
    STATISTICS = nullptr;
    QCOMPARE(e.dialogs.errors, QStringList());
    QCOMPARE(e.catalogue.count(), 0);
    QVERIFY(!e.erase.isVisible());
    QVERIFY(e.table().active());
    QVERIFY(!statistics.Table1->active());
    statistics.Table1->open(); // what the main menu's statistics button does
    QCOMPARE(statistics.Table1->recordCount(), 0);
}

// A cursor the program does not know of keeps the table: the engine's error, nothing erased, the
// editor's view open again and the dialog still there for "Nooo!".
void TstAzzera::eraseRefusedWhileAnotherCursorIsOpen() {
    Editor e;
    db::Table stranger;
    stranger.setDatabaseName(QStringLiteral("KOVALT"));
    stranger.setTableName(QStringLiteral("Kovalt.DB"));
    stranger.open();
    e.show();
    bool openAfterRefusal = false;
    e.dialogs.onModal = [&](QWidget*) {
        e.erase.Button1->click();
        e.erase.Button3->click();
        openAfterRefusal = e.erase.isVisible();
        e.erase.Button2->click();
        return 0;
    };
    e.window.Button5->click();
    QCOMPARE(e.dialogs.errors.size(), 1);
    QVERIFY(e.dialogs.errors[0].startsWith(QStringLiteral("Table is in use")));
    QVERIFY(openAfterRefusal);
    QCOMPARE(e.catalogue.count(), 4);
    QVERIFY(e.table().active());
    QCOMPARE(e.current(), QStringLiteral("ALIEN"));
}

void TstAzzera::saveAndLoadThroughFoldersChosenInPrompt_data() {
    QTest::addColumn<bool>("italian");
    QTest::newRow("English") << false;
    QTest::newRow("Italian") << true;
}

// "Save DB" to a folder chosen in its prompt, the copy moved to a friend's folder, "Load DB" from
// that folder chosen in its prompt: no command line, and the success box says where the copy went.
void TstAzzera::saveAndLoadThroughFoldersChosenInPrompt() {
    QFETCH(bool, italian);
    Editor e;
    e.show();
    if (italian)
        chooseItalian(e);
    const QString stick = e.catalogue.root() + QStringLiteral("/stick");
    const QString friends = e.catalogue.root() + QStringLiteral("/friend");
    QVERIFY(QDir().mkpath(stick));
    QVERIFY(QDir().mkpath(friends));
    QStringList promptsShowed;
    e.dialogs.onDrivePrompt = [&](QWidget* window) {
        auto* prompt = static_cast<ui::DrivePrompt*>(window);
        prompt->choose->click();
        promptsShowed << prompt->folder->text();
    };
    e.dialogs.folderAnswers << stick << friends;

    e.window.Button7->click();
    QCOMPARE(e.dialogs.errors, QStringList());
    QCOMPARE(e.dialogs.details, QStringList{stick + QStringLiteral("/Kovalt.DB")});
    QVERIFY(QFileInfo::exists(stick + QStringLiteral("/Kovalt.DB")));
    QVERIFY(!QFileInfo::exists(e.catalogue.floppyFile()));

    QVERIFY(QFile::rename(stick + QStringLiteral("/Kovalt.DB"), friends + QStringLiteral("/Kovalt.DB")));
    db::Table other;
    other.setDatabaseName(QStringLiteral("KOVALT"));
    other.setTableName(QStringLiteral("Kovalt.DB"));
    other.open();
    QVERIFY(other.findKey(QStringLiteral("ALIEN")));
    other.deleteRecord();
    other.close();

    e.window.Button8->click();
    QCOMPARE(e.dialogs.errors, QStringList());
    QCOMPARE(e.dialogs.messages.last(), italian ? QStringLiteral("PROCEDURA COMPLETATA CORRETTAMENTE!")
                                                : QStringLiteral("LOAD COMPLETED SUCCESSFULLY!"));
    QCOMPARE(e.catalogue.count(), 4);
    QCOMPARE(promptsShowed, (QStringList{stick, friends}));
    QCOMPARE(EngineConfig::load().driveFolder(u'A'), friends); // kept for the next run
}

void TstAzzera::cancelledPromptTouchesNothing_data() {
    QTest::addColumn<bool>("backup");
    QTest::addColumn<bool>("italian");
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("note");
    const QString english = "Drive A already holds a copy (Kovalt.DB) of 70 films: Save DB replaces it.";
    const QString italian = "Il drive A contiene gi\u00e0 una copia (Kovalt.DB) di 70 film: Salva DB la sostituisce.";
    QTest::newRow("Save DB, Escape") << true << false << "escape" << english;
    QTest::newRow("Save DB, Cancel") << true << false << "cancel" << english;
    QTest::newRow("Salva DB, Escape") << true << true << "escape" << italian;
    QTest::newRow("Load DB, Escape") << false << false << "escape" << "";
    QTest::newRow("Carica DB, Annulla") << false << true << "cancel" << "";
}

// Drive A holds a friend's copy of 70 films: Save DB's prompt says so, and Escape or Cancel leaves the
// copy and the catalogue exactly as they were, with no further box.
void TstAzzera::cancelledPromptTouchesNothing() {
    QFETCH(bool, backup);
    QFETCH(bool, italian);
    QFETCH(QString, how);
    QFETCH(QString, note);
    Editor e;
    e.show();
    if (italian)
        chooseItalian(e);
    const QString copy = e.catalogue.floppyFile();
    db::Table::create(copy, store::floppyDef());
    TempCatalogue::insertRecordsInto(copy, 70, 1);
    const QByteArray copyBefore = support::fileDigest(copy);
    const QByteArray catalogueBefore = support::fileDigest(e.catalogue.catalogueFile());
    QString shownNote;
    e.dialogs.onDrivePrompt = [&](QWidget* window) {
        auto* prompt = static_cast<ui::DrivePrompt*>(window);
        shownNote = prompt->note->isVisible() ? prompt->note->text() : QString();
        if (how == QLatin1String("escape"))
            QTest::keyClick(prompt->focusWidget(), Qt::Key_Escape);
        else
            QTest::mouseClick(prompt->cancel, Qt::LeftButton);
    };
    (backup ? e.window.Button7 : e.window.Button8)->click();
    QCOMPARE(shownNote, note);
    QCOMPARE(e.dialogs.errors, QStringList());
    QCOMPARE(e.dialogs.messages.size(), 1); // the prompt alone: no "completed" box
    QCOMPARE(support::fileDigest(copy), copyBefore);
    QCOMPARE(support::fileDigest(e.catalogue.catalogueFile()), catalogueBefore);
    QCOMPARE(e.catalogue.count(), 4);
}

// The box keeps its words about the floppy; what the system said is in its details.
void TstAzzera::backupFailureCarriesTheSystemsReason() {
    Editor e;
    e.show();
    const QString gone = e.catalogue.root() + QStringLiteral("/unplugged");
    pointDriveA(gone);
    e.window.Button7->click();
    QCOMPARE(e.dialogs.errors, QStringList{QStringLiteral("Floppy Damaged/Protected or not present!")});
    QCOMPARE(e.dialogs.errorDetails,
             QStringList{QStringLiteral("Cannot back up to %1: No such file or directory").arg(gone)});
}

KOVALT_RELOCATED_TEST_MAIN(TstAzzera)
#include "tst_azzera.moc"
