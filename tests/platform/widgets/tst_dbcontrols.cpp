// Data-aware controls over a real catalogue: the grid model, the grid and the cursor, the navigator,
// and the single-field controls in read-only and editable use.
#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include "platform/db/DataSource.h"
#include "platform/db/Table.h"
#include "platform/ui/ScriptedDialogs.h"
#include "platform/widgets/DBCheckBox.h"
#include "platform/widgets/DBEdit.h"
#include "platform/widgets/DBGrid.h"
#include "platform/widgets/DBMemo.h"
#include "platform/widgets/DBNavigator.h"
#include "platform/widgets/DBText.h"
#include "support/TempCatalogue.h"

namespace {

// Reads the record the cursor is on, so the result changes with each move of the table.
QString titleAt(db::Table& table) {
    return table.value(QStringLiteral("Title")).toString();
}

// Members are built in this order and destroyed in reverse. The scripted dialogs outlive the rest,
// and the source and the table go before the catalogue they work on. Tests declare their controls
// after the fixture, so those are gone before the source they are bound to.
struct Fixture {
    explicit Fixture(int films) {
        // The number is padded to three digits so that text order equals the order of creation.
        // Even films are unseen comedies and odd ones seen dramas: film 3 is "FILM 003", Drama,
        // seen. The counts and values expected in the tests below rest on this pattern.
        for (int i = 0; i < films; ++i)
            catalogue.addFilm({.title = QStringLiteral("FILM %1").arg(i, 3, 10, QLatin1Char('0')),
                               .kind = i % 2 ? QStringLiteral("Drama") : QStringLiteral("Comedy"),
                               .saw = i % 2 == 1,
                               .trama = QStringLiteral("line one %1\r\nline two").arg(i)});
        table.setDatabaseName(QStringLiteral("KOVALT"));
        table.setTableName(QStringLiteral("Kovalt.DB"));
        // The table is left closed, so that tests can bind controls first and then check what
        // opening it alone does to them.
        source.setDataSet(&table);
    }
    ui::ScriptedDialogs dialogs;
    TempCatalogue catalogue;
    db::Table table;
    db::DataSource source;
};

} // namespace

class TestDBControls : public QObject {
    Q_OBJECT
private slots:
    void gridModelHoldsUnderCursorMoves_data();
    void gridModelHoldsUnderCursorMoves();
    void choosingRowMovesCursor();
    void navigatorMovesBeforeItSignals();
    void navigatorShowsOnlyAskedButtonsWithHints();
    void fieldControlsFollowRecord();
    void fieldControlsOnEmptyView();
    void editableControlsWriteBackOnPost();
    void readOnlyCheckBoxIgnoresClicks();
    void editableGridWritesCellThroughEngine();
    void typingInGridFindsNearestTitle_data();
    void typingInGridFindsNearestTitle();
};

void TestDBControls::gridModelHoldsUnderCursorMoves_data() {
    QTest::addColumn<int>("films");
    QTest::newRow("empty table") << 0;
    QTest::newRow("one record") << 1;
    QTest::newRow("many records") << 40;
}

void TestDBControls::gridModelHoldsUnderCursorMoves() {
    QFETCH(int, films);
    Fixture f(films);
    DBGrid grid;
    grid.addColumn(QStringLiteral("Title"), QStringLiteral("Title"), 200);
    grid.addColumn(QStringLiteral("Saw"), QStringLiteral("Seen"), 60);
    grid.setDataSource(&f.source);
    // Watches the model's signals from here on and reports inconsistent row changes or resets as
    // test failures. It is attached before the table opens, so opening, filtering and closing are
    // all checked.
    QAbstractItemModelTester tester(grid.model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    grid.resize(300, 150);
    grid.show();

    QCOMPARE(grid.model()->rowCount(), 0); // closed: nothing to show
    f.table.open();
    QCOMPARE(grid.model()->rowCount(), films);
    // An invalid index counts as -1, which is also what recNo must return when the view has no
    // records. The same check therefore serves the empty table.
    auto rowFollowsCursor = [&] {
        QCOMPARE(grid.currentIndex().isValid() ? grid.currentIndex().row() : -1, f.table.recNo());
    };
    rowFollowsCursor();
    f.table.last();
    rowFollowsCursor();
    if (films > 0) {
        QCOMPARE(grid.model()->index(films - 1, 0).data().toString(), titleAt(f.table));
        QCOMPARE(grid.model()->index(0, 0).data().toString(), QStringLiteral("FILM 000"));
        // Film 0 is unseen; the grid gives a boolean field as text.
        QCOMPARE(grid.model()->index(0, 1).data().toString(), QStringLiteral("False"));
    }
    f.table.prior();
    rowFollowsCursor();
    // A filter narrows the view: the model shrinks and the row still follows the cursor.
    f.table.setOnFilterRecord(
        [](db::Table& t) { return t.value(QStringLiteral("Kind")) == QStringLiteral("Drama"); });
    f.table.setFiltered(true);
    // Only odd films are dramas, so integer division gives the count: 40 films leave 20, and a
    // single film leaves none. In that last case the filter empties the view and both sides of
    // rowFollowsCursor must become -1.
    QCOMPARE(grid.model()->rowCount(), films / 2);
    rowFollowsCursor();
    f.table.setFiltered(false);
    QCOMPARE(grid.model()->rowCount(), films);
    f.table.close();
    QCOMPARE(grid.model()->rowCount(), 0);
    // Closing drops the rows but must keep the column layout set at the start.
    QCOMPARE(grid.columnWidth(0), 200);
}

void TestDBControls::choosingRowMovesCursor() {
    Fixture f(30);
    DBGrid grid;
    grid.addColumn(QStringLiteral("Title"), QStringLiteral("Title"), 200);
    grid.setDataSource(&f.source);
    DBText kind;
    kind.setDataSource(&f.source);
    kind.setDataField(QStringLiteral("Kind"));
    grid.resize(260, 200);
    grid.show();
    f.table.open();
    // The rows need their final layout before visualRect can give a point to click.
    QVERIFY(QTest::qWaitForWindowExposed(&grid));

    // Rows and recNo both count from 0, so row 3 is "FILM 003", an odd film and therefore a drama.
    const QModelIndex third = grid.model()->index(3, 0);
    // Item views take mouse events on their viewport, and visualRect uses viewport coordinates, so
    // the click is sent there and not to the grid itself.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(third).center());
    QCOMPARE(f.table.recNo(), 3);
    QCOMPARE(titleAt(f.table), QStringLiteral("FILM 003"));
    QCOMPARE(kind.text(), QStringLiteral("Drama"));
    // Keyboard moves go through the cursor as well.
    QTest::keyClick(grid.viewport(), Qt::Key_Down);
    QCOMPARE(f.table.recNo(), 4);
    QCOMPARE(kind.text(), QStringLiteral("Comedy"));
    // A move far away scrolls the grid to the current row.
    f.table.last();
    // Without scrolling, row 29 would lie below the visible area and its rectangle would miss the
    // viewport.
    QVERIFY(grid.viewport()->rect().intersects(grid.visualRect(grid.model()->index(29, 0))));
}

void TestDBControls::navigatorMovesBeforeItSignals() {
    Fixture f(3);
    DBNavigator navigator;
    navigator.setVisibleButtons({DBNavigator::Button::First, DBNavigator::Button::Prior,
                                 DBNavigator::Button::Next, DBNavigator::Button::Last});
    navigator.setDataSource(&f.source);
    f.table.open();
    QList<int> positionsSeen;
    // Reads the position inside the signal handler. If the navigator signalled first and moved
    // afterwards, the old position would be recorded.
    connect(&navigator, &DBNavigator::clicked, this, [&] { positionsSeen << f.table.recNo(); });

    using B = DBNavigator::Button;
    // From record 0 of 3: Last goes to 2, Next stays at 2, Prior goes to 1, First to 0, and the
    // second Prior stays at 0.
    for (B button : {B::Last, B::Next, B::Prior, B::First, B::Prior})
        navigator.button(button)->click();
    // Next on the last record and prior on the first move nothing but are still reported.
    QCOMPARE(positionsSeen, (QList<int>{2, 2, 1, 0, 0}));
}

void TestDBControls::navigatorShowsOnlyAskedButtonsWithHints() {
    Fixture f(2);
    DBNavigator navigator;
    navigator.resize(136, 18);
    navigator.setVisibleButtons({DBNavigator::Button::First, DBNavigator::Button::Prior,
                                 DBNavigator::Button::Next, DBNavigator::Button::Last});
    navigator.setShowHints(true);
    navigator.setDataSource(&f.source);
    navigator.show();
    QVERIFY(navigator.button(DBNavigator::Button::Next)->isVisible());
    // A child of a hidden widget is never visible, so this check only means something because the
    // navigator is shown and Next was found visible just before.
    QVERIFY(!navigator.button(DBNavigator::Button::Insert)->isVisible());
    QCOMPARE(navigator.button(DBNavigator::Button::Last)->toolTip(), QStringLiteral("Last record"));
    // QRect::right is left + width - 1, so 135 means that the last visible button ends exactly at
    // the edge of a navigator 136 wide.
    QCOMPARE(navigator.button(DBNavigator::Button::Last)->geometry().right(), 135);
    // Closed data set: nothing to move.
    QVERIFY(!navigator.button(DBNavigator::Button::Next)->isEnabled());
    f.table.open();
    QVERIFY(navigator.button(DBNavigator::Button::Next)->isEnabled());
}

void TestDBControls::fieldControlsFollowRecord() {
    Fixture f(2);
    DBText kind;
    kind.setDataSource(&f.source);
    kind.setDataField(QStringLiteral("Kind"));
    DBMemo plot;
    plot.setReadOnly(true);
    plot.setDataSource(&f.source);
    plot.setDataField(QStringLiteral("Trama"));
    DBCheckBox saw(QStringLiteral("Already Saw"));
    saw.setReadOnly(true);
    saw.setDataSource(&f.source);
    saw.setDataField(QStringLiteral("Saw"));

    f.table.open();
    QCOMPARE(kind.text(), QStringLiteral("Comedy"));
    // The memo is stored with CR LF line ends, while toPlainText returns a plain line feed for
    // each.
    QCOMPARE(plot.toPlainText(), QStringLiteral("line one 0\nline two"));
    QVERIFY(!saw.isChecked());
    f.table.next();
    QCOMPARE(kind.text(), QStringLiteral("Drama"));
    QCOMPARE(plot.toPlainText(), QStringLiteral("line one 1\nline two"));
    QVERIFY(saw.isChecked());
    // The cursor is on film 1, with text and a tick showing, so the checks below prove that
    // closing clears the controls and does not just leave their initial state.
    f.table.close();
    QCOMPARE(kind.text(), QString());
    QVERIFY(!saw.isChecked());
}

void TestDBControls::fieldControlsOnEmptyView() {
    Fixture f(4);
    DBText kind;
    kind.setDataSource(&f.source);
    kind.setDataField(QStringLiteral("Kind"));
    DBCheckBox saw(QStringLiteral("Already Saw"));
    saw.setDataSource(&f.source);
    saw.setDataField(QStringLiteral("Saw"));
    f.table.open();
    // Moving to film 1 first ticks the box; without it, the unticked box expected after filtering
    // could be a leftover from film 0.
    f.table.next(); // a record that was seen
    QVERIFY(saw.isChecked());
    // Rejects every record, so the table stays open with no current record, a different case from
    // a closed table.
    f.table.setOnFilterRecord([](db::Table&) { return false; });
    f.table.setFiltered(true);
    QCOMPARE(kind.text(), QString());
    QVERIFY(!saw.isChecked());
}

void TestDBControls::editableControlsWriteBackOnPost() {
    Fixture f(2);
    DBEdit kind;
    kind.setCharCase(DBEdit::CharCase::Upper);
    kind.setDataSource(&f.source);
    kind.setDataField(QStringLiteral("Kind"));
    DBCheckBox saw(QStringLiteral("Already Saw"));
    saw.setDataSource(&f.source);
    saw.setDataField(QStringLiteral("Saw"));
    f.table.open();
    QCOMPARE(kind.text(), QStringLiteral("COMEDY")); // shown in upper case, stored as it was
    QCOMPARE(kind.maxLength(), 100);

    kind.setFocus();
    // With everything selected, the first key replaces "COMEDY" instead of adding to it. Typing
    // alone must also put the table into Edit; the test never asks for that itself.
    kind.selectAll();
    QTest::keyClicks(&kind, QStringLiteral("thriller"));
    QCOMPARE(kind.text(), QStringLiteral("THRILLER"));
    QCOMPARE(f.table.state(), db::TableState::Edit);
    // Undo and redo step through the converted typing, as in any box.
    QTest::keyClick(&kind, Qt::Key_Z, Qt::ControlModifier);
    // One undo takes back all eight letters and the replaced selection together, not letter by
    // letter.
    QCOMPARE(kind.text(), QStringLiteral("COMEDY"));
    QTest::keyClick(&kind, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(kind.text(), QStringLiteral("THRILLER"));
    // The table is already in Edit from the typing, so both changes wait in the same record and
    // the single post writes them together.
    saw.click();
    QVERIFY(saw.isChecked());
    f.table.post();

    // A second table reads back what was stored, so the result cannot come from values still held
    // by the first one. It opens on the first record, the one edited.
    db::Table check;
    check.setDatabaseName(QStringLiteral("KOVALT"));
    check.setTableName(QStringLiteral("Kovalt.DB"));
    check.open();
    QCOMPARE(check.value(QStringLiteral("Kind")).toString(), QStringLiteral("THRILLER"));
    QCOMPARE(check.value(QStringLiteral("Saw")).toBool(), true);
    // The untouched record keeps its stored case.
    check.next();
    QCOMPARE(check.value(QStringLiteral("Kind")).toString(), QStringLiteral("Drama"));
}

void TestDBControls::readOnlyCheckBoxIgnoresClicks() {
    Fixture f(1);
    DBCheckBox saw(QStringLiteral("Already Saw"));
    saw.setReadOnly(true);
    saw.setDataSource(&f.source);
    saw.setDataField(QStringLiteral("Saw"));
    f.table.open();
    // The only film is unseen, so a click that got through would show both as a tick and as a
    // table in Edit. Both are checked.
    saw.click();
    QVERIFY(!saw.isChecked());
    QCOMPARE(f.table.state(), db::TableState::Browse);
}

void TestDBControls::editableGridWritesCellThroughEngine() {
    Fixture f(3);
    DBGrid grid;
    grid.addColumn(QStringLiteral("Title"), QStringLiteral("Title"), 200);
    grid.setDataSource(&f.source);
    f.table.open();
    // This index is used again after the edit, so it relies on setData not resetting the model or
    // moving rows before the post.
    const QModelIndex second = grid.model()->index(1, 0);
    QVERIFY(!(grid.model()->flags(second) & Qt::ItemIsEditable)); // read-only by default
    // A direct setData call does not look at the flags, so the model has to refuse the write
    // itself as well.
    QVERIFY(!grid.model()->setData(second, QStringLiteral("X")));

    grid.setReadOnly(false);
    QVERIFY(grid.model()->flags(second) & Qt::ItemIsEditable);
    QVERIFY(grid.model()->setData(second, QStringLiteral("RENAMED")));
    // The cursor went to the edited row, which shows its pending value until it is posted.
    QCOMPARE(f.table.recNo(), 1);
    QCOMPARE(f.table.state(), db::TableState::Edit);
    QCOMPARE(second.data().toString(), QStringLiteral("RENAMED"));
    f.table.post();
    db::Table check;
    check.setDatabaseName(QStringLiteral("KOVALT"));
    check.setTableName(QStringLiteral("Kovalt.DB"));
    check.open();
    // Looked up by key and not by row, because the new title sorts after "FILM 002" and the record
    // may no longer be second. Finding the new title and missing the old one shows that the record
    // was renamed, not copied.
    QVERIFY(check.findKey(QStringLiteral("RENAMED")));
    QVERIFY(!check.findKey(QStringLiteral("FILM 001")));
}

void TestDBControls::typingInGridFindsNearestTitle_data() {
    QTest::addColumn<QString>("index");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("title");
    QTest::newRow("first letter") << "tit"
                                  << "C"
                                  << "CASABLANCA";
    QTest::newRow("letters typed together are one key") << "tit"
                                                        << "DU"
                                                        << "DUNE";
    // Joined and converted, the key is "CA". Taken as a search of its own, the second letter would
    // lead back to ALIEN.
    QTest::newRow("in the index's letter case") << "tit"
                                                << "ca"
                                                << "CASABLANCA";
    // "BZ" sorts after BLADE RUNNER and before CASABLANCA. A separate search for "Z" would run
    // past the end to DUNE, so this row also proves that the letters are joined.
    QTest::newRow("between two titles, the next one") << "tit"
                                                      << "BZ"
                                                      << "CASABLANCA";
    // No title is at or after "ZZ", so the cursor settles on the last record instead of staying
    // where it was.
    QTest::newRow("past the end, the last one") << "tit"
                                                << "ZZ"
                                                << "DUNE";
    QTest::newRow("primary key order") << ""
                                       << "B"
                                       << "BLADE RUNNER";
    // The grid shows titles but the view runs in kind order: typing moves nothing.
    QTest::newRow("other index: off") << "gen"
                                      << "C"
                                      << "ALIEN";
}

void TestDBControls::typingInGridFindsNearestTitle() {
    QFETCH(QString, index);
    QFETCH(QString, typed);
    QFETCH(QString, title);
    // Starts with no generated films, so the four titles below are the whole table and the nearest
    // match can be worked out by hand.
    Fixture f(0);
    for (const char* film : {"ALIEN", "BLADE RUNNER", "CASABLANCA", "DUNE"})
        f.catalogue.addFilm({.title = QString::fromLatin1(film), .kind = QStringLiteral("Drama")});
    f.table.setIndexName(index);
    f.table.open();
    // Gives each row the same start, ALIEN, which is also the title expected when typing must move
    // nothing.
    f.table.first();
    DBGrid grid;
    grid.addColumn(QStringLiteral("Title"), QStringLiteral("Title"), 200);
    grid.setDataSource(&f.source);
    grid.resize(300, 150);
    grid.show();
    grid.setFocus();
    // The keys are sent without a pause, which is what lets several letters count as one search
    // key.
    QTest::keyClicks(&grid, typed);
    QCOMPARE(titleAt(f.table), title);
    QCOMPARE(grid.currentIndex().row(), f.table.recNo());
    // A search that finds no exact title, or that is switched off by the index, must stay silent:
    // no error may reach the dialogs.
    QCOMPARE(f.dialogs.errors, QStringList());
}

QTEST_MAIN(TestDBControls)
#include "tst_dbcontrols.moc"
