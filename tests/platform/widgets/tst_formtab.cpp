// Tab in any window: it moves on from every multi-line box instead of typing a tab character, and a
// box kept out of the tab order (the help windows' texts) stays out of it.
#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QtTest>

#include "platform/widgets/TForm.h"

namespace {

struct Window {
    Window() {
        form.setClientSize(300, 200);
        first = new QPushButton(QStringLiteral("First"), &form);
        plain = new QPlainTextEdit(QStringLiteral("Drama"), &form);
        rich = new QTextEdit(&form);
        rich->setPlainText(QStringLiteral("Comedy"));
        help = new QPlainTextEdit(QStringLiteral("Help"), &form);
        help->setReadOnly(true);
        help->setFocusPolicy(Qt::ClickFocus);
        last = new QPushButton(QStringLiteral("Last"), &form);
        form.Show();
        QApplication::setActiveWindow(&form);
    }
    TForm form;
    QPushButton* first;
    QPlainTextEdit* plain;
    QTextEdit* rich;
    QPlainTextEdit* help;
    QPushButton* last;
};

} // namespace

class TstFormTab : public QObject {
    Q_OBJECT
private slots:
    void tabMovesOnFromTextBoxes();
    void helpTextStaysOutOfTabOrder();
};

void TstFormTab::tabMovesOnFromTextBoxes() {
    Window w;
    QVERIFY(QTest::qWaitForWindowActive(&w.form));
    w.plain->setFocus();
    QTest::keyClick(w.plain, Qt::Key_Tab);
    QCOMPARE(w.plain->toPlainText(), QStringLiteral("Drama"));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.rich));
    QTest::keyClick(w.rich, Qt::Key_Tab);
    QCOMPARE(w.rich->toPlainText(), QStringLiteral("Comedy"));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.last)); // the help text is skipped
    w.rich->setFocus();
    QTest::keyClick(w.rich, Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.plain));
    QCOMPARE(w.rich->toPlainText(), QStringLiteral("Comedy"));
}

void TstFormTab::helpTextStaysOutOfTabOrder() {
    Window w;
    QVERIFY(QTest::qWaitForWindowActive(&w.form));
    QCOMPARE(w.help->focusPolicy(), Qt::ClickFocus);
    w.help->setFocus(); // a click puts it there; Tab then leaves it
    QTest::keyClick(w.help, Qt::Key_Tab);
    QCOMPARE(w.help->toPlainText(), QStringLiteral("Help"));
    QVERIFY(!w.help->hasFocus());
}

QTEST_MAIN(TstFormTab)
#include "tst_formtab.moc"
