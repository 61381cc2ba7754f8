// The print studio: the banner, each layout's previews and Load buttons, pictures kept across layouts,
// what "Print" puts in the cover sheet's frames, and pictures that cannot be loaded.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "app/Unit16.h"
#include "covers/CoverLayouts.h"
#include "covers/CoverPreview.h"
#include "covers/Unit12.h"
#include "covers/Unit13.h"
#include "platform/sound/SoundDevice.h"
#include "platform/ui/ScriptedDialogs.h"
#include "platform/widgets/FrameAnimator.h"
#include "platform/widgets/ImageButton.h"
#include "support/JpegFixtures.h"

namespace {

// Drives a real TPRINTSTUDIO window and TSTAMPA sheet through the widgets a user would touch, with
// file dialogs answered from a queue. Tests set a layout in ComboBox1, load JPEGs through the Load
// buttons and press Button2, then compare the picture sizes found in the sheet's four frames. Size
// stands for identity, so pictures that must be told apart are given different sizes. An answer
// has to be queued before its Load button is clicked.
const QString oneFront = QStringLiteral("ONE FRONT CD COVER");
const QString twoFronts = QStringLiteral("TWO FRONT CD COVERS");
const QString oneBack = QStringLiteral("ONE BACK CD COVER");
const QString twoBacks = QStringLiteral("TWO BACK CD COVERS");
const QString frontAndBack = QStringLiteral("ONE FRONT & BACK CD COVER");
// Not an entry of the list, which holds the five texts above; the tests bring it into the box by
// typing it.
const QString dvd = QStringLiteral("ONE DVD FULL COVER");

// Owns both windows and publishes them through the globals for its lifetime. The destructor clears
// the globals outright, so only one Studio may exist at a time.
struct Studio {
    Studio() {
        PRINTSTUDIO = &window;
        STAMPA = &sheet;
        window.Show();
    }
    ~Studio() {
        // This body runs before the members are destroyed, so the globals are not left pointing at
        // a dead window or sheet.
        PRINTSTUDIO = nullptr;
        STAMPA = nullptr;
    }
    // Sizes in the fixed order front1, front2, back1, back2, which the expected lists repeat. A
    // frame without a picture counts as QSize(0, 0), not as a default QSize, which is (-1, -1).
    QList<QSize> frames() const {
        return {sheet.front1->picture().size(), sheet.front2->picture().size(), sheet.back1->picture().size(),
                sheet.back2->picture().size()};
    }
    // Types a layout into the box as a user would, key by key.
    void type(const QString& text) {
        QLineEdit* edit = window.ComboBox1->lineEdit();
        // Selecting everything lets one Backspace empty the box. The text then grows key by key,
        // so the window meets partial texts before the final one.
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, text);
    }
    void choose(const QString& layout) {
        // findText gives -1 for a text that is not in the list, and index -1 would leave nothing
        // selected, so only list entries can be chosen here.
        window.ComboBox1->setCurrentIndex(window.ComboBox1->findText(layout));
    }
    // Writes a JPEG of `size` and loads it through `button`'s dialog.
    QImage load(QPushButton* button, QSize size) {
        const QString path = fixtures::writeJpeg(
            dir.filePath(QStringLiteral("p%1x%2.jpg").arg(size.width()).arg(size.height())), size);
        dialogs.fileAnswers.enqueue(path);
        button->click();
        return QImage(path);
    }
    // Relies on the constructor's Show: isVisible is false for a child of a hidden window.
    // Pictures come first and buttons after, and expected lists must keep that order.
    QStringList visible() const {
        QStringList names;
        for (QWidget* w :
             std::initializer_list<QWidget*>{window.Image4, window.Image7, window.Image6, window.Image5,
                                             window.Button1, window.Button5, window.Button4, window.Button3})
            if (w->isVisible())
                names << w->objectName();
        return names;
    }

    // Members are destroyed from last to first, so the window goes first and the sheet, sounds,
    // dialogs and folder outlive it.
    QTemporaryDir dir;
    ui::ScriptedDialogs dialogs;
    RecordingSoundDevice sounds;
    TSTAMPA sheet;
    TPRINTSTUDIO window;
};

} // namespace

class TestPrintStudio : public QObject {
    Q_OBJECT
private slots:
    void firstShowing();
    void bannerStartsStopsAndRewinds();
    void layoutShowsItsPreviews_data();
    void layoutShowsItsPreviews();
    void picturesStayAcrossLayouts();
    void printFillsTheFrames_data();
    void printFillsTheFrames();
    void loadFailures_data();
    void loadFailures();
    void helpOpensModally();
};

void TestPrintStudio::firstShowing() {
    Studio s;
    QCOMPARE(s.window.ComboBox1->currentText(), oneFront);
    QCOMPARE(s.window.ComboBox1->count(), 5);
    QCOMPARE(s.visible(), (QStringList{"Front cover, left", "Button1"}));
    QCOMPARE(s.window.Image4->picture().size(), QSize(330, 265)); // the placeholder
    // Print without loading anything prints the placeholder of the preview the layout uses.
    s.window.Button2->click();
    QCOMPARE(s.frames(), (QList<QSize>{QSize(330, 265), QSize(0, 0), QSize(0, 0), QSize(0, 0)}));
    // picture() still holds 330 by 265 here, so the scaling to 233 by 233 is for display only and
    // printing takes the unscaled picture.
    QCOMPARE(s.window.Image4->drawn().size(), QSize(233, 233)); // drawn at the preview's size
    QVERIFY(s.window.ComboBox1->focusPolicy() != Qt::TabFocus &&
            s.window.ComboBox1->focusPolicy() != Qt::StrongFocus);
}

void TestPrintStudio::bannerStartsStopsAndRewinds() {
    Studio s;
    FrameAnimator* banner = s.window.ANI1;
    QVERIFY(banner->animating());
    // Stepped by hand rather than by waiting; without an index above 0 the rewind check below
    // would prove nothing.
    banner->advance();
    banner->advance();
    QVERIFY(banner->frameIndex() > 0);
    QTest::mouseClick(banner, Qt::LeftButton);
    QVERIFY(!banner->animating());
    QCOMPARE(banner->frameIndex(), 0); // stopping shows the first frame
    // Started again so that Close has a running banner to stop.
    QTest::mouseClick(banner, Qt::LeftButton);
    QVERIFY(banner->animating());
    QVERIFY(s.window.Close());
    QVERIFY(!banner->animating());
    QVERIFY(s.sounds.played.isEmpty()); // the banner makes no sound
}

void TestPrintStudio::layoutShowsItsPreviews_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("typed");
    QTest::addColumn<QStringList>("shown");
    // Also the expectation of the two rows that change nothing, because each Studio starts with
    // this layout.
    const QStringList front{"Front cover, left", "Button1"};
    QTest::newRow("one front") << oneFront << false << front;
    QTest::newRow("two fronts") << twoFronts << false
                                << QStringList{"Front cover, left", "Front cover, right", "Button1",
                                               "Button5"};
    QTest::newRow("one back") << oneBack << false << QStringList{"Back cover, right", "Button3"};
    QTest::newRow("two backs") << twoBacks << false
                               << QStringList{"Back cover, left", "Back cover, right", "Button4", "Button3"};
    QTest::newRow("front and back") << frontAndBack << false
                                    << QStringList{"Front cover, left", "Back cover, right", "Button1",
                                                   "Button3"};
    QTest::newRow("typed two backs") << twoBacks << true
                                     << QStringList{"Back cover, left", "Back cover, right", "Button4",
                                                    "Button3"};
    QTest::newRow("typed DVD hides everything") << dvd << true << QStringList{};
    QTest::newRow("misspelt changes nothing") << QStringLiteral("TWO FRONT CD COVER") << true << front;
    QTest::newRow("other case changes nothing") << QStringLiteral("one back cd cover") << true << front;
}

void TestPrintStudio::layoutShowsItsPreviews() {
    QFETCH(QString, text);
    QFETCH(bool, typed);
    QFETCH(QStringList, shown);
    Studio s;
    if (typed)
        s.type(text);
    else
        s.choose(text);
    // The box keeps the text as given, even when it names no layout.
    QCOMPARE(s.window.ComboBox1->currentText(), text);
    QCOMPARE(s.visible(), shown);
}

void TestPrintStudio::picturesStayAcrossLayouts() {
    Studio s;
    const QImage front = s.load(s.window.Button1, QSize(64, 48));
    s.choose(oneBack);
    const QImage back = s.load(s.window.Button3, QSize(80, 60));
    s.choose(frontAndBack);
    QCOMPARE(s.window.Image4->picture().size(), front.size());
    QCOMPARE(s.window.Image5->picture().size(), back.size());
    s.window.Button2->click();
    // Image5 goes to back2 in this layout, while the single back layout puts it in back1.
    QCOMPARE(s.frames(), (QList<QSize>{QSize(64, 48), QSize(0, 0), QSize(0, 0), QSize(80, 60)}));
}

// Four pictures of four sizes, one per preview; each layout's frames then get the whole pictures.
void TestPrintStudio::printFillsTheFrames_data() {
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QSize>("front1");
    QTest::addColumn<QSize>("front2");
    QTest::addColumn<QSize>("back1");
    QTest::addColumn<QSize>("back2");
    const QSize image4(640, 480), image7(300, 300), image6(500, 390), image5(720, 560), none(0, 0);
    QTest::newRow("one front") << oneFront << image4 << none << none << none;
    QTest::newRow("two fronts") << twoFronts << image4 << image7 << none << none;
    QTest::newRow("one back") << oneBack << none << none << image5 << none;
    QTest::newRow("two backs: right above, left below") << twoBacks << none << none << image5 << image6;
    QTest::newRow("front and back") << frontAndBack << image4 << none << none << image5;
}

void TestPrintStudio::printFillsTheFrames() {
    QFETCH(QString, layout);
    QFETCH(QSize, front1);
    QFETCH(QSize, front2);
    QFETCH(QSize, back1);
    QFETCH(QSize, back2);
    Studio s;
    // Two layouts in turn bring all four Load buttons on screen.
    s.choose(twoFronts);
    s.load(s.window.Button1, QSize(640, 480));
    s.load(s.window.Button5, QSize(300, 300));
    s.choose(twoBacks);
    s.load(s.window.Button4, QSize(500, 390));
    s.load(s.window.Button3, QSize(720, 560));
    QCOMPARE(s.dialogs.errors, QStringList());
    QCOMPARE(s.dialogs.fileDialogs.size(), 4);
    QCOMPARE(s.dialogs.fileDialogs[1].filter, QStringLiteral("Jpeg Image (*.jpg)"));
    QCOMPARE(s.dialogs.fileDialogs[3].filter, QStringLiteral("Jpg Image (*.jpg)"));
    // All four previews hold pictures by now, so an empty frame is the layout's doing and not a
    // missing picture.
    s.choose(layout);
    s.window.Button2->click();
    QCOMPARE(s.dialogs.errors, QStringList());
    QCOMPARE(s.dialogs.modals.size(), 1); // the cover sheet's preview
    QCOMPARE(s.frames(), (QList<QSize>{front1, front2, back1, back2}));
    // The table of layouts that kovalt-report checks its frames against says the same frames.
    unsigned filled = 0;
    // Same order as frames(), so index i names one frame in both. Front and back, for example,
    // collects Front1 | Back2, which must equal the table's value exactly.
    const covers::SheetFrame order[] = {covers::Front1, covers::Front2, covers::Back1, covers::Back2};
    for (int i = 0; i < 4; ++i) {
        if (!s.frames().at(i).isEmpty())
            filled |= order[i];
    }
    const auto& layouts = covers::coverLayouts();
    const auto found = std::find_if(layouts.begin(), layouts.end(),
                                    [&](const covers::CoverLayout& l) { return l.name == layout; });
    QVERIFY(found != layouts.end());
    QCOMPARE(found->frames, filled);
    // The frames hold copies: a picture loaded later does not reach them.
    if (layout == oneFront) {
        s.load(s.window.Button1, QSize(32, 32));
        QCOMPARE(s.sheet.front1->picture().size(), QSize(640, 480));
    }

    // The typed DVD text names no frame: printing under it previews the sheet as the last print left it.
    s.type(dvd);
    s.window.Button2->click();
    QCOMPARE(s.dialogs.modals.size(), 2);
    // In the one-front row Image4 holds the 32 by 32 picture by now, yet front1 must still be 640
    // by 480.
    QCOMPARE(s.frames(), (QList<QSize>{front1, front2, back1, back2}));
}

void TestPrintStudio::loadFailures_data() {
    QTest::addColumn<QString>("kind");
    // A fragment the message must contain; an empty one means that no error box may appear.
    QTest::addColumn<QString>("error");
    QTest::newRow("cancelled") << "cancel"
                               << "";
    QTest::newRow("not a JPEG") << "corrupt"
                                << "Cannot load picture";
    QTest::newRow("empty file") << "empty"
                                << "Cannot load picture";
    QTest::newRow("missing file") << "missing"
                                  << "Cannot load picture";
    QTest::newRow("unknown extension") << "unknown"
                                       << "Cannot load picture";
    QTest::newRow("huge picture") << "huge"
                                  << "too large";
}

void TestPrintStudio::loadFailures() {
    QFETCH(QString, kind);
    QFETCH(QString, error);
    Studio s;
    // A good picture goes in first, so that a failed load has something it could wrongly replace.
    s.load(s.window.Button1, QSize(64, 48));
    QCOMPARE(s.window.Image4->picture().size(), QSize(64, 48));
    QString path;
    if (kind == "corrupt")
        path = fixtures::writeCorruptJpeg(s.dir.filePath("bad.jpg"));
    else if (kind == "empty")
        path = fixtures::writeEmptyFile(s.dir.filePath("empty.jpg"));
    else if (kind == "missing")
        path = s.dir.filePath("gone.jpg");
    else if (kind == "unknown")
        path = fixtures::writeEmptyFile(s.dir.filePath("cover.xyz"));
    else if (kind == "huge")
        path = fixtures::writeJpegClaimingSize(s.dir.filePath("huge.jpg"), QSize(60000, 60000));
    // "cancel" matches no branch and leaves the path empty. Nothing is queued then, and the dialog
    // without an answer counts as cancelled.
    if (!path.isEmpty())
        s.dialogs.fileAnswers.enqueue(path);
    s.window.Button1->click();
    if (error.isEmpty()) {
        QCOMPARE(s.dialogs.errors, QStringList());
    } else {
        QCOMPARE(s.dialogs.errors.size(), 1);
        QVERIFY2(s.dialogs.errors[0].contains(error), qPrintable(s.dialogs.errors[0]));
    }
    QCOMPARE(s.window.Image4->picture().size(), QSize(64, 48)); // the previous picture stays
}

void TestPrintStudio::helpOpensModally() {
    Studio s;
    TPRINTSTUDIOHELP help;
    // Set before the click, which opens the window this global points to, and cleared before the
    // first QCOMPARE: a failing QCOMPARE returns at once and would leave a pointer to a destroyed
    // local.
    PRINTSTUDIOHELP = &help;
    s.window.ImgBtn1->click();
    PRINTSTUDIOHELP = nullptr;
    QCOMPARE(s.dialogs.modals.size(), 1);
    QCOMPARE(s.dialogs.modals[0].data(), &help);
    QCOMPARE(s.sounds.played.size(), 1);
    QVERIFY(s.sounds.played[0].endsWith(QStringLiteral("02.wav")));
}

QTEST_MAIN(TestPrintStudio)
#include "tst_printstudio.moc"
