// The insert confirmation as a dialog: only a close box, and Enter presses the focused button
// ("Ok" has the focus when it opens).
#include <QTest>

#include "EntryFixture.h"

class TestInsertDialog : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls init before each test function and before each row of a data table, so the
    // three lists are written anew for every run.
    void init() {
        writeList(QStringLiteral("Kinds.txt"), "Drama\r\n");
        writeList(QStringLiteral("Actors.txt"), "Zed\r\n");
        writeList(QStringLiteral("Rate.txt"), "Top\r\n");
    }
    void onlyTheCloseBox();
    void enterPressesTheFocusedButton_data();
    void enterPressesTheFocusedButton();
};

void TestInsertDialog::onlyTheCloseBox() {
    EntryWindows f;
    f.entry->Show();
    f.entry->Edit1->setText(QStringLiteral("ALIEN"));
    Qt::WindowFlags flags;
    // The handler copies the flags while the window is up. The checks wait until the click has
    // returned, as a failing QCOMPARE returns without a value and could not stand in this lambda.
    f.dialogs.onModal = [&](QWidget* window) {
        flags = window->windowFlags();
        return 0;
    };
    f.entry->Button2->click();
    // Without this check a dialog that never opened would leave flags empty, and the two negative
    // checks would pass.
    QCOMPARE(f.dialogs.modals.size(), 1);
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
}

void TestInsertDialog::enterPressesTheFocusedButton_data() {
    QTest::addColumn<bool>("focusOnClose");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("records");
    QTest::newRow("Return on Ok") << false << int(Qt::Key_Return) << 1;
    QTest::newRow("keypad Enter on Ok") << false << int(Qt::Key_Enter) << 1;
    QTest::newRow("Return on Close") << true << int(Qt::Key_Return) << 0;
}

void TestInsertDialog::enterPressesTheFocusedButton() {
    QFETCH(bool, focusOnClose);
    QFETCH(int, key);
    QFETCH(int, records);
    EntryWindows f;
    f.entry->Show();
    f.entry->Edit1->setText(QStringLiteral("ALIEN"));
    bool closedByKey = false;
    QWidget* focused = nullptr;
    f.dialogs.onModal = [&](QWidget* window) {
        QApplication::setActiveWindow(window);
        // If the window does not become active, focused stays null and the comparison after the
        // click fails.
        if (!QTest::qWaitForWindowActive(window))
            return 0;
        if (focusOnClose)
            f.confirm->Button2->setFocus();
        // Read before the key press, which is expected to close the window.
        focused = window->focusWidget();
        QTest::keyClick(focused, Qt::Key(key), key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        // Taken before the handler returns, so it shows what the key alone did.
        closedByKey = !window->isVisible();
        return 0;
    };
    f.entry->Button2->click();
    QCOMPARE(focused, focusOnClose ? static_cast<QWidget*>(f.confirm->Button2) : f.confirm->Button1);
    QVERIFY(closedByKey);
    QCOMPARE(EntryWindows::records().size(), records);
    QCOMPARE(f.dialogs.errors, QStringList());
}

KOVALT_RELOCATED_TEST_MAIN(TestInsertDialog)
#include "tst_insertdialog.moc"
