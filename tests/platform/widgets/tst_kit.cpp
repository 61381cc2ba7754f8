// The kit controls: picture button, animated picture, link label, scrolling band, language pair.
#include <QAction>
#include <QClipboard>
#include <QEnterEvent>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QtTest>

#include "platform/widgets/FrameAnimator.h"
#include "platform/widgets/ImageButton.h"
#include "platform/widgets/LanguageRadio.h"
#include "platform/widgets/LinkLabel.h"
#include "platform/widgets/ScrollingCredits.h"

namespace {

// The pixmap is one solid colour, so reading a single pixel back is enough to tell which picture
// was painted. The default size equals the button geometry in imageButtonFacesAndSignals.
QPixmap filled(QColor colour, QSize size = QSize(190, 65)) {
    QPixmap pixmap(size);
    pixmap.fill(colour);
    return pixmap;
}

// The event goes straight to the widget through sendEvent, which returns after the handler has
// run, so a test can check the result on the next line without moving a real pointer.
void enter(QWidget* widget) {
    QEnterEvent event(QPointF(5, 5), QPointF(5, 5), widget->mapToGlobal(QPointF(5, 5)));
    QCoreApplication::sendEvent(widget, &event);
}

void leave(QWidget* widget) {
    QEvent event(QEvent::Leave);
    QCoreApplication::sendEvent(widget, &event);
}

// Thresholds instead of an exact colour let slightly blended glyph pixels count, while black,
// white and the dimmest edge pixels do not.
bool isGreen(QRgb pixel) {
    return qGreen(pixel) > 120 && qRed(pixel) < 80 && qBlue(pixel) < 80;
}

// The columns of `row` (a band y) where green text was drawn.
QList<int> greenColumns(const QImage& image, int top, int bottom) {
    // Columns are collected left to right, and the break below adds each at most once, so front()
    // is the leftmost and back() the rightmost green column. `bottom` is exclusive and must not
    // exceed the image height.
    QList<int> columns;
    for (int x = 0; x < image.width(); ++x) {
        for (int y = top; y < bottom; ++y) {
            if (isGreen(image.pixel(x, y))) {
                columns << x;
                break;
            }
        }
    }
    return columns;
}

} // namespace

// Each slot builds its own widgets, so the tests share no widget state. What does outlast a slot
// is process-wide: the clipboard and LinkLabel's static opener.
class TestKit : public QObject {
    Q_OBJECT
private slots:
    // Faces follow the pointer; the press signal comes before the click, as the sounds need.
    void imageButtonFacesAndSignals_data() {
        // Column names and types must match the QFETCH calls in the test. The face is carried as
        // an int and compared with int(button.face()).
        QTest::addColumn<bool>("releaseInside");
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<int>("faceAfter");
        // After a click the pointer is still over the button, so it stays highlighted. A release
        // outside gives no click and drops straight to the normal face, before any leave event.
        QTest::newRow("click") << true << QStringList{"enter", "down", "clicked"}
                               << int(ImageButton::Face::Highlighted);
        QTest::newRow("press dragged off")
            << false << QStringList{"enter", "down"} << int(ImageButton::Face::Normal);
    }
    void imageButtonFacesAndSignals() {
        QFETCH(bool, releaseInside);
        QFETCH(QStringList, events);
        QFETCH(int, faceAfter);
        QWidget window;
        // Declared after its parent window, the button is destroyed first and removes itself from
        // the parent. In the other order the window would delete an object that lives on the
        // stack.
        ImageButton button(&window);
        button.setGeometry(10, 10, 190, 65);
        button.setFaces(filled(Qt::blue), filled(Qt::yellow), filled(Qt::red));
        window.show();
        // One list takes all three signals, so comparing it checks their order as well as their
        // number.
        QStringList seen;
        connect(&button, &ImageButton::mouseEnter, this, [&] { seen << "enter"; });
        connect(&button, &ImageButton::mouseDown, this, [&] { seen << "down"; });
        connect(&button, &ImageButton::clicked, this, [&] { seen << "clicked"; });

        QCOMPARE(button.grab().toImage().pixelColor(20, 20), QColor(Qt::blue));
        enter(&button);
        QCOMPARE(button.face(), ImageButton::Face::Highlighted);
        QCOMPARE(button.grab().toImage().pixelColor(20, 20), QColor(Qt::yellow));
        QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(20, 20));
        QCOMPARE(button.face(), ImageButton::Face::Pressed);
        QCOMPARE(button.grab().toImage().pixelColor(20, 20), QColor(Qt::red));
        // The button is 190 wide, so x = 400 lies outside it. The release is still sent to the
        // button, as happens when a press is dragged off.
        QTest::mouseRelease(&button, Qt::LeftButton, {}, releaseInside ? QPoint(20, 20) : QPoint(400, 20));
        QCOMPARE(seen, events);
        QCOMPARE(int(button.face()), faceAfter);
        leave(&button);
        QCOMPARE(button.face(), ImageButton::Face::Normal);
    }

    void frameAnimatorLoopsAndReportsStops() {
        FrameAnimator banner;
        banner.setFrames({filled(Qt::red), filled(Qt::green), filled(Qt::blue)}, 10);
        // The spy is attached before the first stop(), so a signal from an animator that is not
        // running would be counted.
        QSignalSpy stops(&banner, &FrameAnimator::stopped);
        // Like the menu's banner: whenever it stops it goes back to its first frame.
        connect(&banner, &FrameAnimator::stopped, &banner, [&] { banner.setFrameIndex(0); });

        banner.stop(); // not running: no event
        QCOMPARE(stops.size(), 0);
        banner.start();
        QVERIFY(banner.animating());
        // Timer events arrive only while the event loop runs. QTRY_VERIFY keeps running it until
        // the condition holds or its timeout ends, where a plain QVERIFY would look too early.
        QTRY_VERIFY(banner.frameIndex() != 0); // the timer really advances it
        // The handler connected above runs inside this call, so the index is already back at 0
        // when stop() returns.
        banner.stop();
        QCOMPARE(stops.size(), 1);
        QCOMPARE(banner.frameIndex(), 0);

        // advance() also works while stopped. With three frames the index goes 0, 1, 2, 0, as
        // looping is on unless setLoop(false) is called.
        for (int i = 0; i < 3; ++i)
            banner.advance();
        QCOMPARE(banner.frameIndex(), 0); // wrapped round
        banner.advance();
        QCOMPARE(banner.grab().toImage().pixelColor(5, 5), QColor(Qt::green));
    }

    void frameAnimatorWithoutLoopStopsAfterLastFrame() {
        FrameAnimator clapper;
        clapper.setFrames({filled(Qt::red), filled(Qt::green)}, 1000);
        clapper.setLoop(false);
        QSignalSpy stops(&clapper, &FrameAnimator::stopped);
        clapper.start();
        clapper.advance();
        QCOMPARE(clapper.frameIndex(), 1);
        // Already on the last of two frames, this advance has nowhere to go: it stops the
        // animator, signals once and leaves the last frame showing.
        clapper.advance();
        QVERIFY(!clapper.animating());
        QCOMPARE(clapper.frameIndex(), 1);
        QCOMPARE(stops.size(), 1);
    }

    // Pictures given to be drawn are drawn when first shown, once: the later frames of an animation
    // as it reaches them, a button's face under the pointer when the pointer first comes.
    void picturesDrawnWhenFirstShown() {
        QStringList drawn;
        // `name` and `colour` are captured by value because the drawing function runs later, when
        // these parameters are gone. `drawn` is captured by reference so that each run is logged
        // in the test's list.
        auto drawing = [&drawn](const QString& name, QColor colour) {
            return LazyPixmap([&drawn, name, colour] {
                drawn << name;
                return filled(colour, QSize(40, 40));
            });
        };
        FrameAnimator banner;
        banner.resize(40, 40);
        banner.setFramesDrawnWhenShown(
            {drawing("first", Qt::red), drawing("second", Qt::green), drawing("third", Qt::blue)}, 10);
        QVERIFY(drawn.isEmpty());
        QCOMPARE(banner.grab().toImage().pixelColor(5, 5), QColor(Qt::red));
        banner.advance();
        QCOMPARE(banner.grab().toImage().pixelColor(5, 5), QColor(Qt::green));
        banner.advance();
        // Nothing is grabbed between these two advances, so the third frame is reached but never
        // painted. That is why "third" is missing from the log, and "first" appears once although
        // it is grabbed twice.
        banner.advance(); // back to the first frame: already drawn
        QCOMPARE(banner.grab().toImage().pixelColor(5, 5), QColor(Qt::red));
        QCOMPARE(drawn, (QStringList{"first", "second"}));

        drawn.clear();
        ImageButton button;
        button.resize(40, 40);
        // The same LazyPixmap is handed over for both the highlighted and the pressed face, and
        // its copies must share one drawing.
        const LazyPixmap lit = drawing("lit", Qt::yellow);
        button.setFaces(filled(Qt::blue, QSize(40, 40)), lit, lit);
        QCOMPARE(button.grab().toImage().pixelColor(5, 5), QColor(Qt::blue));
        QVERIFY(drawn.isEmpty());
        enter(&button);
        QCOMPARE(button.grab().toImage().pixelColor(5, 5), QColor(Qt::yellow));
        QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(button.grab().toImage().pixelColor(5, 5), QColor(Qt::yellow));
        QCOMPARE(drawn, QStringList{"lit"}); // one drawing serves both faces
    }

    void frameAnimatorClick() {
        FrameAnimator banner;
        banner.resize(400, 100);
        QSignalSpy clicks(&banner, &FrameAnimator::clicked);
        QTest::mouseClick(&banner, Qt::LeftButton, {}, QPoint(200, 50));
        // Only the left button counts as a click, so the total stays at 1.
        QTest::mouseClick(&banner, Qt::RightButton, {}, QPoint(200, 50));
        QCOMPARE(clicks.size(), 1);
    }

    void linkLabelOpensCopiesAndTurnsRed() {
        QStringList opened;
        // The opener is static and serves every label. Here it replaces whatever would open the
        // address, so the test only records it.
        LinkLabel::setOpener([&](const QString& url) { opened << url; });
        QWidget window;
        LinkLabel label(QStringLiteral("More FREE Software HERE!"),
                        QStringLiteral("https://kovalt.example.org/"), Qt::cyan, &window);
        label.resize(193, 16);
        window.show();

        enter(&label);
        QCOMPARE(label.palette().color(QPalette::WindowText), QColor(Qt::red));
        leave(&label);
        QCOMPARE(label.palette().color(QPalette::WindowText), QColor(Qt::cyan));

        QTest::mouseClick(&label, Qt::LeftButton, {}, QPoint(10, 8));
        QCOMPARE(opened, QStringList{"https://kovalt.example.org/"});

        const QList<QAction*> actions = label.contextMenu()->actions();
        QCOMPARE(actions.size(), 1);
        QCOMPARE(actions.front()->text(), QStringLiteral("Copy Link Location"));
        // Emptying the clipboard first proves that the text read below was put there by the
        // action.
        QGuiApplication::clipboard()->clear();
        actions.front()->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("https://kovalt.example.org/"));
        // The opener refers to the local `opened`, so it must not stay installed once this
        // function returns.
        LinkLabel::setOpener(nullptr);
    }

    void bandSplitsTextAtLineEnds_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("lines");
        // An empty text gives no lines at all, not one empty line.
        QTest::newRow("empty plot") << "" << QStringList();
        QTest::newRow("one paragraph") << "A long plot" << QStringList{"A long plot"};
        // CR LF counts as one line end. Taken as two, it would put an empty line between "one" and
        // "two".
        QTest::newRow("CR LF") << "one\r\ntwo" << QStringList{"one", "two"};
        QTest::newRow("lone LF and CR") << "one\ntwo\rthree" << QStringList{"one", "two", "three"};
        QTest::newRow("blank line kept") << "one\r\n\r\ntwo" << QStringList{"one", "", "two"};
        QTest::newRow("final line end adds no line") << "one\r\n" << QStringList{"one"};
    }
    void bandSplitsTextAtLineEnds() {
        QFETCH(QString, text);
        QFETCH(QStringList, lines);
        ScrollingCredits band;
        band.setText(text);
        QCOMPARE(band.lines(), lines);
    }

    // One pixel per tick from just below the bottom edge; the text enters again once it has gone.
    void bandMotion() {
        ScrollingCredits band;
        band.resize(600, 81);
        band.setText(QStringLiteral("one\ntwo\nthree"));
        band.start();
        QCOMPARE(band.offset(), 0);
        // A full pass is the band's height plus the height of all the lines. With a line height of
        // 16, for example, that is 81 + 48 = 129 ticks.
        const int cycle = 81 + 3 * band.lineHeight();
        QVERIFY(band.lineHeight() > 0);
        // Starting at 1 makes cycle - 1 ticks, the last offset before the wrap. The event loop
        // does not run here, so no timed tick can upset the count.
        for (int i = 1; i < cycle; ++i)
            band.tick();
        QCOMPARE(band.offset(), cycle - 1);
        band.tick(); // the last line has left the top
        QCOMPARE(band.offset(), 0);

        for (int i = 0; i < 10; ++i)
            band.tick();
        band.stop();
        QVERIFY(!band.animating());
        QCOMPARE(band.offset(), 10); // frozen
        band.start();
        QCOMPARE(band.offset(), 0); // anew from below
    }

    void bandDrawsCentredLinesCutAtBothSides() {
        ScrollingCredits band;
        band.resize(600, 81);
        // 300 wide letters far exceed the 600 pixels of the band, so the second line has to be cut
        // on both sides.
        band.setText(QStringLiteral("SHORT\n") + QString(300, QLatin1Char('W')));
        band.start();
        QImage image = band.grab().toImage();
        QVERIFY(greenColumns(image, 0, 81).isEmpty()); // text still below the band

        // As many ticks as the band is high bring the top of the first line to the band's top
        // edge, with the second line directly below it.
        for (int i = 0; i < 81; ++i)
            band.tick(); // first line now at the top
        image = band.grab().toImage();
        const int lh = band.lineHeight();
        const QList<int> shortLine = greenColumns(image, 1, lh);
        QVERIFY(!shortLine.isEmpty());
        // The middle of the drawn columns is compared with 300, half the width. The tolerance
        // allows for the blank margins of the glyphs and for integer division.
        QVERIFY(qAbs((shortLine.front() + shortLine.back()) / 2 - 300) <= 3);
        const QList<int> longLine = greenColumns(image, lh, 2 * lh);
        QVERIFY(longLine.front() <= 3 && longLine.back() >= 596);
        QCOMPARE(image.pixelColor(0, lh + lh / 2), QColor(Qt::black)); // the border
    }

    void bandWithEmptyPlotStaysBlack() {
        ScrollingCredits band;
        band.resize(600, 81);
        band.setText(QString());
        band.start();
        // With no lines the pass is just the band's 81 pixels, so 90 ticks also go beyond the
        // point where it starts again.
        for (int i = 0; i < 90; ++i)
            band.tick();
        const QImage image = band.grab().toImage();
        QVERIFY(greenColumns(image, 0, 81).isEmpty());
        QCOMPARE(image.pixelColor(300, 40), QColor(Qt::black));
    }

    void languagePairChoosesOnlyOnChange() {
        QWidget window;
        window.resize(692, 473);
        LanguageRadio english(Language::English, QPoint(500, 8), &window);
        LanguageRadio italian(Language::Italian, QPoint(600, 8), &window);
        window.show();
        // Nothing here sets a language, so English is what the pair starts with. The two buttons
        // share only their parent window, yet checking one must uncheck the other.
        QVERIFY(english.isChecked() && !italian.isChecked());
        QCOMPARE(english.size(), QSize(73, 17));
        QSignalSpy englishChosen(&english, &LanguageRadio::chosen);
        QSignalSpy italianChosen(&italian, &LanguageRadio::chosen);

        QTest::mouseClick(&english, Qt::LeftButton, {}, QPoint(8, 8)); // already checked
        QCOMPARE(englishChosen.size(), 0);
        QTest::mouseClick(&italian, Qt::LeftButton, {}, QPoint(8, 8));
        QCOMPARE(italianChosen.size(), 1);
        QVERIFY(italian.isChecked() && !english.isChecked());
        // click() on the button already checked must not signal again, so the count stays at 1.
        italian.click();
        QCOMPARE(italianChosen.size(), 1);
        english.click();
        QCOMPARE(englishChosen.size(), 1);
        QVERIFY(english.isChecked());
    }

    void languageRadiosCarryTheirFlags() {
        QWidget window;
        window.resize(692, 473);
        LanguageRadio english(Language::English, QPoint(500, 8), &window);
        LanguageRadio italian(Language::Italian, QPoint(600, 8), &window);
        QList<QLabel*> flags = window.findChildren<QLabel*>();
        QCOMPARE(flags.size(), 2);
        // Sorting by x makes flags[0] the English flag, whatever order the children are found in.
        std::sort(flags.begin(), flags.end(), [](QLabel* a, QLabel* b) { return a->x() < b->x(); });
        // Each flag sits 32 pixels left of its button's point and 1 below it: 500 - 32 = 468 and 8
        // + 1 = 9.
        QCOMPARE(flags[0]->geometry(), QRect(468, 9, 25, 15));
        QCOMPARE(flags[1]->geometry(), QRect(568, 9, 25, 15));
        const QImage uk = flags[0]->pixmap().toImage();
        const QImage it = flags[1]->pixmap().toImage();
        QCOMPARE(uk.size(), QSize(25, 15));
        // (12, 7) is the exact centre of a 25 x 15 picture. The Italian flag is sampled near its
        // left and right edges, comparing channels so that the exact shades do not matter.
        QVERIFY(qRed(uk.pixel(12, 7)) > 150 && qBlue(uk.pixel(12, 7)) < 100); // the red cross
        QVERIFY(qGreen(it.pixel(2, 7)) > qRed(it.pixel(2, 7)));               // green
        QVERIFY(qRed(it.pixel(22, 7)) > qGreen(it.pixel(22, 7)));             // red
    }
};

// Supplies main(), which creates the application object the widgets need and runs the private
// slots. The moc output is included afterwards because the Q_OBJECT class is defined in this
// source file.
QTEST_MAIN(TestKit)
#include "tst_kit.moc"
