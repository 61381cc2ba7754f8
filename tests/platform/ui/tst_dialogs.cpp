// The boxes, the handler guard and modal showing: real and scripted, offscreen.
#include <QAbstractButton>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>
#include <stdexcept>

#include "platform/Error.h"
#include "platform/ui/HandlerGuard.h"
#include "platform/ui/QtDialogs.h"
#include "platform/ui/ScriptedDialogs.h"
#include "platform/widgets/TForm.h"

namespace {

// A window whose handlers fail on request and count how far they got.
class FailingForm : public TForm {
public:
    // Both switches may be changed between calls, which lets one window fail first and succeed
    // later.
    bool failShow = false;
    bool failClose = false;
    // Counted after the possible throw, so a failed show leaves it alone, whereas closes is raised
    // before the throw and counts refused attempts too.
    int showsFinished = 0;
    int closes = 0;

protected:
    void FormShow() override {
        if (failShow)
            throw KovaltError(QStringLiteral("Table does not exist"));
        ++showsFinished;
    }
    void FormClose() override {
        ++closes;
        if (failClose)
            throw KovaltError(QStringLiteral("Record locked"));
    }
};

// Answers the next application-modal message box from inside its own event loop.
struct BoxSeen {
    // Copied out while the box is still open, because the box may be gone by the time the test
    // compares.
    QString caption, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int buttons = 0;
};
// Call this before opening the box, since opening it blocks the caller. The timer of 0 ms is then
// served by the box's own event loop. The lambda copies the pointer, so the BoxSeen must live
// until the box has closed.
void answerNextBox(BoxSeen* seen, QMessageBox::StandardButton answer) {
    QTimer::singleShot(0, [=] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        seen->caption = box->windowTitle();
        seen->text = box->text();
        seen->icon = box->icon();
        seen->buttons = box->buttons().size();
        // Without the wanted button the box is rejected, so that the test fails on its comparisons
        // instead of hanging in the modal loop.
        box->button(answer) ? box->button(answer)->click() : box->reject();
    });
}

} // namespace

// Tests with ScriptedDialogs open no box: merely creating the object makes it receive the errors
// and modal calls of the program, so it must exist before the code under test runs. Tests with
// QtDialogs open real boxes and windows, and have to queue their answer beforehand because the
// call blocks until the box or window is closed.
class TestDialogs : public QObject {
    Q_OBJECT
private slots:
    // The last character alone decides: a letter, accented ones included, or a digit gets a full
    // stop, and anything else, such as a bracket or a space, leaves the text unchanged.
    void fullStopAfterLetterOrDigit_data() {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::newRow("letter") << "Cannot open file /x/Kinds.txt"
                                << "Cannot open file /x/Kinds.txt.";
        QTest::newRow("digit") << "Error 5"
                               << "Error 5.";
        QTest::newRow("accented letter") << "Perché"
                                         << "Perché.";
        QTest::newRow("exclamation") << "ERROR! TITLE ALREADY IN DATABASE!"
                                     << "ERROR! TITLE ALREADY IN DATABASE!";
        QTest::newRow("full stop already") << "Done."
                                           << "Done.";
        QTest::newRow("closing bracket") << "Bad value (x)"
                                         << "Bad value (x)";
        QTest::newRow("trailing space") << "Bad value "
                                        << "Bad value ";
        QTest::newRow("empty") << ""
                               << "";
    }
    void fullStopAfterLetterOrDigit() {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        QCOMPARE(ui::withFullStop(message), shown);
    }

    // The kind selects what the handler throws. The expected "disk full." has a full stop that the
    // exception lacks, so the guard must pass its text through the same rule as above.
    void guardShowsEveryKindOfError_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("errors");
        QTest::addColumn<bool>("succeeded");
        QTest::newRow("no error") << 0 << QStringList() << true;
        QTest::newRow("program error") << 1 << QStringList{"Floppy Damaged or not present!"} << false;
        QTest::newRow("standard exception") << 2 << QStringList{"disk full."} << false;
        QTest::newRow("anything else") << 3 << QStringList{"Unexpected error."} << false;
    }
    void guardShowsEveryKindOfError() {
        QFETCH(int, kind);
        QFETCH(QStringList, errors);
        QFETCH(bool, succeeded);
        ui::ScriptedDialogs boxes;
        bool after = false;
        const bool ok = ui::guard([&] {
            if (kind == 1)
                throw KovaltError(QStringLiteral("Floppy Damaged or not present!"));
            if (kind == 2)
                throw std::runtime_error("disk full");
            // An int derives from no exception class, so it carries no text and the guard falls
            // back to a fixed message.
            if (kind == 3)
                throw 42;
            // Reached only when nothing was thrown, which shows that an error ends the handler at
            // that point.
            after = true;
        });
        QCOMPARE(ok, succeeded);
        QCOMPARE(after, succeeded);
        QCOMPARE(boxes.errors, errors);
    }

    // An error while showing is reported but doesn't stop the window from opening; the handler's
    // remaining work is lost, as showsFinished stays 0.
    void errorInShowHandlerStillOpensTheWindow() {
        ui::ScriptedDialogs boxes;
        FailingForm form;
        form.failShow = true;
        form.Show();
        QVERIFY(form.isVisible());
        QCOMPARE(form.showsFinished, 0);
        QCOMPARE(boxes.errors, QStringList{"Table does not exist."});
    }

    // Closing is the opposite case: an error in the handler cancels it, and Close() returns false.
    // A second attempt must succeed once the cause is gone, and both attempts reach the handler,
    // hence the count of 2.
    void errorInCloseHandlerKeepsTheWindowOpen() {
        ui::ScriptedDialogs boxes;
        FailingForm form;
        form.Show();
        form.failClose = true;
        QVERIFY(!form.Close());
        QVERIFY(form.isVisible());
        QCOMPARE(boxes.errors, QStringList{"Record locked."});
        form.failClose = false;
        QVERIFY(form.Close());
        QVERIFY(!form.isVisible());
        QCOMPARE(form.closes, 2);
    }

    // A result set by the window comes back unchanged, here 6; a window that sets none gives 2.
    void scriptedModalReturnsTheWindowsResult_data() {
        QTest::addColumn<int>("setByWindow");
        QTest::addColumn<int>("expected");
        QTest::newRow("window sets Yes") << 6 << 6;
        QTest::newRow("closed without a result") << 0 << 2;
    }
    void scriptedModalReturnsTheWindowsResult() {
        QFETCH(int, setByWindow);
        QFETCH(int, expected);
        ui::ScriptedDialogs boxes;
        FailingForm form;
        bool visibleInside = false;
        // Runs in place of the modal loop, at the moment when the user would be working in the
        // window, so this is where its visible and modal state can be observed.
        boxes.onModal = [&](QWidget*) {
            visibleInside = form.isVisible() && form.isModal();
            if (setByWindow)
                form.setModalResult(setByWindow);
            return 0;
        };
        QCOMPARE(form.ShowModal(), expected);
        QVERIFY(visibleInside);
        QVERIFY(!form.isVisible());
        QVERIFY(!form.isModal());
        // The close handler must run exactly once, whether or not a result was set.
        QCOMPARE(form.closes, 1);
        QCOMPARE(boxes.modals.size(), 1);
    }

    void realModalLoopEndsWhenTheWindowCloses_data() {
        QTest::addColumn<int>("setByWindow");
        QTest::addColumn<int>("expected");
        QTest::newRow("modal result OK") << 1 << 1;
        QTest::newRow("closed by the close box") << 0 << 2;
    }
    void realModalLoopEndsWhenTheWindowCloses() {
        QFETCH(int, setByWindow);
        QFETCH(int, expected);
        ui::QtDialogs real;
        FailingForm form;
        form.setClientSize(200, 100);
        bool modalInside = false;
        // Queued before showModal(), which doesn't return until the window closes. Capturing by
        // reference works because the locals outlive that call.
        QTimer::singleShot(0, [&] {
            modalInside = form.isModal() && QApplication::activeModalWidget() == &form;
            // A result ends the loop without an explicit close, while close() acts like the
            // window's close box and leaves the result unset, which must come back as 2.
            setByWindow ? form.setModalResult(setByWindow) : void(form.close());
        });
        QCOMPARE(real.showModal(&form), expected);
        QVERIFY(modalInside);
        QVERIFY(!form.isVisible());
        QVERIFY(!form.isModal());
        QCOMPARE(form.showsFinished, 1);
    }

    // The error text is passed in without a full stop and expected with one, so this row also
    // proves that the real box applies the rule; the plain message must appear as given and
    // without an icon.
    void realBoxesAreCaptionedKovalt_data() {
        QTest::addColumn<bool>("error");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("icon");
        QTest::newRow("standard error box")
            << true << "Cannot open file x.txt." << int(QMessageBox::Critical);
        QTest::newRow("plain message box") << false << "EMPTY DATABASE!" << int(QMessageBox::NoIcon);
    }
    void realBoxesAreCaptionedKovalt() {
        QFETCH(bool, error);
        QFETCH(QString, text);
        QFETCH(int, icon);
        ui::QtDialogs real;
        BoxSeen seen;
        answerNextBox(&seen, QMessageBox::Ok);
        error ? real.showError(QStringLiteral("Cannot open file x.txt")) : real.showMessage(text);
        QCOMPARE(seen.caption, QStringLiteral("Kovalt"));
        QCOMPARE(seen.text, text);
        QCOMPARE(int(seen.icon), icon);
        QCOMPARE(seen.buttons, 1);
    }

    // Answers with No, so a box that always reported its first button would fail.
    void realAskReturnsTheChosenButton() {
        ui::QtDialogs real;
        BoxSeen seen;
        answerNextBox(&seen, QMessageBox::No);
        using B = ui::Dialogs::Button;
        QCOMPARE(real.ask(QStringLiteral("Confirm"), QStringLiteral("Erase?"), ui::Dialogs::Icon::Warning,
                          {B::Yes, B::No}),
                 B::No);
        QCOMPARE(seen.caption, QStringLiteral("Confirm"));
        QCOMPARE(seen.icon, QMessageBox::Warning);
        QCOMPARE(seen.buttons, 2);
    }
};

// Needs a full QApplication, since real windows and message boxes are created.
QTEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
