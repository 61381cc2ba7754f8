// The record editor from the keyboard: Tab leaves the plot box and the three list boxes, a new record
// in the grid is a blank row before the current one, Escape drops a pending edit or new record in the
// grid and in the field boxes, Enter in the grid posts.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

#include "maintenance/EditorFixture.h"
#include "platform/widgets/DBEdit.h"
#include "platform/widgets/DBGrid.h"
#include "platform/widgets/DBNavigator.h"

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

KOVALT_RELOCATED_TEST_MAIN(TstEditorKeys)
#include "tst_editorkeys.moc"
