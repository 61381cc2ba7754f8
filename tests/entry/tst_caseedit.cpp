// The case-converting boxes: what is typed, pasted or set lands in their letter case, and undo and
// redo step through the typing as in any box.
#include <QApplication>
#include <QClipboard>
#include <QTest>

#include "entry/CaseEdit.h"

// Each test builds a CaseEdit for one letter case, feeds it text by key clicks, by the clipboard
// or by setText, and compares text() with the converted string. The typing test takes its rows
// from the data function of the same name; the others hold their own strings. The two tests with
// an undo part show and focus the box before sending keys.
class TestCaseEdit : public QObject {
    Q_OBJECT
private slots:
    void typingConvertsAndUndoes_data();
    void typingConvertsAndUndoes();
    void pasteConvertsAndUndoes();
    void textSetByProgramIsConverted();
};

// The letter case travels as an int and is cast back to CaseEdit::Case in the test body.
void TestCaseEdit::typingConvertsAndUndoes_data() {
    QTest::addColumn<int>("letterCase");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("upper") << int(CaseEdit::Case::Upper) << "Blade runner"
                           << "BLADE RUNNER";
    QTest::newRow("lower") << int(CaseEdit::Case::Lower) << "C:/Covers/Dune.JPG"
                           << "c:/covers/dune.jpg";
    QTest::newRow("as typed") << int(CaseEdit::Case::Normal) << "Mp3 Stereo"
                              << "Mp3 Stereo";
    QTest::newRow("digits and signs") << int(CaseEdit::Case::Upper) << "xvid 1.1-b"
                                      << "XVID 1.1-B";
}

void TestCaseEdit::typingConvertsAndUndoes() {
    QFETCH(int, letterCase);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    CaseEdit box{CaseEdit::Case(letterCase)};
    box.show();
    box.setFocus();
    QTest::keyClicks(&box, typed);
    QCOMPARE(box.text(), shown);
    QVERIFY(box.isUndoAvailable());

    // One undo may remove any amount of typing, but what stays must be a prefix of the converted
    // text: "BLADE" passes, "Blade" fails because startsWith is case-sensitive.
    QTest::keyClick(&box, Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(box.text().size() < shown.size());
    QVERIFY(shown.startsWith(box.text()));
    while (box.isUndoAvailable())
        QTest::keyClick(&box, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(box.text(), QString());

    // Redo has to bring back the converted text, not the letters as typed.
    while (box.isRedoAvailable())
        QTest::keyClick(&box, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(box.text(), shown);
}

void TestCaseEdit::pasteConvertsAndUndoes() {
    CaseEdit box(CaseEdit::Case::Upper);
    box.show();
    box.setFocus();
    QTest::keyClicks(&box, "the ");
    QApplication::clipboard()->setText(QStringLiteral("Matrix"));
    QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(box.text(), QStringLiteral("THE MATRIX"));
    box.undo(); // back to before the paste (the box may take the typing with it, as one step)
    // "THE " and an empty box both pass here.
    QVERIFY(QStringLiteral("THE ").startsWith(box.text()));
    while (box.isRedoAvailable())
        box.redo();
    QCOMPARE(box.text(), QStringLiteral("THE MATRIX"));
}

void TestCaseEdit::textSetByProgramIsConverted() {
    CaseEdit box(CaseEdit::Case::Upper);
    box.setText(QStringLiteral("divx 5"));
    QCOMPARE(box.text(), QStringLiteral("DIVX 5"));
    CaseEdit lower(CaseEdit::Case::Lower);
    lower.setText(QStringLiteral("D:\\Covers\\Alien.jpg"));
    QCOMPARE(lower.text(), QStringLiteral("d:\\covers\\alien.jpg"));
}

QTEST_MAIN(TestCaseEdit)
#include "tst_caseedit.moc"
