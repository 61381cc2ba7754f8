// The "Catalogue a disc" window driven as a user drives it, over a folder of real films ffmpeg writes
// (Matroska, MP4 in two parts, one named by its NFO), an AVI the catalogue already holds, a sample and
// an episode: opened from the title entry's button and by a folder dropped on it, the disc identifier
// typed, titles edited in their cell, ticks flipped by click and Space, the insert checked in the
// catalogue; a scan cancelled and a window closed while the scan runs; both languages, names for
// screen readers, Tab order, Escape.
#include <QAccessible>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTreeWidget>

#include "entry/EntryFixture.h"
#include "platform/widgets/CasedLineEdit.h"
#include "platform/widgets/DrawnAccessible.h"
#include "platform/widgets/LanguageRadio.h"
#include "scanwindow/DiscScanWindow.h"
#include "scanwindow/FilmListView.h"
#include "scanwindow/FoundFilmsModel.h"
#include "scanwindow/RememberedSize.h"
#include "support/AccessibleTree.h"
#include "support/AviWriter.h"
#include "support/FilmWriter.h"
#include "support/RequiredTool.h"

namespace {

bool writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

bool writeAvi(const QString& path) {
    QDir().mkpath(QFileInfo(path).path());
    AviWriter avi;
    avi.width = 512;
    avi.height = 384;
    avi.frames = 90000; // an hour at 25 fps
    return avi.write(path);
}

const QByteArray heatNfo = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                           "<movie><title>Heat</title><genre>Crime</genre><genre>Drama</genre>"
                           "<actor><name>Al Pacino</name></actor><plot>A heist goes wrong.</plot>"
                           "<playcount>1</playcount></movie>\n";

// The row of `title` in the film list, -1 when it is not there.
int rowOf(const FoundFilmsModel& films, const QString& title) {
    for (int row = 0; row < films.rowCount(); ++row) {
        if (films.film(row).title == title)
            return row;
    }
    return -1;
}

QStringList titles(const FoundFilmsModel& films) {
    QStringList out;
    for (int row = 0; row < films.rowCount(); ++row)
        out << films.film(row).title;
    out.sort();
    return out;
}

QString cell(const FoundFilmsModel& films, int row, int column) {
    return films.index(row, column).data().toString();
}

QStringList leftOutRows(const QTreeWidget* list) {
    QStringList out;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        out << QFileInfo(list->topLevelItem(i)->text(0)).fileName() + u'|' + list->topLevelItem(i)->text(1);
    return out;
}

// Buttons whose caption is wider than the button leaves room for (Fusion's margins, 6 px a side).
QStringList cutCaptions(const QList<QPushButton*>& buttons) {
    QStringList cut;
    for (const QPushButton* b : buttons) {
        if (b->fontMetrics().horizontalAdvance(b->text()) + 12 > b->width())
            cut << b->text();
    }
    return cut;
}

// The catalogue's records by title: field name -> value.
QMap<QString, QVariantMap> recordsByTitle() {
    QMap<QString, QVariantMap> out;
    for (const QVariantMap& record : EntryWindows::records())
        out.insert(record.value(QStringLiteral("Title")).toString(), record);
    return out;
}

} // namespace

class TestDiscScanWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void buttonOpensTheWindowAndTheTickedFilmsGoIn();
    void titlesEditedInTheirCellAndTicksByClickAndSpace();
    void aRenamedFilmLeavesTheCatalogueTitleAlone();
    void refusedInsertsChangeNothing();
    void aScanThatCannotRunIsReported();
    void droppedFolderOpensTheWindowOnIt();
    void theButtonMovesNoControl();
    void cancelMidScanKeepsWhatWasFound();
    void closingMidScanStopsItCleanly();
    void italianThroughout();
    void namesTabOrderAndEscape();
    void typingAndF2RenameFromAnyCell();
    void kindActorPlotAndCoverBeforeTheInsert();
    void aCatalogueRecordIsCompleted();
    void typedFolderScannedOnEnter();
    void resizableRememberedAndEveryHeaderReadable();

private:
    // Opens the window from the title entry's "Whole folder...", choosing `folder` in the dialog.
    DiscScanWindow* openOn(EntryWindows& f, const QString& folder);
    static bool waitForScan(DiscScanWindow* w);

    QTemporaryDir m_work;
    QString m_disc; // the mixed folder
    QString m_many; // many small AVI films, for a scan long enough to stop midway
    int m_manyCount = 5000;
};

void TestDiscScanWindow::initTestCase() {
    KOVALT_REQUIRE_TOOL(ffmpeg, "ffmpeg", "ffmpeg");
    QVERIFY(m_work.isValid());
    // Pictures a film carries would go to $XDG_DATA_HOME/kovalt/covers: keep them in the test's folder.
    qputenv("XDG_DATA_HOME", m_work.filePath(QStringLiteral("data")).toUtf8());
    m_disc = m_work.filePath(QStringLiteral("disc"));
    QDir().mkpath(m_disc + QStringLiteral("/Ran"));
    QDir().mkpath(m_disc + QStringLiteral("/Heat"));
    FilmWriter film;
    QString error;
    QVERIFY2(film.write(ffmpeg, m_disc + QStringLiteral("/The.Matrix.1999.1080p.BluRay.x264-GRP.mkv"), &error),
             qPrintable(error));
    QVERIFY2(film.write(ffmpeg, m_disc + QStringLiteral("/Ran/Ran CD1.mp4"), &error), qPrintable(error));
    QVERIFY2(film.write(ffmpeg, m_disc + QStringLiteral("/Ran/Ran CD2.mp4"), &error), qPrintable(error));
    QVERIFY2(film.write(ffmpeg, m_disc + QStringLiteral("/Heat/movie.mkv"), &error), qPrintable(error));
    QVERIFY(writeFile(m_disc + QStringLiteral("/Heat/movie.nfo"), heatNfo));
    QVERIFY(writeAvi(m_disc + QStringLiteral("/Casablanca (1942).avi")));
    QVERIFY(writeAvi(m_disc + QStringLiteral("/casablanca-sample.avi")));
    QVERIFY(writeAvi(m_disc + QStringLiteral("/Lost.S01E02.720p.avi")));

    m_many = m_work.filePath(QStringLiteral("many"));
    for (int i = 0; i < m_manyCount; ++i)
        // "#" keeps numbers such as 1999 from reading as a year: every title is a film of its own.
        QVERIFY(writeAvi(QStringLiteral("%1/Shelf %2/Film #%3.avi").arg(m_many).arg(i / 100).arg(i)));
}

void TestDiscScanWindow::init() {
    QDir(relocated::listFolder()).removeRecursively();
    QDir().mkpath(relocated::listFolder());
    writeList(QStringLiteral("Kinds.txt"), "Drama\r\n");
    writeList(QStringLiteral("Actors.txt"), "Zed\r\n");
    writeList(QStringLiteral("Rate.txt"), "Top\r\n");
}

DiscScanWindow* TestDiscScanWindow::openOn(EntryWindows& f, const QString& folder) {
    f.entry->Show();
    f.dialogs.folderAnswers.enqueue(folder);
    QTest::mouseClick(f.entry->Button5, Qt::LeftButton);
    DiscScanWindow* w = f.entry->discScanWindow();
    if (w && w->isVisible())
        QTest::mouseClick(w->chooseButton, Qt::LeftButton);
    return w;
}

bool TestDiscScanWindow::waitForScan(DiscScanWindow* w) {
    return QTest::qWaitFor([w] { return !w->isScanning(); }, 60000);
}

void TestDiscScanWindow::buttonOpensTheWindowAndTheTickedFilmsGoIn() {
    EntryWindows f;
    f.catalogue.addFilm({.title = QStringLiteral("CASABLANCA"), .id = QStringLiteral("OLD0001")});
    DiscScanWindow* w = openOn(f, m_disc);
    QVERIFY(w);
    QVERIFY(w->isVisible());
    QCOMPARE(f.dialogs.folderDialogs.size(), 1);
    QTest::keyClicks(w->discBox, QStringLiteral("dvd04299"));
    QCOMPARE(w->discBox->text(), QStringLiteral("DVD0429")); // capitals, 7 characters
    QVERIFY(waitForScan(w));
    QVERIFY2(f.dialogs.errors.isEmpty(), qPrintable(f.dialogs.errors.join(u'\n')));

    const FoundFilmsModel& films = *w->films;
    QCOMPARE(titles(films), (QStringList{"CASABLANCA", "HEAT", "RAN", "THE MATRIX"}));
    const int ran = rowOf(films, QStringLiteral("RAN"));
    QCOMPARE(cell(films, ran, FoundFilmsModel::Parts), QStringLiteral("2"));
    QCOMPARE(cell(films, ran, FoundFilmsModel::FrameSize), QStringLiteral("320x240"));
    QCOMPARE(cell(films, ran, FoundFilmsModel::Video), QStringLiteral("H264"));
    QCOMPARE(cell(films, ran, FoundFilmsModel::TitleFrom), QStringLiteral("file name"));
    const int heat = rowOf(films, QStringLiteral("HEAT"));
    QCOMPARE(cell(films, heat, FoundFilmsModel::TitleFrom), QStringLiteral("NFO"));
    QCOMPARE(cell(films, heat, FoundFilmsModel::Kind), QStringLiteral("Crime"));
    QCOMPARE(cell(films, heat, FoundFilmsModel::Actor), QStringLiteral("Al Pacino"));
    QCOMPARE(cell(films, heat, FoundFilmsModel::Cover), QStringLiteral("no"));
    const int casablanca = rowOf(films, QStringLiteral("CASABLANCA"));
    QCOMPARE(cell(films, casablanca, FoundFilmsModel::Status), QStringLiteral("already in the catalogue"));
    QVERIFY(!films.isTicked(casablanca));
    QCOMPARE(cell(films, heat, FoundFilmsModel::Status), QStringLiteral("new"));
    QVERIFY(films.isTicked(heat));

    QStringList leftOut = leftOutRows(w->leftOutList);
    leftOut.sort();
    QCOMPARE(leftOut.size(), 2);
    QVERIFY2(leftOut[0].startsWith(QStringLiteral("Lost.S01E02.720p.avi|")), qPrintable(leftOut[0]));
    QVERIFY2(leftOut[1].startsWith(QStringLiteral("casablanca-sample.avi|")), qPrintable(leftOut[1]));
    QVERIFY(w->progressText->text().contains(QStringLiteral("Scan complete")));
    QVERIFY(w->insertButton->isEnabled());

    QTest::mouseClick(w->insertButton, Qt::LeftButton);
    QVERIFY2(f.dialogs.errors.isEmpty(), qPrintable(f.dialogs.errors.join(u'\n')));
    const QMap<QString, QVariantMap> records = recordsByTitle();
    QCOMPARE(records.keys(), (QStringList{"CASABLANCA", "HEAT", "RAN", "THE MATRIX"}));
    QCOMPARE(records["CASABLANCA"].value("Id").toString(), QStringLiteral("OLD0001")); // left untouched
    QCOMPARE(records["RAN"].value("Id").toString(), QStringLiteral("DVD0429"));
    QCOMPARE(records["RAN"].value("Ncd").toString(), QStringLiteral("2"));
    QCOMPARE(records["HEAT"].value("Kind").toString(), QStringLiteral("Crime"));
    QCOMPARE(records["HEAT"].value("Saw").toBool(), true);
    QCOMPARE(records["THE MATRIX"].value("Videoformat").toString(), QStringLiteral("320x240"));

    QCOMPARE(cell(films, heat, FoundFilmsModel::Status), QStringLiteral("inserted"));
    QVERIFY(!films.isTicked(heat)); // inserted rows are unticked
    QVERIFY(!(films.flags(films.index(heat, FoundFilmsModel::Title)) & Qt::ItemIsEditable));
    const QString summary = w->summary->text();
    QVERIFY2(summary.startsWith(QStringLiteral("3 films went in. Left out: 1 already in the catalogue; 2 files "
                                               "not catalogued: 1 sample, 1 episode of a series")),
             qPrintable(summary));

    // A second press writes nothing more: the inserted films are locked, the one left stays out.
    QTest::mouseClick(w->insertButton, Qt::LeftButton);
    QCOMPARE(f.catalogue.count(), 4);
    QVERIFY2(w->summary->text().startsWith(QStringLiteral("No film is ticked")), qPrintable(w->summary->text()));
}

void TestDiscScanWindow::titlesEditedInTheirCellAndTicksByClickAndSpace() {
    EntryWindows f;
    DiscScanWindow* w = openOn(f, m_disc);
    QVERIFY(waitForScan(w));
    QVERIFY(QTest::qWaitForWindowActive(w));
    QTest::keyClicks(w->discBox, QStringLiteral("box1"));
    FilmListView* list = w->filmList;
    const FoundFilmsModel& films = *w->films;

    // Double click on the title opens an upper-case box; Enter gives the row its new title.
    const int matrix = rowOf(films, QStringLiteral("THE MATRIX"));
    const QRect titleCell = list->visualRect(films.index(matrix, FoundFilmsModel::Title));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, titleCell.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, titleCell.center());
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    QVERIFY(editor);
    QVERIFY(list->isAncestorOf(editor));
    QCOMPARE(editor->text(), QStringLiteral("THE MATRIX"));
    QCOMPARE(editor->maxLength(), FoundFilmsModel::titleSize());
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("the matrix reloaded"));
    QTest::keyClick(editor, Qt::Key_Return);
    // The editor's text is committed once the event loop runs, as it does for the user.
    QTRY_COMPARE(films.film(matrix).title, QStringLiteral("THE MATRIX RELOADED"));
    QCOMPARE(cell(films, matrix, FoundFilmsModel::Status), QStringLiteral("new"));
    QCOMPARE(cell(films, matrix, FoundFilmsModel::TitleFrom), QStringLiteral("typed"));

    // An emptied title is refused: the film keeps the one it had.
    const int ran = rowOf(films, QStringLiteral("RAN"));
    const QRect ranTitle = list->visualRect(films.index(ran, FoundFilmsModel::Title));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, ranTitle.center());
    QTest::keyClick(list, Qt::Key_F2);
    editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    QVERIFY(editor);
    editor->selectAll();
    QTest::keyClick(editor, Qt::Key_Delete);
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_VERIFY(!list->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == list);
    QCOMPARE(films.film(ran).title, QStringLiteral("RAN"));

    // Space on any cell of a row flips its tick; a click anywhere in the tick cell flips it back.
    const int heat = rowOf(films, QStringLiteral("HEAT"));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(films.index(heat, FoundFilmsModel::Length)).center());
    QTest::keyClick(list, Qt::Key_Space);
    QVERIFY(!films.isTicked(heat));
    const QRect tickCell = list->visualRect(films.index(ran, FoundFilmsModel::Tick));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, tickCell.topRight() + QPoint(-3, 3));
    QVERIFY(!films.isTicked(ran));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, tickCell.center());
    QVERIFY(films.isTicked(ran));

    QTest::mouseClick(w->insertButton, Qt::LeftButton);
    QVERIFY2(f.dialogs.errors.isEmpty(), qPrintable(f.dialogs.errors.join(u'\n')));
    const QMap<QString, QVariantMap> records = recordsByTitle();
    QCOMPARE(records.keys(), (QStringList{"CASABLANCA", "RAN", "THE MATRIX RELOADED"}));
    QCOMPARE(records["THE MATRIX RELOADED"].value("Id").toString(), QStringLiteral("BOX1"));
    QVERIFY2(w->summary->text().startsWith(QStringLiteral("3 films went in. Left out: 1 left unticked")),
             qPrintable(w->summary->text()));
}

void TestDiscScanWindow::aRenamedFilmLeavesTheCatalogueTitleAlone() {
    EntryWindows f;
    f.catalogue.addFilm({.title = QStringLiteral("CASABLANCA"), .id = QStringLiteral("OLD0001")});
    DiscScanWindow* w = openOn(f, m_disc);
    QVERIFY(waitForScan(w));
    QVERIFY(QTest::qWaitForWindowActive(w));
    QTest::keyClicks(w->discBox, QStringLiteral("d2"));
    const FoundFilmsModel& films = *w->films;
    FilmListView* list = w->filmList;
    // Ticking the film the catalogue holds is allowed; the insert still leaves the stored one alone.
    const int casablanca = rowOf(films, QStringLiteral("CASABLANCA"));
    QVERIFY(!films.isTicked(casablanca));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(films.index(casablanca, FoundFilmsModel::Tick)).center());
    QVERIFY(films.isTicked(casablanca));
    // Heat renamed to the catalogue's title: it is unticked at once, as "already in the catalogue".
    const int heat = rowOf(films, QStringLiteral("HEAT"));
    const QRect heatTitle = list->visualRect(films.index(heat, FoundFilmsModel::Title));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, heatTitle.center());
    QTest::keyClick(list, Qt::Key_F2);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    QVERIFY(editor);
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("casablanca"));
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_COMPARE(cell(films, heat, FoundFilmsModel::Status), QStringLiteral("already in the catalogue"));
    QVERIFY(!films.isTicked(heat));

    QTest::mouseClick(w->insertButton, Qt::LeftButton);
    QVERIFY2(f.dialogs.errors.isEmpty(), qPrintable(f.dialogs.errors.join(u'\n')));
    const QMap<QString, QVariantMap> records = recordsByTitle();
    QCOMPARE(records.keys(), (QStringList{"CASABLANCA", "RAN", "THE MATRIX"}));
    QCOMPARE(records["CASABLANCA"].value("Id").toString(), QStringLiteral("OLD0001"));
    QVERIFY(!films.isInserted(casablanca));
    QCOMPARE(cell(films, casablanca, FoundFilmsModel::Status), QStringLiteral("already in the catalogue"));
    QVERIFY2(w->summary->text().startsWith(QStringLiteral("2 films went in. Left out: 2 already in the catalogue")),
             qPrintable(w->summary->text()));
}

void TestDiscScanWindow::refusedInsertsChangeNothing() {
    EntryWindows f;
    DiscScanWindow* w = openOn(f, m_disc);
    QVERIFY(waitForScan(w));
    const int heat = rowOf(*w->films, QStringLiteral("HEAT"));
    QTest::mouseClick(w->insertButton, Qt::LeftButton);
    QCOMPARE(f.dialogs.errors.size(), 1);
    QVERIFY(f.dialogs.errors[0].startsWith(QStringLiteral("Type the disc identifier first")));
    QCOMPARE(f.catalogue.count(), 0);
    QVERIFY(!w->films->isInserted(heat));
    QVERIFY(w->films->isTicked(heat));

    // The catalogue gone from under the window: the engine's error is shown and no row claims to
    // have gone in, so the same films can be inserted once the catalogue is back.
    QTest::keyClicks(w->discBox, QStringLiteral("d3"));
    const QString stored = f.catalogue.catalogueFile() + QStringLiteral(".away");
    QVERIFY(QFile::rename(f.catalogue.catalogueFile(), stored));
    QTest::mouseClick(w->insertButton, Qt::LeftButton);
    QCOMPARE(f.dialogs.errors.size(), 2);
    QVERIFY(!w->films->isInserted(heat));
    QVERIFY(w->films->isTicked(heat));
    QVERIFY(w->summary->text().isEmpty());
    QVERIFY(QFile::rename(stored, f.catalogue.catalogueFile()));
    QCOMPARE(f.catalogue.count(), 0);
    QTest::mouseClick(w->insertButton, Qt::LeftButton);
    QCOMPARE(f.dialogs.errors.size(), 2);
    QCOMPARE(f.catalogue.count(), 4);
}

void TestDiscScanWindow::aScanThatCannotRunIsReported() {
    // The folder for the pictures films carry cannot be made: a file stands where it would go.
    const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
    const QString blocked = m_work.filePath(QStringLiteral("blocked"));
    QVERIFY(writeFile(blocked, "not a folder"));
    qputenv("XDG_DATA_HOME", blocked.toUtf8());
    EntryWindows f;
    DiscScanWindow* w = openOn(f, m_disc);
    const bool ended = waitForScan(w);
    qputenv("XDG_DATA_HOME", dataHome);
    QVERIFY(ended);
    QCOMPARE(f.dialogs.errors.size(), 1);
    QVERIFY2(f.dialogs.errors[0].contains(blocked), qPrintable(f.dialogs.errors[0]));
    QCOMPARE(w->films->rowCount(), 0);
    QVERIFY(w->scanButton->isEnabled());
    QVERIFY(w->chooseButton->isEnabled());
    QVERIFY(!w->cancelButton->isEnabled());
}

void TestDiscScanWindow::droppedFolderOpensTheWindowOnIt() {
    EntryWindows f;
    f.entry->Show();
    bool accepted = false;
    drop(f.entry.get(), {m_disc + QStringLiteral("/Ran")}, &accepted);
    QVERIFY(accepted);
    DiscScanWindow* w = f.entry->discScanWindow();
    QVERIFY(w);
    QVERIFY(w->isVisible());
    QCOMPARE(w->folders(), QStringList{m_disc + QStringLiteral("/Ran")});
    QCOMPARE(f.dialogs.folderDialogs.size(), 0);
    QVERIFY(waitForScan(w));
    QCOMPARE(titles(*w->films), QStringList{"RAN"});
    // The title entry itself took nothing from the drop.
    QVERIFY(f.entry->Edit1->text().isEmpty());
    QCOMPARE(f.catalogue.count(), 0);

    // A folder dropped on the window itself is scanned in its turn.
    bool taken = false;
    drop(w, {m_disc}, &taken);
    QVERIFY(taken);
    QCOMPARE(w->folders(), QStringList{m_disc});
    QVERIFY(waitForScan(w));
    QCOMPARE(w->films->rowCount(), 4);

    // A file dropped still goes to the title entry, as before.
    drop(f.entry.get(), {m_disc + QStringLiteral("/Casablanca (1942).avi")});
    QCOMPARE(f.entry->Edit1->text(), QStringLiteral("CASABLANCA (1942)"));
}

void TestDiscScanWindow::theButtonMovesNoControl() {
    EntryWindows f;
    f.entry->Show();
    QPushButton* button = f.entry->Button5;
    QVERIFY(button->isVisible());
    QVERIFY(f.entry->rect().contains(button->geometry()));
    // It overlaps no other visible control (pictures are background, not controls).
    for (QWidget* other : f.entry->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const auto* picture = qobject_cast<QLabel*>(other);
        if (other == button || !other->isVisible() || (picture && !picture->pixmap().isNull()))
            continue;
        QVERIFY2(!other->geometry().intersects(button->geometry()),
                 qPrintable(other->metaObject()->className() + QStringLiteral(" ") + a11y::nameOf(other)));
    }
    // Both captions fit the button.
    for (LanguageRadio* radio : {f.entry->Radio1, f.entry->Radio2}) {
        QTest::mouseClick(radio, Qt::LeftButton);
        QCOMPARE(cutCaptions({button}), QStringList());
    }
    QCOMPARE(button->text(), QStringLiteral("Whole folder..."));
}

void TestDiscScanWindow::cancelMidScanKeepsWhatWasFound() {
    EntryWindows f;
    DiscScanWindow* w = openOn(f, m_many);
    QTest::keyClicks(w->discBox, QStringLiteral("many"));
    QVERIFY(QTest::qWaitFor([w] { return w->films->rowCount() > 0; }, 60000));
    QVERIFY(w->isScanning());
    QVERIFY(w->cancelButton->isEnabled());
    QVERIFY(!w->insertButton->isEnabled());
    QTest::mouseClick(w->cancelButton, Qt::LeftButton);
    QVERIFY(waitForScan(w));
    const int found = w->films->rowCount();
    QVERIFY2(found < m_manyCount, qPrintable(QString::number(found)));
    QVERIFY2(w->progressText->text().startsWith(QStringLiteral("Scan cancelled.")), qPrintable(w->progressText->text()));
    QVERIFY(w->progress->value() < w->progress->maximum()); // the bar does not claim the scan ended
    QVERIFY(!w->cancelButton->isEnabled());
    // What was found can still go in.
    QVERIFY(w->insertButton->isEnabled());
    QTest::mouseClick(w->insertButton, Qt::LeftButton);
    QVERIFY2(f.dialogs.errors.isEmpty(), qPrintable(f.dialogs.errors.join(u'\n')));
    QCOMPARE(f.catalogue.count(), found);
}

void TestDiscScanWindow::closingMidScanStopsItCleanly() {
    EntryWindows f;
    DiscScanWindow* w = openOn(f, m_many);
    QVERIFY(QTest::qWaitFor([w] { return w->films->rowCount() > 0; }, 60000));
    QVERIFY(w->isScanning());
    QTest::mouseClick(w->closeButton, Qt::LeftButton);
    QVERIFY(!w->isVisible());
    QVERIFY(!w->isScanning()); // the worker has ended
    const int found = w->films->rowCount();
    QTest::qWait(200);
    QCOMPARE(w->films->rowCount(), found); // nothing more arrives
    QVERIFY2(f.dialogs.errors.isEmpty(), qPrintable(f.dialogs.errors.join(u'\n')));
    QCOMPARE(f.catalogue.count(), 0);

    // Opened again on a folder, it scans afresh; the title entry going away mid-scan takes the window
    // and its worker with it.
    f.entry->openDiscScan({m_many});
    QVERIFY(w->isScanning());
    QVERIFY(QTest::qWaitFor([w] { return w->films->rowCount() > 0; }, 60000));
    // Another folder dropped meanwhile is not taken silently in place of the one being scanned.
    drop(f.entry.get(), {m_disc});
    QCOMPARE(w->folders(), QStringList{m_many});
    QVERIFY2(w->summary->text().startsWith(QStringLiteral("A scan is running")), qPrintable(w->summary->text()));
    f.entry.reset();
}

void TestDiscScanWindow::italianThroughout() {
    EntryWindows f;
    f.entry->Show();
    QTest::mouseClick(f.entry->Radio1, Qt::LeftButton);
    QCOMPARE(f.entry->Button5->text(), QStringLiteral("Cartella intera..."));
    DiscScanWindow* w = openOn(f, m_disc);
    QVERIFY(!w->english());
    QCOMPARE(w->windowTitle(), QStringLiteral("Kovalt - Cataloga un disco"));
    QCOMPARE(f.dialogs.folderDialogs.value(0).title, QStringLiteral("Cataloga un disco"));
    QCOMPARE(w->insertButton->text(), QStringLiteral("Inserisci i selezionati"));
    const QList<QPushButton*> buttons{w->chooseButton, w->scanButton, w->cancelButton, w->insertButton,
                                      w->closeButton};
    QCOMPARE(cutCaptions(buttons), QStringList());
    QVERIFY(!w->Radio1->isEnabled() || !w->isScanning()); // the language waits for the scan
    QVERIFY(waitForScan(w));
    QTest::keyClicks(w->discBox, QStringLiteral("it1"));
    const FoundFilmsModel& films = *w->films;
    QCOMPARE(films.headerData(FoundFilmsModel::Title, Qt::Horizontal).toString(), QStringLiteral("Titolo"));
    const int heat = rowOf(films, QStringLiteral("HEAT"));
    QVERIFY2(cell(films, heat, FoundFilmsModel::Status) == QStringLiteral("nuovo"),
             qPrintable(cell(films, heat, FoundFilmsModel::Notes)));
    QCOMPARE(cell(films, rowOf(films, QStringLiteral("RAN")), FoundFilmsModel::TitleFrom),
             QStringLiteral("nome file"));
    QVERIFY(w->progressText->text().startsWith(QStringLiteral("Analisi completata.")));
    QTest::mouseClick(w->insertButton, Qt::LeftButton);
    QVERIFY2(w->summary->text().startsWith(QStringLiteral("4 film inseriti. Esclusi: 2 file non catalogati: 1 campione")),
             qPrintable(w->summary->text()));
    // Back to English in the window itself.
    QTest::mouseClick(w->Radio2, Qt::LeftButton);
    QCOMPARE(w->windowTitle(), QStringLiteral("Kovalt - Catalogue a disc"));
    QCOMPARE(cutCaptions(buttons), QStringList());
    QCOMPARE(cell(films, heat, FoundFilmsModel::Status), QStringLiteral("inserted"));
}

void TestDiscScanWindow::namesTabOrderAndEscape() {
    EntryWindows f;
    DiscScanWindow* w = openOn(f, m_disc);
    QVERIFY(waitForScan(w));
    QCOMPARE(unnamedAccessibles(w), QStringList());
    QCOMPARE(a11y::nameOf(w->discBox), QStringLiteral("Disc identifier"));
    QCOMPARE(a11y::nameOf(w->filmList), QStringLiteral("Films found"));
    QCOMPARE(a11y::nameOf(w->cancelButton), QStringLiteral("Cancel"));

    QVERIFY(QTest::qWaitForWindowActive(w));
    w->folderBox->setFocus();
    QList<QWidget*> visited;
    for (int i = 0; i < 8; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget();
    }
    // The cancel button is skipped while no scan runs.
    const QList<QWidget*> expected{w->chooseButton, w->discBox,      w->scanButton,  w->filmList,
                                   w->leftOutList,  w->insertButton, w->closeButton, w->Radio2};
    QCOMPARE(visited, expected);

    QTest::keyClick(w->filmList, Qt::Key_Escape);
    QVERIFY(!w->isVisible());
}

// F2 or typing on any cell of a row opens its title; Space alone ticks; no typed letter ticks a row
// or jumps to another.
void TestDiscScanWindow::typingAndF2RenameFromAnyCell() {
    EntryWindows f;
    f.catalogue.addFilm({.title = QStringLiteral("CASABLANCA"), .id = QStringLiteral("OLD0001")});
    DiscScanWindow* w = openOn(f, m_disc);
    QVERIFY(waitForScan(w));
    QVERIFY(QTest::qWaitForWindowActive(w));
    FilmListView* list = w->filmList;
    const FoundFilmsModel& films = *w->films;
    const int heat = rowOf(films, QStringLiteral("HEAT"));
    QList<bool> ticks;
    for (int row = 0; row < films.rowCount(); ++row)
        ticks << films.isTicked(row);

    // Typing on the Length cell renames the row, blanks and brackets included.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(films.index(heat, FoundFilmsModel::Length)).center());
    QTest::keyClicks(list, QStringLiteral("d"));
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    QVERIFY(editor);
    QVERIFY(list->isAncestorOf(editor));
    QTest::keyClicks(editor, QStringLiteral("une (1984)"));
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_COMPARE(films.film(heat).title, QStringLiteral("DUNE (1984)"));
    QList<bool> after;
    for (int row = 0; row < films.rowCount(); ++row)
        after << films.isTicked(row);
    QCOMPARE(after, ticks);

    // F2 on the tick cell opens the title too.
    const int ran = rowOf(films, QStringLiteral("RAN"));
    list->setFocus();
    list->setCurrentIndex(films.index(ran, FoundFilmsModel::Tick));
    QTest::keyClick(list, Qt::Key_F2);
    editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    QVERIFY(editor);
    QCOMPARE(editor->text(), QStringLiteral("RAN"));
    QTest::keyClick(editor, Qt::Key_Escape);
    QTRY_VERIFY(QApplication::focusWidget() == list);
    QVERIFY(w->isVisible()); // Escape left the editor, not the window

    // Space alone on the Kind cell ticks; a letter on a locked row's cell does nothing at all.
    list->setCurrentIndex(films.index(ran, FoundFilmsModel::Kind));
    QTest::keyClick(list, Qt::Key_Space);
    QVERIFY(!films.isTicked(ran));
    QTest::keyClick(list, Qt::Key_Space);
    QVERIFY(films.isTicked(ran));
}

// Kind, actor and plot are edited in their cells, the cover chosen or taken away, before the insert.
void TestDiscScanWindow::kindActorPlotAndCoverBeforeTheInsert() {
    EntryWindows f;
    DiscScanWindow* w = openOn(f, m_disc);
    QVERIFY(waitForScan(w));
    QVERIFY(QTest::qWaitForWindowActive(w));
    QTest::keyClicks(w->discBox, QStringLiteral("k1"));
    FilmListView* list = w->filmList;
    const FoundFilmsModel& films = *w->films;
    const int heat = rowOf(films, QStringLiteral("HEAT"));
    const int ran = rowOf(films, QStringLiteral("RAN"));
    const auto editCell = [&](int row, int column, const QString& text) {
        const QRect rect = list->visualRect(films.index(row, column));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, rect.center());
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(editor);
        QVERIFY(list->isAncestorOf(editor));
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
    };
    editCell(heat, FoundFilmsModel::Kind, QStringLiteral("Thriller"));
    QTRY_COMPARE(films.film(heat).record.kind, QStringLiteral("Thriller"));
    editCell(ran, FoundFilmsModel::Actor, QStringLiteral("Tatsuya Nakadai"));
    QTRY_COMPARE(films.film(ran).record.actor, QStringLiteral("Tatsuya Nakadai"));
    editCell(ran, FoundFilmsModel::Plot, QStringLiteral("A lord divides his realm."));
    QTRY_COMPARE(films.film(ran).record.plot, QStringLiteral("A lord divides his realm."));

    // A double click on the cover cell asks for a picture; a file that is no JPEG is refused.
    const QString poster = m_work.filePath(QStringLiteral("ran-poster.jpg"));
    QImage picture(30, 40, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QVERIFY(picture.save(poster, "JPEG"));
    const QString notPicture = m_work.filePath(QStringLiteral("notes.jpg"));
    QVERIFY(writeFile(notPicture, "text"));
    const QRect ranCover = list->visualRect(films.index(ran, FoundFilmsModel::Cover));
    const auto doubleClickCover = [&] {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, ranCover.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, ranCover.center());
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, ranCover.center());
    };
    f.dialogs.fileAnswers.enqueue(notPicture);
    doubleClickCover();
    QCOMPARE(f.dialogs.errors.size(), 1);
    QVERIFY(films.film(ran).record.cover.isEmpty());
    f.dialogs.fileAnswers.enqueue(poster);
    doubleClickCover();
    QCOMPARE(films.film(ran).record.cover, poster);
    QCOMPARE(cell(films, ran, FoundFilmsModel::Cover), QStringLiteral("yes"));
    QVERIFY(!films.index(ran, FoundFilmsModel::Cover).data(Qt::DecorationRole).value<QPixmap>().isNull());
    // Delete on the cover cell leaves the film without one; chosen again, it stays.
    list->setCurrentIndex(films.index(ran, FoundFilmsModel::Cover));
    QTest::keyClick(list, Qt::Key_Delete);
    QVERIFY(films.film(ran).record.cover.isEmpty());
    f.dialogs.fileAnswers.enqueue(poster);
    doubleClickCover();
    QCOMPARE(films.film(ran).record.cover, poster);

    QTest::mouseClick(w->insertButton, Qt::LeftButton);
    QVERIFY2(f.dialogs.errors.size() == 1, qPrintable(f.dialogs.errors.join(u'\n')));
    const QMap<QString, QVariantMap> records = recordsByTitle();
    QCOMPARE(records["HEAT"].value("Kind").toString(), QStringLiteral("Thriller"));
    QCOMPARE(records["RAN"].value("Actors").toString(), QStringLiteral("Tatsuya Nakadai"));
    QCOMPARE(records["RAN"].value("Trama").toString(), QStringLiteral("A lord divides his realm."));
    QCOMPARE(records["RAN"].value("Cover").toString(), poster);
}

// A film the catalogue holds with empty fields this scan fills is offered ticked as "can be
// completed"; the insert fills only those fields.
void TestDiscScanWindow::aCatalogueRecordIsCompleted() {
    EntryWindows f;
    f.catalogue.addFilm({.title = QStringLiteral("HEAT"), .kind = QStringLiteral("Drama"), .id = QStringLiteral("OLD0002")});
    DiscScanWindow* w = openOn(f, m_disc);
    QVERIFY(waitForScan(w));
    QTest::keyClicks(w->discBox, QStringLiteral("c1"));
    const FoundFilmsModel& films = *w->films;
    const int heat = rowOf(films, QStringLiteral("HEAT"));
    QCOMPARE(cell(films, heat, FoundFilmsModel::Status), QStringLiteral("in the catalogue, can be completed: actor, plot"));
    QVERIFY(films.isTicked(heat));
    QTest::mouseClick(w->insertButton, Qt::LeftButton);
    QVERIFY2(f.dialogs.errors.isEmpty(), qPrintable(f.dialogs.errors.join(u'\n')));
    const QMap<QString, QVariantMap> records = recordsByTitle();
    QCOMPARE(records["HEAT"].value("Kind").toString(), QStringLiteral("Drama")); // a filled field stays
    QCOMPARE(records["HEAT"].value("Actors").toString(), QStringLiteral("Al Pacino"));
    QCOMPARE(records["HEAT"].value("Trama").toString(), QStringLiteral("A heist goes wrong."));
    QCOMPARE(records["HEAT"].value("Id").toString(), QStringLiteral("OLD0002"));
    QCOMPARE(f.catalogue.count(), 4);
    QCOMPARE(cell(films, heat, FoundFilmsModel::Status), QStringLiteral("completed"));
    QVERIFY(!films.isTicked(heat));
    QVERIFY2(w->summary->text().startsWith(QStringLiteral("3 films went in, 1 catalogued film completed")),
             qPrintable(w->summary->text()));
}

void TestDiscScanWindow::typedFolderScannedOnEnter() {
    EntryWindows f;
    f.entry->Show();
    f.entry->openDiscScan({});
    DiscScanWindow* w = f.entry->discScanWindow();
    QVERIFY(w);
    QVERIFY(!w->folderBox->isReadOnly());
    w->folderBox->setFocus();
    QTest::keyClicks(w->folderBox, m_disc + QStringLiteral("/Nowhere"));
    QTest::keyClick(w->folderBox, Qt::Key_Return);
    QCOMPARE(f.dialogs.errors.size(), 1);
    QVERIFY(!w->isScanning());
    w->folderBox->clear();
    QTest::keyClicks(w->folderBox, m_disc + QStringLiteral("/Ran"));
    QTest::keyClick(w->folderBox, Qt::Key_Return);
    QVERIFY(waitForScan(w));
    QCOMPARE(w->folders(), QStringList{m_disc + QStringLiteral("/Ran")});
    QCOMPARE(titles(*w->films), QStringList{"RAN"});
    QCOMPARE(f.dialogs.folderDialogs.size(), 0);
}

// The window grows, the list taking the room; the size it is left at is the one it comes back with;
// at its first size every column's header is readable in both languages.
void TestDiscScanWindow::resizableRememberedAndEveryHeaderReadable() {
    EntryWindows f;
    DiscScanWindow* w = openOn(f, m_disc);
    QVERIFY(waitForScan(w));
    QCOMPARE(w->minimumSize(), DiscScanWindow::kSmallest);
    QVERIFY(w->maximumWidth() > DiscScanWindow::kSmallest.width());
    w->resize(DiscScanWindow::kSmallest);
    const QRect smallList = w->filmList->geometry();
    const QRect smallClose = w->closeButton->geometry();
    w->resize(DiscScanWindow::kSmallest + QSize(300, 200));
    QCOMPARE(w->filmList->width(), smallList.width() + 300);
    QVERIFY(w->filmList->height() >= smallList.height() + 150);
    QCOMPARE(w->closeButton->geometry().topLeft(), smallClose.topLeft() + QPoint(300, 200));
    QVERIFY(w->rect().contains(w->closeButton->geometry()));
    QVERIFY(w->rect().contains(w->leftOutList->geometry()));
    QVERIFY(!w->filmList->geometry().intersects(w->leftOutList->geometry()));
    QTest::mouseClick(w->closeButton, Qt::LeftButton);
    QCOMPARE(windowsize::remembered(w->objectName(), {}), DiscScanWindow::kSmallest + QSize(300, 200));

    const QHeaderView* header = w->filmList->horizontalHeader();
    for (LanguageRadio* radio : {w->Radio1, w->Radio2}) {
        radio->click();
        QStringList cut;
        for (int column = 0; column < FoundFilmsModel::ColumnCount; ++column) {
            const QString text = w->films->headerData(column, Qt::Horizontal).toString();
            if (header->fontMetrics().horizontalAdvance(text) + 16 > header->sectionSize(column))
                cut << text;
        }
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u',')));
    }
    // At the first size every column is in sight, the notes keeping at least 160 pixels.
    int columns = 0;
    for (int column = 0; column < FoundFilmsModel::Notes; ++column)
        columns += header->sectionSize(column);
    QVERIFY2(columns + 160 <= DiscScanWindow::kFirstSize.width() - 48, qPrintable(QString::number(columns)));
}

KOVALT_RELOCATED_TEST_MAIN(TestDiscScanWindow)
#include "tst_discscanwindow.moc"
