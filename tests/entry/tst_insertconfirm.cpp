// The insert confirmation: the record it builds from the title entry window, the duplicate title and
// the other failed writes, a size that is not a number, and the question in the window's language.
#include <QCheckBox>
#include <QLabel>

#include "EntryFixture.h"
#include "platform/db/Sqlite.h"
#include "platform/widgets/FrameAnimator.h"
#include "platform/widgets/LanguageRadio.h"

namespace {

// The boxes a row fills, by the names the window gives them.
void fill(TINSERTREC& w, const QVariantMap& boxes) {
    // The maps are built from this window's own pointers on each call, so the row's string keys
    // reach the right instance. Keys are case-sensitive and must be spelled as here.
    const QMap<QString, CaseEdit*> edits{{"Edit1", w.Edit1},
                                         {"BOXLENGHT", w.BOXLENGHT},
                                         {"BOXFILESIZE", w.BOXFILESIZE},
                                         {"Edit4", w.Edit4},
                                         {"boxnumcd", w.boxnumcd},
                                         {"boxVideoCodec", w.boxVideoCodec},
                                         {"boxWidth", w.boxWidth},
                                         {"BOXHEIGHT", w.BOXHEIGHT},
                                         {"BOXAUDIOCODEC", w.BOXAUDIOCODEC},
                                         {"BOXAUDIOBIT", w.BOXAUDIOBIT},
                                         {"BOXSAMPLE", w.BOXSAMPLE},
                                         {"Edit2", w.Edit2}};
    const QMap<QString, QComboBox*> combos{
        {"BOXKINDS", w.BOXKINDS}, {"BOXACTORS", w.BOXACTORS}, {"BOXRATE", w.BOXRATE}};
    // A QVariantMap is walked in ascending key order, not in the order a row lists its boxes.
    // Upper case sorts first, so BOXRATE is set before saw whatever the row says. A key that
    // matches no box fails the test and ends the filling there.
    for (auto it = boxes.begin(); it != boxes.end(); ++it) {
        const QString text = it.value().toString();
        if (edits.contains(it.key()))
            edits[it.key()]->setText(text);
        else if (combos.contains(it.key()))
            combos[it.key()]->setEditText(text);
        else if (it.key() == "Memo1")
            w.Memo1->setPlainText(text);
        else if (it.key() == "saw")
            w.saw->setChecked(it.value().toBool());
        else
            QFAIL(qPrintable("no box " + it.key()));
    }
}

// The fields compared as strings. Filesize and Saw are left out because recordWritten compares
// them as a number and a bool. A field missing from the expected map reads as an empty string.
const QStringList stringFields{"Title",  "Kind",        "Lenght", "Actors", "Rate",  "Ncd",
                               "Vcodec", "Videoformat", "Acodec", "Trama",  "Cover", "Id"};

} // namespace

// Most tests here fill the entry window, trigger the insert and then check three things: the
// errors collected by the fixture, the stored records and what is left in the boxes. Where the
// confirmation has to be examined while it is open, the test installs an onModal handler that
// presses the dialog's buttons itself. Each test function call creates its own EntryWindows, and
// the data functions supply rows for the tests that have variants.
class TestInsertConfirm : public QObject {
    Q_OBJECT
private slots:
    void recordWritten_data();
    void recordWritten();
    void duplicateTitleRefusedAndBoxesKept();
    void failedWriteNamesItsCause_data();
    void failedWriteNamesItsCause();
    void sizeThatIsNotANumberLeavesNothingPending();
    void questionInTheEntryWindowsLanguage_data();
    void questionInTheEntryWindowsLanguage();
    void closeWritesNothing();
};

void TestInsertConfirm::recordWritten_data() {
    QTest::addColumn<QVariantMap>("boxes");
    QTest::addColumn<QVariantMap>("expected"); // fields not named are empty

    // The smallest insert: only a title. The empty length is stored as "00:00:00" and the empty
    // size as 0, while the frame size and audio fields stay empty instead of holding a bare "x" or
    // "k".
    QTest::newRow("all empty") << QVariantMap{{"Edit1", "x"}}
                               << QVariantMap{{"Title", "X"},
                                              {"Lenght", "00:00:00"},
                                              {"Filesize", 0.0},
                                              {"Saw", false}};
    // Every box is filled, so the row shows each conversion and join at once. "cd 042x9" has eight
    // characters and is stored as the seven of "CD 042X". Width and height join as "640x272", and
    // codec, bit rate and sample rate as "MP3 128k 48000 HZ". The cover path goes to lower case,
    // while kind, actors, rating and plot keep theirs.
    QTest::newRow("full") << QVariantMap{{"Edit1", "the matrix"},
                                         {"BOXKINDS", "Sci-Fi"},
                                         {"BOXLENGHT", "02:16:17"},
                                         {"BOXFILESIZE", "700"},
                                         {"Edit4", "cd 042x9"},
                                         {"boxnumcd", "2"},
                                         {"boxVideoCodec", "xvid"},
                                         {"boxWidth", "640"},
                                         {"BOXHEIGHT", "272"},
                                         {"BOXAUDIOCODEC", "MP3"},
                                         {"BOXAUDIOBIT", "128"},
                                         {"BOXSAMPLE", "48000 Hz"},
                                         {"saw", true},
                                         {"BOXRATE", "Masterpiece"},
                                         {"BOXACTORS", "Keanu Reeves"},
                                         {"Memo1", "Neo wakes up."},
                                         {"Edit2", "/Covers/Matrix.JPG"}}
                          << QVariantMap{{"Title", "THE MATRIX"},
                                         {"Kind", "Sci-Fi"},
                                         {"Lenght", "02:16:17"},
                                         {"Filesize", 700.0},
                                         {"Id", "CD 042X"},
                                         {"Ncd", "2"},
                                         {"Vcodec", "XVID"},
                                         {"Videoformat", "640x272"},
                                         {"Acodec", "MP3 128k 48000 HZ"},
                                         {"Saw", true},
                                         {"Rate", "Masterpiece"},
                                         {"Actors", "Keanu Reeves"},
                                         {"Trama", "Neo wakes up."},
                                         {"Cover", "/covers/matrix.jpg"}};
    // One dimension is enough for the separator to be written, so 640 with no height gives "640x".
    QTest::newRow("width without height") << QVariantMap{{"Edit1", "w"}, {"boxWidth", "640"}}
                                          << QVariantMap{{"Title", "W"},
                                                         {"Lenght", "00:00:00"},
                                                         {"Filesize", 0.0},
                                                         {"Saw", false},
                                                         {"Videoformat", "640x"}};
    QTest::newRow("HD frame size stored whole")
        << QVariantMap{{"Edit1", "hd"}, {"boxWidth", "1920"}, {"BOXHEIGHT", "1080"}}
        << QVariantMap{{"Title", "HD"},
                       {"Lenght", "00:00:00"},
                       {"Filesize", 0.0},
                       {"Saw", false},
                       {"Videoformat", "1920x1080"}};
    // The blank line, the indentation and the final line break must all come back unchanged.
    QTest::newRow("multi-line plot")
        << QVariantMap{{"Edit1", "p"}, {"Memo1", "First line\nSecond line\n\n  indented fourth\n"}}
        << QVariantMap{{"Title", "P"},
                       {"Lenght", "00:00:00"},
                       {"Filesize", 0.0},
                       {"Saw", false},
                       {"Trama", "First line\nSecond line\n\n  indented fourth\n"}};
    // The map holds one value per key, so the later saw = false replaces the true before it. The
    // ticking and unticking is therefore replayed in recordWritten. Rate is not among the expected
    // fields, so it must be stored empty although "Good" is in the box.
    QTest::newRow("rating kept out while not seen")
        << QVariantMap{{"Edit1", "r"}, {"saw", true}, {"BOXRATE", "Good"}, {"saw", false}}
        << QVariantMap{{"Title", "R"}, {"Lenght", "00:00:00"}, {"Filesize", 0.0}, {"Saw", false}};
    // The codec alone brings in the fixed parts of the text: "Unknown", a space, no bit rate, "k",
    // a space and no sample rate give "Unknown k " with its trailing space.
    QTest::newRow("audio codec with empty rates") << QVariantMap{{"Edit1", "a"}, {"BOXAUDIOCODEC", "Unknown"}}
                                                  << QVariantMap{{"Title", "A"},
                                                                 {"Lenght", "00:00:00"},
                                                                 {"Filesize", 0.0},
                                                                 {"Saw", false},
                                                                 {"Acodec", "Unknown k "}};
}

// Runs one row from filling to the stored record, then checks that the windows are ready for the
// next film.
void TestInsertConfirm::recordWritten() {
    QFETCH(QVariantMap, boxes);
    QFETCH(QVariantMap, expected);
    EntryWindows f;
    fill(*f.entry, boxes);
    // True only for a row that names saw and ends with it unticked. Rows without the key, and the
    // full row with true, go straight to the insert.
    if (boxes.contains("saw") && !boxes.value("saw").toBool()) {
        // The row ticks and unticks "Already Saw": the rating stays in the disabled box.
        f.entry->saw->setChecked(true);
        f.entry->BOXRATE->setEditText(boxes.value("BOXRATE").toString());
        f.entry->saw->setChecked(false);
    }
    f.insert();

    // Checked before the records, so that a refused write is reported with its own message and not
    // just as a wrong record count.
    QVERIFY2(f.dialogs.errors.isEmpty(), qPrintable(f.dialogs.errors.join(" | ")));
    const QList<QVariantMap> records = EntryWindows::records();
    QCOMPARE(records.size(), 1);
    const QVariantMap& record = records.first();
    for (const QString& field : stringFields)
        QCOMPARE(record.value(field).toString(), expected.value(field).toString());
    QCOMPARE(record.value("Filesize").toDouble(), expected.value("Filesize").toDouble());
    // A null value also converts to 0.0, so the comparison above would accept a size that was not
    // written. The same goes for Saw, where null converts to false.
    QVERIFY(!record.value("Filesize").isNull());
    QCOMPARE(record.value("Saw").toBool(), expected.value("Saw").toBool());
    QVERIFY(!record.value("Saw").isNull());
    // Always written: an empty box gives an empty text, not a missing value.
    for (const char* field : {"Id", "Ncd", "Vcodec"})
        QVERIFY2(!record.value(field).isNull(), field);

    // After the write the entry window is reset for the next film and the dialog is closed.
    QVERIFY(f.entry->Edit1->text().isEmpty());
    QVERIFY(f.entry->Memo1->toPlainText().isEmpty());
    QVERIFY(!f.entry->saw->isChecked());
    QVERIFY(!f.confirm->isVisible());
    QVERIFY(!f.confirm->ani->animating());
    QCOMPARE(f.entry->BOXKINDS->currentText(), boxes.value("BOXKINDS").toString()); // kept for the next film
}

// "Dune" and "dune" both become "DUNE" in the title box, so the second insert collides with the
// first. The other boxes get different values, which shows whether the stored record or the typed
// text was altered by the refusal.
void TestInsertConfirm::duplicateTitleRefusedAndBoxesKept() {
    EntryWindows f;
    fill(*f.entry, {{"Edit1", "Dune"}, {"BOXFILESIZE", "700"}, {"BOXLENGHT", "02:17:00"}});
    f.insert();
    QCOMPARE(EntryWindows::records().size(), 1);

    fill(*f.entry, {{"Edit1", "dune"}, {"BOXFILESIZE", "1400"}, {"Memo1", "Second try"}, {"Edit4", "99"}});
    bool openAfterOk = false;
    bool animatingAfterOk = false;
    // The handler presses Ok, reads the dialog's state while it should still be open, and then
    // closes it. The results go into locals because QCOMPARE and QVERIFY expand to a plain return,
    // which a lambda returning int cannot contain.
    f.dialogs.onModal = [&](QWidget*) {
        f.confirm->Button1->click();
        openAfterOk = f.confirm->isVisible();
        animatingAfterOk = f.confirm->ani->animating();
        f.confirm->Button2->click();
        return 0;
    };
    f.entry->Button2->click();

    QCOMPARE(f.dialogs.errors, QStringList{"ERROR! TITLE ALREADY IN DATABASE!"});
    QVERIFY(openAfterOk);
    QVERIFY(animatingAfterOk);
    // Every box keeps what the user typed, so the title can be changed and the insert tried again.
    QCOMPARE(f.entry->Edit1->text(), QString("DUNE"));
    QCOMPARE(f.entry->BOXFILESIZE->text(), QString("1400"));
    QCOMPARE(f.entry->Memo1->toPlainText(), QString("Second try"));
    QCOMPARE(f.entry->Edit4->text(), QString("99"));
    // Browse means the refused record is no longer being inserted, so a later attempt starts
    // afresh.
    QCOMPARE(f.entry->Table1->state(), db::TableState::Browse);
    const QList<QVariantMap> records = EntryWindows::records();
    QCOMPARE(records.size(), 1);
    // The first film's size and empty plot are still there: 1400 and "Second try" did not
    // overwrite them.
    QCOMPARE(records.first().value("Filesize").toDouble(), 700.0);
    QVERIFY(records.first().value("Trama").toString().isEmpty());
}

// The locked rows use "arrival", a title not yet stored, so the lock is the only reason for the
// write to fail. The messages are compared by their start, so text may follow them.
void TestInsertConfirm::failedWriteNamesItsCause_data() {
    QTest::addColumn<QString>("secondTitle");
    QTest::addColumn<bool>("lockedByAnotherProgram");
    QTest::addColumn<bool>("italian");
    QTest::addColumn<QString>("messageStart");
    QTest::newRow("title already stored") << "dune" << false << false << "ERROR! TITLE ALREADY IN DATABASE!";
    // Any other failure keeps its own words: no duplicate to look for; in the window's language.
    QTest::newRow("catalogue locked") << "arrival" << true << false
                                      << "The catalogue is being changed by another program; try again when it has finished.";
    QTest::newRow("catalogue locked, Italiano")
        << "arrival" << true << true << "Un altro programma sta modificando il catalogo; riprova quando avr\u00e0 finito.";
}

// Stores "Dune", makes the second insert fail for the row's reason, then checks the message, the
// kept boxes and that one record remains.
void TestInsertConfirm::failedWriteNamesItsCause() {
    QFETCH(QString, secondTitle);
    QFETCH(bool, lockedByAnotherProgram);
    QFETCH(bool, italian);
    QFETCH(QString, messageStart);
    EntryWindows f;
    if (italian)
        f.entry->Radio1->click();
    fill(*f.entry, {{"Edit1", "Dune"}});
    f.insert();
    QVERIFY(f.dialogs.errors.isEmpty());

    // Another program holds the catalogue's write lock while this one posts.
    db::sql::Connection other;
    if (lockedByAnotherProgram) {
        // BEGIN IMMEDIATE takes SQLite's write lock at once, without changing anything. The
        // connection is declared outside the if so that the lock lasts through the insert below.
        other = db::sql::open(f.catalogue.catalogueFile(), db::sql::OpenMode::ReadWrite);
        db::sql::exec(other.get(), "BEGIN IMMEDIATE", f.catalogue.catalogueFile());
    }
    fill(*f.entry, {{"Edit1", secondTitle}, {"Memo1", "kept"}});
    // Set only around this insert and removed right after it, so other rows and tests run without
    // it.
    qputenv("KOVALT_BUSY_WAIT_MS", "300");
    f.insert();
    qunsetenv("KOVALT_BUSY_WAIT_MS");
    // Closing the connection ends its open transaction and frees the lock before the records are
    // read. In the row without a lock there is nothing to close.
    other.reset();

    QCOMPARE(f.dialogs.errors.size(), 1);
    QVERIFY2(f.dialogs.errors.first().startsWith(messageStart), qPrintable(f.dialogs.errors.first()));
    QCOMPARE(f.entry->Edit1->text(), secondTitle.toUpper());
    QCOMPARE(f.entry->Memo1->toPlainText(), QString("kept"));
    QCOMPARE(f.entry->Table1->state(), db::TableState::Browse);
    QCOMPARE(EntryWindows::records().size(), 1);
}

// The size holds letters, so it cannot be converted to a number. The message quotes the text as
// the box shows it, "7OO MB", not as it was given.
void TestInsertConfirm::sizeThatIsNotANumberLeavesNothingPending() {
    EntryWindows f;
    fill(*f.entry, {{"Edit1", "first"}, {"BOXFILESIZE", "7oo mb"}, {"BOXKINDS", "Drama"}});
    f.insert();
    QCOMPARE(f.dialogs.errors, QStringList{"'7OO MB' is not a valid floating point value."});
    QCOMPARE(f.entry->Table1->state(), db::TableState::Browse);
    QCOMPARE(f.entry->Edit1->text(), QString("FIRST")); // not reset

    // Another film is entered and stored: the refused one never reaches the catalogue with it.
    fill(*f.entry, {{"Edit1", "second"}, {"BOXFILESIZE", "350"}});
    f.insert();
    // Still the one error from the first attempt, so the second insert added none.
    QCOMPARE(f.dialogs.errors.size(), 1);
    QList<QVariantMap> records = EntryWindows::records();
    QCOMPARE(records.size(), 1);
    QCOMPARE(records.first().value("Title").toString(), QString("SECOND"));
    QCOMPARE(records.first().value("Filesize").toDouble(), 350.0);
    // The second fill names no kind. "Drama" was left in its box by the refused insert and goes
    // into this record.
    QCOMPARE(records.first().value("Kind").toString(), QString("Drama"));

    // Closing the window (which closes its table) stores nothing more either.
    f.entry->Table1->close();
    QCOMPARE(EntryWindows::records().size(), 1);
}

void TestInsertConfirm::questionInTheEntryWindowsLanguage_data() {
    QTest::addColumn<bool>("italian");
    QTest::addColumn<QString>("question");
    QTest::newRow("English") << false << "Insert this title in the database?";
    QTest::newRow("Italian") << true << "Inserisco il titolo nel database ?";
}

// The captions are read while the dialog is open, after the language has been chosen in the entry
// window. Both buttons read the same in either language; only the question differs.
void TestInsertConfirm::questionInTheEntryWindowsLanguage() {
    QFETCH(bool, italian);
    QFETCH(QString, question);
    EntryWindows f;
    if (italian)
        f.entry->Radio1->click();
    // A title is needed, since an empty one opens no confirmation.
    f.entry->Edit1->setText("Title");
    QString shown;
    QStringList buttons;
    f.dialogs.onModal = [&](QWidget*) {
        shown = f.confirm->Label1->text();
        buttons = {f.confirm->Button1->text(), f.confirm->Button2->text()};
        f.confirm->Button2->click();
        return 0;
    };
    f.entry->Button2->click();
    QCOMPARE(shown, question);
    QCOMPARE(buttons, (QStringList{"Ok", "Close"}));
}

// Opens the confirmation and leaves it by its Close button: nothing is stored, the animation stops
// and the title stays in its box.
void TestInsertConfirm::closeWritesNothing() {
    EntryWindows f;
    fill(*f.entry, {{"Edit1", "kept"}, {"BOXFILESIZE", "700"}});
    bool animating = false;
    qsizetype closeSounds = 0;
    f.dialogs.onModal = [&](QWidget*) {
        animating = f.confirm->ani->animating();
        // Counting from here leaves out sounds played before the click, so the difference belongs
        // to Close alone.
        const qsizetype before = f.sounds.played.size();
        f.confirm->Button2->click();
        closeSounds = f.sounds.played.size() - before;
        return 0;
    };
    f.entry->Button2->click();
    QCOMPARE(f.dialogs.modals.size(), 1);
    QVERIFY(animating);
    QCOMPARE(closeSounds, qsizetype(1));
    QVERIFY(!f.confirm->ani->animating());
    QVERIFY(!f.confirm->isVisible());
    QVERIFY(EntryWindows::records().isEmpty());
    QCOMPARE(f.entry->Edit1->text(), QString("KEPT"));

    // An empty title opens no confirmation at all.
    f.entry->Edit1->clear();
    f.entry->Button2->click();
    // The count is still 1 from the first opening, so this click opened nothing.
    QCOMPARE(f.dialogs.modals.size(), 1);
}

KOVALT_RELOCATED_TEST_MAIN(TestInsertConfirm)
#include "tst_insertconfirm.moc"
