// The cylinder progress bar's rules: clamped position, maximum changes, the percentage and done text,
// and a fill drawn at once in proportion to the position.
#include <QtTest>

#include "platform/widgets/CylinderProgress.h"

namespace {

// All three channels must pass 200, so shades near white count, while lime with its low red and
// blue does not.
bool isWhite(QRgb p) {
    return qRed(p) > 200 && qGreen(p) > 200 && qBlue(p) > 200;
}
// The red and blue limits of 80 keep this apart from isWhite: no pixel can satisfy both.
bool isLime(QRgb p) {
    return qGreen(p) > 120 && qRed(p) < 80 && qBlue(p) < 80;
}

} // namespace

class TestCylinderProgress : public QObject {
    Q_OBJECT
private slots:
    void rules_data();
    void rules();
    void fillFollowsThePositionAtOnce();
};

// Each row: operations "p N" (position) and "m N" (maximum) applied in turn from a new bar.
void TestCylinderProgress::rules_data() {
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("text");
    QTest::newRow("new bar") << QStringList{} << 100 << 0 << "0%";
    QTest::newRow("position inside") << QStringList{"p 42"} << 100 << 42 << "42%";
    QTest::newRow("position above the maximum")
        << QStringList{"p 150"} << 100 << 100 << "eXchange Completed!";
    QTest::newRow("position below the minimum") << QStringList{"p 30", "p -5"} << 100 << 0 << "0%";
    // Lowering the maximum to 50 clamps position 80 to 50, which fills the bar, so the done text
    // appears without another setPosition.
    QTest::newRow("maximum pulls the position down")
        << QStringList{"p 80", "m 50"} << 50 << 50 << "eXchange Completed!";
    QTest::newRow("maximum above keeps the position") << QStringList{"p 80", "m 400"} << 400 << 80 << "20%";
    QTest::newRow("maximum at the minimum ignored") << QStringList{"p 10", "m 0"} << 100 << 10 << "10%";
    QTest::newRow("maximum below the minimum ignored") << QStringList{"p 10", "m -3"} << 100 << 10 << "10%";
    // 3 of 7 is 42.86%, shown as 43%. Setting 7 again must neither reset nor rescale the position.
    QTest::newRow("same maximum changes nothing") << QStringList{"m 7", "p 3", "m 7"} << 7 << 3 << "43%";
    QTest::newRow("a third rounds down") << QStringList{"m 3", "p 1"} << 3 << 1 << "33%";
    QTest::newRow("two thirds round up") << QStringList{"m 3", "p 2"} << 3 << 2 << "67%";
    // 999 of 1000 is 99.9%, which rounds to 100. The done text thus depends on the rounded
    // percentage, not on the position reaching the maximum; the next row, at 99.4%, stays below
    // it.
    QTest::newRow("99.9 shows as done")
        << QStringList{"m 1000", "p 999"} << 1000 << 999 << "eXchange Completed!";
    QTest::newRow("99.4 is not done") << QStringList{"m 1000", "p 994"} << 1000 << 994 << "99%";
    QTest::newRow("one of one") << QStringList{"m 1", "p 1"} << 1 << 1 << "eXchange Completed!";
}

void TestCylinderProgress::rules() {
    QFETCH(QStringList, steps);
    QFETCH(int, maximum);
    QFETCH(int, position);
    QFETCH(QString, text);
    CylinderProgress bar;
    bar.setDoneText(QStringLiteral("eXchange Completed!"));
    for (const QString& step : steps) {
        // Skips the letter and the space, so "p -5" gives -5.
        const int value = step.mid(2).toInt();
        if (step.startsWith(u'p'))
            bar.setPosition(value);
        else
            bar.setMaximum(value);
    }
    QCOMPARE(bar.minimum(), 0);
    QCOMPARE(bar.maximum(), maximum);
    QCOMPARE(bar.position(), position);
    QCOMPARE(bar.text(), text);
    QCOMPARE(bar.accessibleDescription(), text); // what a screen reader reads
}

void TestCylinderProgress::fillFollowsThePositionAtOnce() {
    CylinderProgress bar;
    // At position 50 the boundary falls near x = 320 of 641, so samples at one quarter and three
    // quarters of the width lie well clear of it.
    bar.resize(641, 33);
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    // Taken once the window is exposed, because showing it paints too; only the repaint caused by
    // setPosition may be added to this count.
    const int before = bar.repaintCount();
    bar.setPosition(50);
    QCOMPARE(bar.repaintCount(), before + 1); // painted before setPosition returned
    const QImage image = bar.grab().toImage();
    const int y = image.height() / 2 + 6; // below the text
    // White is the part already done and lime the part still to go, so the fill grows from the
    // left.
    QVERIFY(isWhite(image.pixel(image.width() / 4, y)));
    QVERIFY(isLime(image.pixel(image.width() * 3 / 4, y)));
    bar.setPosition(100);
    // The point that was lime at 50 must be white at 100.
    QVERIFY(isWhite(bar.grab().toImage().pixel(image.width() * 3 / 4, y)));
}

QTEST_MAIN(TestCylinderProgress)
#include "tst_cylinderprogress.moc"
