// The record editor from the keyboard: Tab leaves the plot box and the three list boxes, a new record
// in the grid is a blank row before the current one, Escape drops a pending edit or new record in the
// grid and in the field boxes, Enter in the grid posts; an edit refused while another program writes
// the catalogue is kept.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "maintenance/EditorFixture.h"
#include "platform/widgets/DBEdit.h"
#include "platform/widgets/DBGrid.h"
#include "platform/widgets/DBNavigator.h"
#include "platform/widgets/LanguageRadio.h"
#include "support/OtherProgramWriting.h"

using namespace Qt::StringLiterals;

namespace {

QString gridRow(Editor& e, int row) {
    QAbstractItemModel* model = e.window.DBGrid1->model();
    return model->data(model->index(row, 0)).toString();
}

QStringList gridRows(Editor& e) {
    QStringList rows;
    for (int row = 0; row < e.window.DBGrid1->model()->rowCount(); ++row)
        rows << gridRow(e, row);
    return rows;
}

void showActive(Editor& e) {
    e.show();
    QApplication::setActiveWindow(&e.window);
    QVERIFY(QTest::qWaitForWindowActive(&e.window));
}

// Moves to `title` and starts a new record there, with the grid's Insert key or the navigator's "+".
void insertBefore(Editor& e, const QString& title, bool withKey) {
    QVERIFY(e.table().findKey(title));
    if (withKey)
        QTest::keyClick(e.window.DBGrid1, Qt::Key_Insert);
    else
        e.window.DBNavigator1->click(DBNavigator::Button::Insert);
    QCOMPARE(e.table().state(), db::TableState::Insert);
}

// Opens the cell editor on the grid's current cell with F2, as a user does, and returns it.
QWidget* openCellEditor(DBGrid* grid) {
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_F2);
    QWidget* editor = grid->indexWidget(grid->currentIndex());
    return editor ? editor : QApplication::focusWidget();
}

// Ends the typing in the cell editor as a user may: Enter, a click on another row, the navigator's
// Post button.
void finishTyping(Editor& e, QWidget* editor, const QString& how, int otherRow) {
    DBGrid* grid = e.window.DBGrid1;
    if (how == QLatin1String("enter")) {
        QTest::keyClick(editor, Qt::Key_Return);
    } else if (how == QLatin1String("click")) {
        const QRect cell = grid->visualRect(grid->model()->index(otherRow, 0));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    } else {
        QToolButton* post = e.window.DBNavigator1->button(DBNavigator::Button::Post);
        QTest::mouseClick(post, Qt::LeftButton);
    }
    QApplication::processEvents(); // the editor's own closing is queued after the key
}

} // namespace

class TstEditorKeys : public QObject {
    Q_OBJECT
private slots:
    void tabLeavesMultiLineBoxes_data();
    void tabLeavesMultiLineBoxes();
    void newRecordRowComesBeforeCurrent_data();
    void newRecordRowComesBeforeCurrent();
    void newRecordTypedInGridThenEnterPosts();
    void escapeInGridCancels_data();
    void escapeInGridCancels();
    void escapeInFieldBoxCancelsEdit();
    void enterOnUnchangedNewRowDropsIt();
    void titleTypedInCellEditorIsStored_data();
    void titleTypedInCellEditorIsStored();
    void untitledNewRowIsRefused_data();
    void untitledNewRowIsRefused();
    void editHeldByAnotherProgramIsKept_data();
    void editHeldByAnotherProgramIsKept();
};

void TstEditorKeys::tabLeavesMultiLineBoxes_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<bool>("backwards");
    for (const char* box : {"memo4", "Memo1", "Memo2", "Memo3"}) {
        QTest::addRow("%s Tab", box) << box << false;
        QTest::addRow("%s Shift+Tab", box) << box << true;
    }
}

void TstEditorKeys::tabLeavesMultiLineBoxes() {
    QFETCH(QString, box);
    QFETCH(bool, backwards);
    Editor e;
    showActive(e);
    auto* text = e.window.findChild<QPlainTextEdit*>(box);
    QVERIFY(text);
    const QString before = text->toPlainText();
    text->setFocus();
    QVERIFY(text->hasFocus());
    QTest::keyClick(text, backwards ? Qt::Key_Backtab : Qt::Key_Tab,
                    backwards ? Qt::ShiftModifier : Qt::NoModifier);
    QCOMPARE(text->toPlainText(), before); // no tab character typed
    QVERIFY(!text->hasFocus());
    QVERIFY(QApplication::focusWidget() && e.window.isAncestorOf(QApplication::focusWidget()));
}

void TstEditorKeys::newRecordRowComesBeforeCurrent_data() {
    QTest::addColumn<QString>("current");
    QTest::addColumn<bool>("withKey");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<int>("newRow");
    QTest::newRow("Insert key, middle") << "MATRIX" << true
                                        << QStringList{"ALIEN", "BLADE RUNNER", "", "MATRIX", "ZORRO"} << 2;
    QTest::newRow("+ button, first") << "ALIEN" << false
                                     << QStringList{"", "ALIEN", "BLADE RUNNER", "MATRIX", "ZORRO"} << 0;
    QTest::newRow("Insert key, last") << "ZORRO" << true
                                      << QStringList{"ALIEN", "BLADE RUNNER", "MATRIX", "", "ZORRO"} << 3;
}

void TstEditorKeys::newRecordRowComesBeforeCurrent() {
    QFETCH(QString, current);
    QFETCH(bool, withKey);
    QFETCH(QStringList, rows);
    QFETCH(int, newRow);
    Editor e;
    e.show();
    insertBefore(e, current, withKey);
    QCOMPARE(gridRows(e), rows);
    QCOMPARE(e.window.DBGrid1->currentIndex().row(), newRow);
    QCOMPARE(e.dialogs.errors, QStringList());
}

void TstEditorKeys::newRecordTypedInGridThenEnterPosts() {
    Editor e;
    showActive(e);
    insertBefore(e, QStringLiteral("MATRIX"), true);
    DBGrid* grid = e.window.DBGrid1;
    QVERIFY(grid->model()->setData(grid->model()->index(2, 0), QStringLiteral("LEON"), Qt::EditRole));
    QCOMPARE(gridRows(e), (QStringList{"ALIEN", "BLADE RUNNER", "LEON", "MATRIX", "ZORRO"}));
    QTest::keyClick(grid, Qt::Key_Return);
    QCOMPARE(e.dialogs.errors, QStringList());
    QCOMPARE(e.table().state(), db::TableState::Browse);
    QCOMPARE(e.catalogue.count(), 5);
    QCOMPARE(e.stored(QStringLiteral("LEON"), QStringLiteral("Title")).toString(), QStringLiteral("LEON"));
    QCOMPARE(gridRows(e), (QStringList{"ALIEN", "BLADE RUNNER", "LEON", "MATRIX", "ZORRO"}));
}

void TstEditorKeys::escapeInGridCancels_data() {
    QTest::addColumn<bool>("inserting");
    QTest::addColumn<bool>("inCellEditor");
    QTest::newRow("new record, grid") << true << false;
    QTest::newRow("new record, cell editor") << true << true;
    QTest::newRow("changed title, grid") << false << false;
    QTest::newRow("changed title, cell editor") << false << true;
}

void TstEditorKeys::escapeInGridCancels() {
    QFETCH(bool, inserting);
    QFETCH(bool, inCellEditor);
    Editor e;
    showActive(e);
    DBGrid* grid = e.window.DBGrid1;
    if (inserting)
        insertBefore(e, QStringLiteral("MATRIX"), true);
    else
        QVERIFY(e.table().findKey(QStringLiteral("MATRIX")));
    const int row = 2;
    QVERIFY(grid->model()->setData(grid->model()->index(row, 0), QStringLiteral("LEON"), Qt::EditRole));
    QCOMPARE(gridRow(e, row), QStringLiteral("LEON"));
    grid->setFocus();
    if (inCellEditor) {
        grid->edit(grid->model()->index(row, 0));
        QWidget* editor = grid->indexWidget(grid->model()->index(row, 0));
        if (!editor)
            editor = QApplication::focusWidget();
        QVERIFY(editor && editor != grid);
        QTest::keyClick(editor, Qt::Key_Escape);
    } else {
        QTest::keyClick(grid, Qt::Key_Escape);
    }
    QCOMPARE(e.table().state(), db::TableState::Browse);
    QCOMPARE(gridRows(e), (QStringList{"ALIEN", "BLADE RUNNER", "MATRIX", "ZORRO"}));
    QCOMPARE(e.current(), QStringLiteral("MATRIX"));
    QCOMPARE(e.catalogue.count(), 4);
    QVERIFY(e.stored(QStringLiteral("LEON"), QStringLiteral("Title")).toString() == QStringLiteral("<missing>"));
    QCOMPARE(e.dialogs.errors, QStringList());
}

void TstEditorKeys::escapeInFieldBoxCancelsEdit() {
    Editor e;
    showActive(e);
    QVERIFY(e.table().findKey(QStringLiteral("ALIEN")));
    DBEdit* kind = e.window.DBEdit11;
    kind->setFocus();
    kind->selectAll();
    QTest::keyClicks(kind, QStringLiteral("comedy"));
    QCOMPARE(kind->text(), QStringLiteral("COMEDY"));
    QCOMPARE(e.table().state(), db::TableState::Edit);
    QTest::keyClick(kind, Qt::Key_Escape);
    QCOMPARE(e.table().state(), db::TableState::Browse);
    QCOMPARE(kind->text(), QStringLiteral("HORROR"));
    // Leaving the box writes nothing: the change is gone.
    e.window.DBNavigator1->click(DBNavigator::Button::Next);
    QCOMPARE(e.stored(QStringLiteral("ALIEN"), QStringLiteral("Kind")).toString(), QStringLiteral("Horror"));
    QCOMPARE(e.dialogs.errors, QStringList());
}

// Enter on a new row nobody typed into stores no blank record.
void TstEditorKeys::enterOnUnchangedNewRowDropsIt() {
    Editor e;
    showActive(e);
    insertBefore(e, QStringLiteral("BLADE RUNNER"), false);
    QTest::keyClick(e.window.DBGrid1, Qt::Key_Return);
    QCOMPARE(e.table().state(), db::TableState::Browse);
    QCOMPARE(e.catalogue.count(), 4);
    QCOMPARE(gridRows(e), (QStringList{"ALIEN", "BLADE RUNNER", "MATRIX", "ZORRO"}));
}

void TstEditorKeys::titleTypedInCellEditorIsStored_data() {
    QTest::addColumn<bool>("inserting");
    QTest::addColumn<QString>("how");
    for (const char* how : {"enter", "click", "post"}) {
        QTest::addRow("new row, %s", how) << true << how;
        QTest::addRow("existing title, %s", how) << false << how;
    }
}

// The text typed into the cell editor reaches the record however the typing ends; nothing else moves.
void TstEditorKeys::titleTypedInCellEditorIsStored() {
    QFETCH(bool, inserting);
    QFETCH(QString, how);
    Editor e;
    showActive(e);
    DBGrid* grid = e.window.DBGrid1;
    if (inserting)
        insertBefore(e, QStringLiteral("MATRIX"), true);
    else
        QVERIFY(e.table().findKey(QStringLiteral("MATRIX")));
    QCOMPARE(grid->currentIndex().row(), 2);
    QWidget* editor = openCellEditor(grid);
    QVERIFY(editor && editor != grid);
    if (!inserting)
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, QStringLiteral("Leon"));
    finishTyping(e, editor, how, 0);
    QCOMPARE(e.dialogs.errors, QStringList());
    QCOMPARE(e.table().state(), db::TableState::Browse);
    QCOMPARE(e.catalogue.count(), inserting ? 5 : 4);
    // The grid keeps the letter case typed.
    QCOMPARE(e.stored(QStringLiteral("LEON"), QStringLiteral("Title")).toString(), QStringLiteral("Leon"));
    const QStringList rows = inserting ? QStringList{"ALIEN", "BLADE RUNNER", "Leon", "MATRIX", "ZORRO"}
                                       : QStringList{"ALIEN", "BLADE RUNNER", "Leon", "ZORRO"};
    QCOMPARE(gridRows(e), rows);
    QCOMPARE(e.current(), how == QLatin1String("click") ? QStringLiteral("ALIEN") : QStringLiteral("Leon"));
}

void TstEditorKeys::untitledNewRowIsRefused_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("Enter") << "enter";
    QTest::newRow("Post") << "post";
}

// A new row whose title is left blank, but with a kind typed in its box, is never stored: the error
// says why and the record stays pending, so the title can still be typed.
void TstEditorKeys::untitledNewRowIsRefused() {
    QFETCH(QString, how);
    Editor e;
    showActive(e);
    insertBefore(e, QStringLiteral("MATRIX"), true);
    DBEdit* kind = e.window.DBEdit11;
    kind->setFocus();
    QTest::keyClicks(kind, QStringLiteral("drama"));
    QWidget* editor = openCellEditor(e.window.DBGrid1);
    QVERIFY(editor);
    QTest::keyClicks(editor, QStringLiteral("   "));
    finishTyping(e, editor, how, 0);
    QCOMPARE(e.dialogs.errors.size(), 1);
    QVERIFY2(e.dialogs.errors[0].contains(QStringLiteral("TITLE IS EMPTY")), qPrintable(e.dialogs.errors[0]));
    QCOMPARE(e.catalogue.count(), 4);
    QCOMPARE(e.table().state(), db::TableState::Insert);
    // The pending record kept what was typed: a title now makes it whole.
    editor = openCellEditor(e.window.DBGrid1);
    QVERIFY(editor);
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, QStringLiteral("Heat"));
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    QCOMPARE(e.catalogue.count(), 5);
    QCOMPARE(e.stored(QStringLiteral("HEAT"), QStringLiteral("Kind")).toString(), QStringLiteral("DRAMA"));
}

void TstEditorKeys::editHeldByAnotherProgramIsKept_data() {
    QTest::addColumn<bool>("italian");
    QTest::newRow("English") << false;
    QTest::newRow("Italiano") << true;
}

// A title typed while another program holds the catalogue past the wait (made short here): Post
// says so plainly in the window's language and the edit stays, so Post once the other program is
// done stores what was typed.
void TstEditorKeys::editHeldByAnotherProgramIsKept() {
    QFETCH(bool, italian);
    Editor e;
    showActive(e);
    if (italian)
        QTest::mouseClick(e.window.Radio2, Qt::LeftButton);
    QVERIFY(e.table().findKey(QStringLiteral("MATRIX")));
    QWidget* editor = openCellEditor(e.window.DBGrid1);
    QVERIFY(editor);
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, QStringLiteral("Leon"));

    support::OtherProgramWriting other(e.catalogue.catalogueFile());
    qputenv("KOVALT_BUSY_WAIT_MS", "300");
    finishTyping(e, editor, QStringLiteral("post"), 0);
    qunsetenv("KOVALT_BUSY_WAIT_MS");
    const QString message = italian ? u"Un altro programma sta modificando il catalogo; riprova quando avr\u00e0 finito."_s
                                    : u"The catalogue is being changed by another program; try again when it has finished."_s;
    QCOMPARE(e.dialogs.errors, QStringList{message});
    QVERIFY2(e.dialogs.errorDetails.value(0).contains(e.catalogue.catalogueFile()), qPrintable(e.dialogs.errorDetails.value(0)));
    QCOMPARE(e.table().state(), db::TableState::Edit);

    other.finish();
    e.dialogs.errors.clear();
    QTest::mouseClick(e.window.DBNavigator1->button(DBNavigator::Button::Post), Qt::LeftButton);
    QCOMPARE(e.dialogs.errors, QStringList());
    QCOMPARE(e.table().state(), db::TableState::Browse);
    QCOMPARE(e.stored(QStringLiteral("LEON"), QStringLiteral("Title")).toString(), QStringLiteral("Leon"));
    QCOMPARE(e.stored(QStringLiteral("MATRIX"), QStringLiteral("Title")).toString(), QStringLiteral("<missing>"));
}

KOVALT_RELOCATED_TEST_MAIN(TstEditorKeys)
#include "tst_editorkeys.moc"
