// The full-screen preview over the browse window: what it copies on show, stepping through the
// browse window's (filtered) view up to its end, the plot band's motion, sizes from the screen,
// and closing with the close picture.
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include "browse/BrowseCatalogue.h"
#include "browse/CoverLoader.h"
#include "browse/CoverPicture.h"
#include "browse/Unit6.h"
#include "browse/Unit8.h"
#include "platform/db/Table.h"
#include "platform/sound/SoundDevice.h"
#include "platform/ui/ScriptedDialogs.h"
#include "platform/widgets/DBGrid.h"
#include "platform/widgets/DBMemo.h"
#include "platform/widgets/ScrollingCredits.h"
#include "support/JpegFixtures.h"

namespace {

QString currentTitle(db::Table& table) {
    return table.value(QStringLiteral("Title")).toString();
}

bool isWide(const QImage& picture) {
    return picture.width() > picture.height();
}

struct Preview {
    Preview() {
        // Covers alternate between wide and tall pictures, so each step shows which film is shown.
        QStringList covers;
        for (int i = 0; i < 7; ++i)
            covers << fixtures::writeJpeg(dir.filePath(QStringLiteral("cover%1.jpg").arg(i)),
                                          i % 2 ? QSize(120, 300) : QSize(300, 120));
        covers[6].clear(); // GHOST has no cover
        addBrowseFilms(catalogue, covers);
        GUARDA = &browse;
        PREVIEW = &preview;
        browse.Show();
    }
    ~Preview() {
        PREVIEW = nullptr;
        GUARDA = nullptr;
    }
    void filterKind(const QString& kind) {
        browse.Kind->lineEdit()->clear();
        browse.Kind->lineEdit()->setFocus();
        QTest::keyClicks(browse.Kind->lineEdit(), kind);
    }
    void clickCover() {
        QTest::mouseClick(preview.Image1, Qt::LeftButton, {}, preview.Image1->rect().center());
    }

    ui::ScriptedDialogs dialogs;
    RecordingSoundDevice sounds;
    QTemporaryDir dir;
    TempCatalogue catalogue;
    TGUARDA browse;
    TPREVIEW preview;
};

} // namespace

class TestPreview : public QObject {
    Q_OBJECT
private slots:
    void clickOnBrowseCoverOpensPreview();
    void stepsThroughFilteredViewAndStopsAtItsEnd();
    void placeholderAndEmptyPlotAtFullScreen();
    void sizesAndPlacesFromScreen();
    void bandMovesOnePixelPerTickAndRestarts();
    void megabytePlotStillScrolls();
    void closePictureStopsSoundAndBand();
    void keysStepAndClose_data();
    void keysStepAndClose();
};

void TestPreview::clickOnBrowseCoverOpensPreview() {
    Preview p;
    p.sounds.played.clear();
    QTest::mouseClick(p.browse.Image2, Qt::LeftButton, {}, p.browse.Image2->rect().center());
    QVERIFY(p.preview.isVisible());
    QCOMPARE(p.sounds.played.size(), 2);
    QVERIFY(p.sounds.played[0].endsWith(QStringLiteral("03.wav")));
    QVERIFY(p.sounds.played[1].endsWith(QStringLiteral("05.wav")));
    // The cover of the browse window's current film, decoded for the screen rather than the thumbnail.
    const QImage shown = p.preview.Image1->picture();
    QVERIFY(isWide(shown));
    QVERIFY(shown.width() > 265);
    QCOMPARE(p.preview.Scrolling->lineCount(), 2); // the plot's two lines
    QVERIFY(p.preview.Scrolling->animating());
    QCOMPARE(p.preview.Scrolling->offset(), 0);
}

void TestPreview::stepsThroughFilteredViewAndStopsAtItsEnd() {
    Preview p;
    p.filterKind(QStringLiteral("Drama"));
    QCOMPARE(currentTitle(*p.browse.Table1), QStringLiteral("CASABLANCA"));
    p.preview.Show();
    QVERIFY(isWide(p.preview.Image1->picture())); // CASABLANCA: cover 2, wide
    p.sounds.played.clear();
    for (int i = 0; i < 5; ++i)
        p.preview.Scrolling->tick();

    p.clickCover();
    // Only the films of the filter, in the browse window's order: DUNE ("DRAMA") is skipped.
    QCOMPARE(currentTitle(*p.browse.Table1), QStringLiteral("ERASERHEAD"));
    QVERIFY(isWide(p.preview.Image1->picture())); // ERASERHEAD: cover 4, wide
    QCOMPARE(p.browse.DBMemo1->toPlainText(), QStringLiteral("In heaven."));
    QCOMPARE(p.preview.Scrolling->offset(), 0); // the plot starts again from below
    QVERIFY(p.preview.Scrolling->animating());

    // At the end of the view nothing moves and nothing wraps: the same film again.
    for (int i = 0; i < 3; ++i)
        p.preview.Scrolling->tick();
    p.clickCover();
    QCOMPARE(currentTitle(*p.browse.Table1), QStringLiteral("ERASERHEAD"));
    QVERIFY(isWide(p.preview.Image1->picture()));
    QCOMPARE(p.preview.Scrolling->offset(), 0);
    QVERIFY(p.preview.isVisible());
    QCOMPARE(p.sounds.played, QStringList()); // stepping plays nothing

    // The browse window shows the record reached in the preview.
    QCOMPARE(p.browse.DBGrid1->currentIndex().row(), p.browse.Table1->recNo());
}

void TestPreview::placeholderAndEmptyPlotAtFullScreen() {
    Preview p;
    p.browse.Edit1->setText(QStringLiteral("GHOST"));
    QCOMPARE(currentTitle(*p.browse.Table1), QStringLiteral("GHOST"));
    p.preview.Show();
    QCOMPARE(p.preview.Image1->picture(), cover::placeholder());
    QCOMPARE(p.preview.Scrolling->lineCount() <= 1, true);
    QVERIFY(p.dialogs.errors.filter(QStringLiteral("Cannot open file")).size() == p.dialogs.errors.size());
}

void TestPreview::sizesAndPlacesFromScreen() {
    Preview p;
    p.preview.Show();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const int w = screen.width();
    const int h = screen.height();
    QCOMPARE(p.preview.Image1->geometry(), QRect(0, 0, w, h - 81));
    QCOMPARE(p.preview.Image2->geometry(), QRect(w - 50, 10, 40, 40));
    QCOMPARE(p.preview.Scrolling->geometry(), QRect(w / 2 - 300, h - 81, 600, 81));
    QVERIFY(p.preview.windowFlags().testFlag(Qt::FramelessWindowHint));
    QCOMPARE(p.preview.Image1->toolTip(), QStringLiteral("NEXT"));
    QCOMPARE(p.preview.Image2->toolTip(), QStringLiteral("CLOSE"));
    // The band's look: bright green bold Verdana of 11 pixels, a 50 ms tick.
    QCOMPARE(p.preview.Scrolling->font().pixelSize(), 11);
    QVERIFY(p.preview.Scrolling->font().bold());
    QCOMPARE(p.preview.Scrolling->font().family(), QStringLiteral("Verdana"));
}

void TestPreview::bandMovesOnePixelPerTickAndRestarts() {
    Preview p;
    p.preview.Show();
    p.preview.Scrolling->stop(); // the test is the clock
    for (int i = 1; i <= 7; ++i) {
        p.preview.Scrolling->tick();
        QCOMPARE(p.preview.Scrolling->offset(), i);
    }
    // Started again (a new show), it begins anew from below.
    p.preview.Close();
    QVERIFY(!p.preview.Scrolling->animating());
    p.preview.Show();
    QCOMPARE(p.preview.Scrolling->offset(), 0);
}

void TestPreview::megabytePlotStillScrolls() {
    Preview p;
    p.catalogue.addFilm({.title = "LONG", .trama = QString(1 << 20, QLatin1Char('w'))});
    p.browse.Close();
    p.browse.Show();
    p.browse.Edit1->setText(QStringLiteral("LONG"));
    QCOMPARE(currentTitle(*p.browse.Table1), QStringLiteral("LONG"));
    p.preview.Show();
    QCOMPARE(p.preview.Scrolling->lineCount(), 1);
    p.preview.Scrolling->stop();
    for (int i = 0; i < 3; ++i)
        p.preview.Scrolling->tick();
    QCOMPARE(p.preview.Scrolling->offset(), 3);
    p.preview.Scrolling->grab(); // painting one frame of it completes
}

void TestPreview::closePictureStopsSoundAndBand() {
    Preview p;
    p.preview.Show();
    QVERIFY(p.sounds.playing.endsWith(QStringLiteral("05.wav")));
    QTest::mouseClick(p.preview.Image2, Qt::LeftButton, {}, QPoint(20, 20));
    QVERIFY(!p.preview.isVisible());
    QCOMPARE(p.sounds.stops, 1);
    QCOMPARE(p.sounds.playing, QString());
    QVERIFY(!p.preview.Scrolling->animating());
    QVERIFY(p.browse.isVisible());
}

void TestPreview::keysStepAndClose_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("title"); // the browse window's film afterwards
    QTest::addColumn<bool>("open");     // the preview still shown
    QTest::newRow("Right") << int(Qt::Key_Right) << "DUNE" << true;
    QTest::newRow("Down") << int(Qt::Key_Down) << "DUNE" << true;
    QTest::newRow("Page Down") << int(Qt::Key_PageDown) << "DUNE" << true;
    QTest::newRow("Left") << int(Qt::Key_Left) << "BLADE RUNNER" << true;
    QTest::newRow("Up") << int(Qt::Key_Up) << "BLADE RUNNER" << true;
    QTest::newRow("Page Up") << int(Qt::Key_PageUp) << "BLADE RUNNER" << true;
    QTest::newRow("Escape") << int(Qt::Key_Escape) << "CASABLANCA" << false;
    QTest::newRow("another key does nothing") << int(Qt::Key_A) << "CASABLANCA" << true;
}

void TestPreview::keysStepAndClose() {
    QFETCH(int, key);
    QFETCH(QString, title);
    QFETCH(bool, open);
    Preview p;
    p.browse.Edit1->setText(QStringLiteral("CASABLANCA"));
    p.preview.Show();
    QVERIFY(isWide(p.preview.Image1->picture())); // CASABLANCA: cover 2, wide
    for (int i = 0; i < 4; ++i)
        p.preview.Scrolling->tick();

    QTest::keyClick(&p.preview, Qt::Key(key));
    QCOMPARE(currentTitle(*p.browse.Table1), title);
    QCOMPARE(p.preview.isVisible(), open);
    if (open) {
        // A step shows that film's cover and starts its plot again, as a click does.
        QCOMPARE(isWide(p.preview.Image1->picture()), title == "CASABLANCA");
        QCOMPARE(p.preview.Scrolling->offset(), title == "CASABLANCA" ? 4 : 0);
        QCOMPARE(p.preview.Scrolling->lines(), p.browse.DBMemo1->toPlainText().split('\n'));
    } else {
        QCOMPARE(p.sounds.playing, QString()); // Escape stops the sound as the close picture does
        QVERIFY(!p.preview.Scrolling->animating());
    }
}

QTEST_MAIN(TestPreview)
#include "tst_preview.moc"
