// The statistics window on small catalogues: every figure it shows, the two ranked grids, the
// language captions, and a catalogue made when Videoformat was 7 characters wide.

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QScrollBar>
#include <QtTest>

#include "platform/db/Query.h"
#include "platform/db/TableLayout.h"
#include "platform/db/Table.h"
#include "platform/sound/SoundDevice.h"
#include "platform/ui/ScriptedDialogs.h"
#include "platform/widgets/DBGrid.h"
#include "platform/widgets/LanguageRadio.h"
#include "stats/StatisticsFigures.h"
#include "stats/Unit7.h"
#include "store/CatalogueTables.h"
#include "support/GridRows.h"
#include "support/OtherProgramWriting.h"
#include "support/TempCatalogue.h"

using Films = QList<Film>;
using Labels = QMap<QString, QString>; // label name -> text shown

using namespace Qt::StringLiterals;

namespace {

// Every field the figures read gets the same value for each film, so two such films tie on length,
// size and frame size and only the title or the seen mark tells them apart.
Film film(const QString& title, bool saw = false) {
    return {.title = title,
            .lenght = QStringLiteral("01:30:00"),
            .filesize = 700.0,
            .videoformat = "640x272",
            .saw = saw};
}

// The whole of the label's text is inside the label.
bool fits(const QLabel* label) {
    // Measures the text as one line in the label's own font, against the label's width without its
    // frame; text exactly as wide as the label still fits.
    return QFontMetrics(label->font()).horizontalAdvance(label->text()) <= label->contentsRect().width();
}

// Both columns inside the grid's viewport, and no horizontal scroll bar shown.
void verifyColumnsFit(DBGrid* grid) {
    QApplication::processEvents(); // the view lays out its rows and scroll bars
    const QString name = grid->objectName();
    // A failed check leaves only this helper: the failure is recorded, but the calling test goes
    // on to its next statement. The grid's name in the message tells which of the two grids it
    // was.
    QVERIFY2(grid->columnWidth(0) + grid->columnWidth(1) <= grid->viewport()->width(), qPrintable(name));
    QVERIFY2(!grid->horizontalScrollBar()->isVisible(), qPrintable(name));
    // Twenty rows are enough because the grids list the largest counts first, so the widest
    // numbers stand at the top.
    for (int row = 0; row < std::min(grid->model()->rowCount(), 20); ++row) {
        const QString count = grid->model()->index(row, 1).data().toString();
        // The comparison is strict, so a count exactly as wide as its column fails: at least one
        // pixel must be left over.
        QVERIFY2(QFontMetrics(grid->font()).horizontalAdvance(count) < grid->columnWidth(1),
                 qPrintable(name + u' ' + count));
    }
}

} // namespace

// Qt Test runs init and cleanup around each test function, and around each row of a data-driven
// one, so each case starts with its own catalogue, dialogs, sounds and no window. A slot named
// with the suffix _data only fills the table that its namesake reads through QFETCH.
class TstStatistics : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void figures_data();
    void figures();
    void megabytesInTheUsersFormat_data();
    void megabytesInTheUsersFormat();
    void emptyLengthTakesNoPart();
    void gridsRankKindsAndActors();
    void countListsFitTheirGrids_data();
    void countListsFitTheirGrids();
    void largeCountsReadWhole();
    void languageChangesOnlyCaptions();
    void closeReleasesEverythingAndReopens();
    void heldByAnotherProgramSaysSoInTheWindowsLanguage();
    void oldWidthCatalogueOpens();

private:
    // Members are destroyed in reverse order, so the window, declared last, goes before the
    // catalogue it reads.
    std::unique_ptr<TempCatalogue> m_catalogue;
    // Gathers the error messages in a list, so a test can compare them with what it expects.
    std::unique_ptr<ui::ScriptedDialogs> m_dialogs;
    std::unique_ptr<RecordingSoundDevice> m_sounds;
    std::unique_ptr<TSTATISTICS> m_window;
    // Stores the films, then makes and shows the window. The pointer returned is owned by
    // m_window, so it is good only until cleanup or another call of open.
    TSTATISTICS* open(const Films& films);
};

void TstStatistics::init() {
    m_catalogue = std::make_unique<TempCatalogue>();
    // If this fails, Qt Test does not run the test function that would have followed.
    QVERIFY(m_catalogue->isValid());
    m_dialogs = std::make_unique<ui::ScriptedDialogs>();
    m_sounds = std::make_unique<RecordingSoundDevice>();
}

void TstStatistics::cleanup() {
    // The window goes first, while the catalogue its table and queries read still exists and the
    // dialogs and sounds it may call on are still there.
    m_window.reset();
    // The global does not own the window; left alone, it would point at the object just destroyed.
    STATISTICS = nullptr;
    m_sounds.reset();
    m_dialogs.reset();
    m_catalogue.reset();
}

TSTATISTICS* TstStatistics::open(const Films& films) {
    // The records go in before the window is made, so its first showing already counts them. Films
    // that a test stored earlier stay and are counted too.
    for (const Film& f : films)
        m_catalogue->addFilm(f);
    m_window = std::make_unique<TSTATISTICS>();
    // Set before Show, so the global already points at this window while the showing runs.
    STATISTICS = m_window.get();
    m_window->Show();
    return m_window.get();
}

// Each row names only the labels it is about; a label missing from the map is not checked for that
// row.
void TstStatistics::figures_data() {
    QTest::addColumn<Films>("films");
    QTest::addColumn<Labels>("expected");

    // Label1 is the number of films, Label4 and Label13 the seen ones and their share, Label25 and
    // Label26 those still to see and their share.
    QTest::newRow("one film, seen") << Films{film("ALIEN", true)}
                                    << Labels{{"Label1", "1"},
                                              {"Label4", "1"},
                                              {"Label13", "(100%)"},
                                              {"Label25", "0"},
                                              {"Label26", "(0%)"}};
    QTest::newRow("none seen") << Films{film("ALIEN"), film("BRAZIL")}
                               << Labels{{"Label1", "2"},
                                         {"Label4", "0"},
                                         {"Label13", "(0%)"},
                                         {"Label25", "2"},
                                         {"Label26", "(100%)"}};
    // The two shares must add up to 100. Two of three is 66.67, cut to 66, and the rest is 100 -
    // 66 = 34; cutting 33.33 on its own would give 33 and a sum of 99.
    QTest::newRow("2 of 3 seen") << Films{film("ALIEN", true), film("BRAZIL", true), film("CUJO")}
                                 << Labels{{"Label4", "2"},
                                           {"Label13", "(66%)"},
                                           {"Label25", "1"},
                                           {"Label26", "(34%)"}};

    // Equal on every measure: the title first in ascending order wins every extreme.
    Films ties;
    // Stored in descending order of title, so a window that kept the first or the last record
    // stored could not pass for one that sorts: ZORRO is stored first, yet BABE must win.
    for (const char* title : {"ZORRO", "MATRIX", "BABE"})
        ties << Film{.title = title, .lenght = "01:00:00", .filesize = 700.0, .videoformat = "640x480"};
    QTest::newRow("ties broken by title")
        << ties
        << Labels{{"Label9", "BABE"},  {"Label10", "01:00:00"}, {"Label12", "BABE"}, {"Label11", "01:00:00"},
                  {"Label15", "BABE"}, {"Label14", "700 MB"},   {"Label17", "BABE"}, {"Label16", "700 MB"},
                  {"Label21", "BABE"}, {"Label20", "640x480"},  {"Label23", "BABE"}, {"Label22", "640x480"}};

    // A zero is a value and takes part: UNREAD wins both the shortest and the smallest. The next
    // row leaves the fields unset instead, and there the record is passed over.
    QTest::newRow("no duration is the shortest, size 0 the smallest")
        << Films{{.title = "LONG", .lenght = "02:10:00", .filesize = 1400.0},
                 {.title = "UNREAD", .lenght = "00:00:00", .filesize = 0.0},
                 {.title = "SHORT", .lenght = "00:40:00", .filesize = 350.0}}
        << Labels{{"Label9", "LONG"},      {"Label10", "02:10:00"}, {"Label12", "UNREAD"},
                  {"Label11", "00:00:00"}, {"Label15", "UNREAD"},   {"Label14", "0 MB"},
                  {"Label17", "LONG"},     {"Label16", "1400 MB"}};

    // CSV imports leave lengths and sizes out: such records are no extreme of what they lack.
    QTest::newRow("records without a length or size take no part")
        << Films{{.title = "BLANK"},
                 {.title = "LONG", .lenght = "02:10:00", .filesize = 1400.0},
                 {.title = "SHORT", .lenght = "00:40:00", .filesize = 350.0}}
        << Labels{{"Label9", "LONG"},      {"Label10", "02:10:00"}, {"Label12", "SHORT"},
                  {"Label11", "00:40:00"}, {"Label15", "SHORT"},    {"Label14", "350 MB"},
                  {"Label17", "LONG"},     {"Label16", "1400 MB"}};
    // With no record to take an extreme from, title and value both stay empty; no "0 MB" appears.
    QTest::newRow("no record has a length or size")
        << Films{{.title = "A"}, {.title = "B"}}
        << Labels{{"Label9", ""},  {"Label10", ""}, {"Label12", ""}, {"Label11", ""},
                  {"Label15", ""}, {"Label14", ""}, {"Label17", ""}, {"Label16", ""}};

    // By pixels: text order would give 1024x576 as the lowest and 96x64 as the highest.
    Films frames;
    // Width times height gives A 307,200, B 218,880, C 589,824, D 6,144 and E 2,073,600, so D is
    // the lowest and E the highest.
    for (const auto& [title, size] :
         {std::pair{"A", "640x480"}, std::pair{"B", "720x304"}, std::pair{"C", "1024x576"},
          std::pair{"D", "96x64"}, std::pair{"E", "1920x1080"}})
        frames << Film{.title = title, .videoformat = size};
    QTest::newRow("frame sizes by pixels")
        << frames
        << Labels{{"Label20", "96x64"}, {"Label21", "D"}, {"Label22", "1920x1080"}, {"Label23", "E"}};
    // Only C and D can be read as width by height: 921,600 and 414,720 pixels. A capital X is
    // accepted and shown as stored. Nothing, "abc", a third number or a missing height may win
    // neither end, though each still counts as a record.
    QTest::newRow("what is not a frame size comes last both ways")
        << Films{{.title = "A", .videoformat = "abc"},      {.title = "B"},
                 {.title = "C", .videoformat = "1280X720"}, {.title = "D", .videoformat = "720x576"},
                 {.title = "E", .videoformat = "7x2x1"},    {.title = "F", .videoformat = "640x"}}
        << Labels{{"Label20", "720x576"}, {"Label21", "D"}, {"Label22", "1280X720"}, {"Label23", "C"}};

    // A gigabyte is 1000 MB here and the part below a whole one is cut, so 999 gives 0, not 1.
    QTest::newRow("999 MB") << Films{{.title = "A", .filesize = 999.0}}
                            << Labels{{"Label28", "0 Kovalt GigaByte"}};
    // The cut is made on the total: 400 + 600 reaches 1, while each film alone would give 0.
    QTest::newRow("1000 MB") << Films{{.title = "A", .filesize = 400.0}, {.title = "B", .filesize = 600.0}}
                             << Labels{{"Label28", "1 Kovalt GigaByte"}};
    // Fractions must be summed before the cut: 1500.5 + 1499.7 = 3000.2, which gives 3. Cutting
    // each size to whole megabytes first would give 2999, and so 2.
    QTest::newRow("a fractional sum counts its whole gigabytes")
        << Films{{.title = "A", .filesize = 1500.5}, {.title = "B", .filesize = 1499.7}}
        << Labels{{"Label28", "3 Kovalt GigaByte"}, {"Label14", "1499.7 MB"}, {"Label16", "1500.5 MB"}};
    // Unlike the extremes, which stay empty, a total over no sizes reads 0.
    QTest::newRow("no sizes at all") << Films{{.title = "A"}, {.title = "B"}}
                                     << Labels{{"Label28", "0 Kovalt GigaByte"}};
    // 12.345 is cut to 12, and the size itself is written without a thousands separator.
    QTest::newRow("12,345 MB") << Films{{.title = "A", .filesize = 12345.0}}
                               << Labels{{"Label28", "12 Kovalt GigaByte"}, {"Label16", "12345 MB"}};
}

void TstStatistics::figures() {
    QFETCH(Films, films);
    QFETCH(Labels, expected);
    // Sizes are written in the default locale; C fixes the decimal point, so "1499.7 MB" is
    // expected whatever the machine's settings.
    QLocale::setDefault(QLocale::c());
    TSTATISTICS* window = open(films);
    QVERIFY(window->isVisible());
    // Checked before the labels, so a showing that ended in an error message is reported as that
    // and not as a wrong figure.
    QCOMPARE(m_dialogs->errors, QStringList());
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        auto* label = window->findChild<QLabel*>(it.key());
        // Stops with the label's name if the window has no such label, before the pointer is used.
        QVERIFY2(label, qPrintable(it.key()));
        QCOMPARE(label->text(), it.value());
    }
}

void TstStatistics::megabytesInTheUsersFormat_data() {
    QTest::addColumn<QString>("locale");
    // The column is a QVariant because that is what the value is passed to stats::megabytes as.
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("whole") << "en_US" << QVariant(700.0) << "700 MB";
    // The en_US locale would group this as 1,234,567; the separators must be left out.
    QTest::newRow("no grouping") << "en_US" << QVariant(1234567.0) << "1234567 MB";
    QTest::newRow("Italian comma") << "it_IT" << QVariant(699.5) << "699,5 MB";
    // As a double this sum is 0.30000000000000004; at fifteen significant digits it reads 0.3.
    QTest::newRow("fifteen digits") << "en_US" << QVariant(0.1 + 0.2) << "0.3 MB";
}

void TstStatistics::megabytesInTheUsersFormat() {
    QFETCH(QString, locale);
    QFETCH(QVariant, value);
    QFETCH(QString, text);
    QLocale::setDefault(QLocale(locale));
    QCOMPARE(stats::megabytes(value), text);
    // The default locale holds for the whole process, so C is set again for the tests that follow.
    QLocale::setDefault(QLocale::c());
}

// A length cleared to an empty text (not null) is no length either.
void TstStatistics::emptyLengthTakesNoPart() {
    // One second is shorter than any other film here, so this title would win the shortest if its
    // length still counted.
    m_catalogue->addFilm({.title = "CLEARED", .lenght = "00:00:01"});
    {
        const QString file = m_catalogue->catalogueFile();
        // The inner block closes this connection before the window opens the same file.
        db::sql::Connection conn = db::sql::open(file, db::sql::OpenMode::ReadWrite);
        db::sql::exec(conn.get(), QStringLiteral("UPDATE records SET Lenght = '' WHERE Title = 'CLEARED'"),
                      file);
    }
    // The catalogue now holds both films; the cleared one must leave the shortest to SHORT.
    TSTATISTICS* window = open({{.title = "SHORT", .lenght = "00:40:00"}});
    QCOMPARE(window->Label12->text(), "SHORT");
    QCOMPARE(window->Label11->text(), "00:40:00");
}

// Most titles first, ties in ascending order of the text; letter case makes two kinds; records
// without a kind or actor form their own group with an empty first cell.
void TstStatistics::gridsRankKindsAndActors() {
    TSTATISTICS* window = open({{.title = "A", .kind = "DRAMA", .actors = "BOGART"},
                                {.title = "B", .kind = "DRAMA", .actors = "BOGART"},
                                {.title = "C", .kind = "Drama", .actors = "ALLEN"},
                                {.title = "D", .kind = "COMEDY"},
                                {.title = "E", .actors = "ALLEN"},
                                {.title = "F", .actors = "CAINE"}});
    // Each string is one row, its text and count parted by a bar. E and F have no kind, so the
    // empty group ties with DRAMA at 2 and sorts before it; "Drama" stays apart from "DRAMA" and
    // comes after COMEDY.
    QCOMPARE(gridRows(window->DBGrid1), (QStringList{"|2", "DRAMA|2", "COMEDY|1", "Drama|1"}));
    // ALLEN has C and E, BOGART has A and B; D, without an actor, forms the empty group of 1,
    // ahead of CAINE.
    QCOMPARE(gridRows(window->DBGrid2), (QStringList{"ALLEN|2", "BOGART|2", "|1", "CAINE|1"}));
    QVERIFY(window->DBGrid1->horizontalHeader()->isHidden());
    QVERIFY(!window->DBGrid1->showGrid());
    QCOMPARE(window->DBGrid1->columnWidth(0), 215);
    QCOMPARE(window->DBGrid2->columnWidth(1), 36);
    QCOMPARE(window->DBGrid2->model()->index(0, 1).data(Qt::TextAlignmentRole).value<Qt::Alignment>(),
             Qt::AlignCenter);
}

void TstStatistics::countListsFitTheirGrids_data() {
    QTest::addColumn<Films>("films");
    QTest::newRow("one kind, one actor") << Films{{.title = "A", .kind = "DRAMA", .actors = "BOGART"}};
    Films many; // more rows than the grids show: a vertical scroll bar narrows them
    // Kinds and actors are all different, so both grids get twelve rows of count 1 and a single
    // data row tests the two of them.
    for (int i = 0; i < 12; ++i)
        many << Film{.title = QStringLiteral("FILM %1").arg(i),
                     .kind = QStringLiteral("KIND %1").arg(i),
                     .actors = QStringLiteral("ACTOR %1").arg(i)};
    QTest::newRow("more kinds than rows shown") << many;
}

void TstStatistics::countListsFitTheirGrids() {
    QFETCH(Films, films);
    TSTATISTICS* window = open(films);
    verifyColumnsFit(window->DBGrid1);
    verifyColumnsFit(window->DBGrid2);
}

// 20,000 films, half of them seen, all of one kind and actor: every number whole (five digits no
// longer fit the designed labels), and room for the eight digits of 10,000,000 in each label.
void TstStatistics::largeCountsReadWhole() {
    {
        const QString file = m_catalogue->catalogueFile();
        db::sql::Connection conn = db::sql::open(file, db::sql::OpenMode::ReadWrite);
        // The insert and the recount are committed together, so the window never finds one without
        // the other.
        db::sql::Transaction tx(conn.get(), file);
        // The recursive query yields 0 to 19,999, one film each. Saw is i % 2, so the 10,000 odd
        // numbers are the seen films.
        db::sql::exec(
            conn.get(),
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 19999) "
                           "INSERT INTO records(Title, Kind, Actors, Saw) "
                           "SELECT printf('FILM %05d', i), 'DRAMA', 'BOGART', i % 2 FROM n"),
            file);
        db::sql::recount(conn.get(), file);
        tx.commit();
    }
    // An empty list adds nothing: the window counts just the rows inserted above.
    TSTATISTICS* window = open({});
    QCOMPARE(window->Label1->text(), "20000");
    QCOMPARE(window->Label4->text(), "10000");
    QCOMPARE(window->Label25->text(), "10000");
    QCOMPARE(gridRows(window->DBGrid1), QStringList{"DRAMA|20000"});
    QCOMPARE(gridRows(window->DBGrid2), QStringList{"BOGART|20000"});
    verifyColumnsFit(window->DBGrid1);
    verifyColumnsFit(window->DBGrid2);
    // Each label is measured twice, first with its real number and then with eight digits written
    // straight into it, which tests the room without storing ten million films.
    for (QLabel* label : {window->Label1, window->Label4, window->Label25}) {
        QVERIFY2(fits(label), qPrintable(label->objectName()));
        label->setText(QStringLiteral("10000000"));
        QVERIFY2(fits(label), qPrintable(label->objectName()));
    }
    // The widened numbers stay clear of their captions in both languages.
    for (LanguageRadio* radio : {window->Radio1, window->Radio2}) {
        // Captions differ in length between the languages, so the gap is measured again after each
        // switch.
        QTest::mouseClick(radio, Qt::LeftButton);
        for (const auto& [caption, number] :
             {std::pair{window->Label3, window->Label4}, std::pair{window->Label24, window->Label25}}) {
            // The end of the text is used, not the label's right edge, since a label may be wider
            // than its caption. Both positions are in the parent's coordinates, so the comparison
            // holds only while caption and number share a parent.
            const int captionEnd =
                caption->x() + QFontMetrics(caption->font()).horizontalAdvance(caption->text());
            // Measured back from the right edge, as for a number set flush right: the place where
            // eight digits would begin.
            const int numberStart =
                number->geometry().right() -
                QFontMetrics(number->font()).horizontalAdvance(QStringLiteral("10000000"));
            QVERIFY2(captionEnd < numberStart, qPrintable(caption->text()));
        }
    }
}

void TstStatistics::languageChangesOnlyCaptions() {
    TSTATISTICS* window = open({film("ALIEN", true), film("BRAZIL")});
    // Holds only the captions that change. A label absent from this map, such as one showing a
    // figure or a title, must keep its text.
    const Labels italian{{"Label2", "TOTALE TITOLI"},
                         {"Label3", "Film Visti:"},
                         {"Label5", "Il pi\u00f9 lungo:"},
                         {"Label6", "Il pi\u00f9 corto:"},
                         {"Label7", "Il pi\u00f9 piccolo:"},
                         {"Label8", "Il pi\u00f9 grande:"},
                         {"Label18", "La ris. pi\u00f9 bassa:"},
                         {"Label19", "La ris. pi\u00f9 alta:"},
                         {"Label24", "Da Vedere:"},
                         {"Label27", "Hai un totale di"},
                         {"Label29", "Genere"},
                         {"Label30", "Totale"},
                         {"Label32", "Totale"},
                         {"Label31", "Interprete"}};
    // Taken before any click, so it holds both the English captions and the figures, each under
    // its label's name.
    Labels before;
    for (QLabel* label : window->findChildren<QLabel*>())
        before[label->objectName()] = label->text();
    // Makes sure the window started in English; otherwise the comparisons below would start from
    // the wrong language.
    QCOMPARE(before.value("Label5"), "The Longest:");

    QTest::mouseClick(window->Radio1, Qt::LeftButton);
    // One click plays exactly one sound, so the count also catches a switch that fires twice.
    QCOMPARE(m_sounds->played.size(), 1);
    QVERIFY(m_sounds->played.last().endsWith("Sounds/02.wav"));
    for (QLabel* label : window->findChildren<QLabel*>()) {
        const QString name = label->objectName();
        // The fallback does the work: a label without an Italian text is compared with what it
        // showed before.
        QCOMPARE(label->text(), italian.value(name, before.value(name)));
    }

    QTest::mouseClick(window->Radio2, Qt::LeftButton);
    QCOMPARE(m_sounds->played.size(), 2);
    // Going back must restore every label, not only the captions, so no figure may be lost on the
    // way.
    for (QLabel* label : window->findChildren<QLabel*>())
        QCOMPARE(label->text(), before.value(label->objectName()));
}

// Closing closes the queries and the table; the next showing (the menu opens the table first)
// counts what the catalogue holds then.
void TstStatistics::closeReleasesEverythingAndReopens() {
    TSTATISTICS* window = open({film("ALIEN", true)});
    // Shows that a query was open to begin with; without this, the checks after Close could pass
    // on queries that never ran.
    QVERIFY(window->Query2->active());
    QVERIFY(window->Close());
    QVERIFY(!window->Table1->active());
    // Goes through all the queries the window owns, so one added later is covered as well.
    for (db::Query* query : window->findChildren<db::Query*>())
        QVERIFY2(!query->active(), qPrintable(query->objectName()));
    // Added while the window is closed, and larger than ALIEN in both size and frame, so old
    // figures kept from the first showing would be noticed.
    m_catalogue->addFilm(
        {.title = "ZARDOZ", .lenght = "01:45:00", .filesize = 2000.0, .videoformat = "1920x1080"});
    window->Table1->open();
    window->Show();
    QCOMPARE(window->Label1->text(), "2");
    QCOMPARE(window->Label22->text(), "1920x1080");
    QCOMPARE(window->Label17->text(), "ZARDOZ");
    // 700 + 2000 = 2700 MB, cut to 2.
    QCOMPARE(window->Label28->text(), "2 Kovalt GigaByte");
}

// Shown while another program holds the catalogue past the wait (made short here): the plain
// message in the window's language; once the other program is done, the next showing counts.
void TstStatistics::heldByAnotherProgramSaysSoInTheWindowsLanguage() {
    TSTATISTICS* window = open({film("ALIEN", true)});
    QTest::mouseClick(window->Radio1, Qt::LeftButton); // Italiano
    QVERIFY(window->Close());
    // The table is opened before the other program takes hold, so it is the showing itself that
    // meets the held catalogue.
    window->Table1->open();
    support::OtherProgramWriting other(m_catalogue->catalogueFile());
    // Must be set before Show, which does the waiting, and is removed straight after so that later
    // showings wait their usual time.
    qputenv("KOVALT_BUSY_WAIT_MS", "300");
    window->Show();
    qunsetenv("KOVALT_BUSY_WAIT_MS");
    // The whole list is compared: one message and no more, although the showing has several
    // figures to read.
    QCOMPARE(m_dialogs->errors,
             QStringList{u"Un altro programma sta modificando il catalogo; riprova quando avr\u00e0 finito."_s});
    other.finish();
    // The window is closed and its table opened again, the same steps as after an ordinary
    // showing; a failed one needs nothing more.
    window->Close();
    window->Table1->open();
    // Drops the message already checked, so the next comparison sees only what the second showing
    // reports.
    m_dialogs->errors.clear();
    window->Show();
    QCOMPARE(m_dialogs->errors, QStringList());
    QCOMPARE(window->Label1->text(), "1");
}

// A catalogue made with the old 7-character Videoformat keeps opening and cutting at its own width.
void TstStatistics::oldWidthCatalogueOpens() {
    db::TableDef old = store::catalogueDef();
    // Only this field's width is changed; the rest of the definition is today's.
    old.fields[old.fieldIndex(store::field::Videoformat)].size = store::kOldVideoformatSize;
    // The catalogue made by init has the present width and must go first, so that the one created
    // next is the old kind.
    QVERIFY(QFile::remove(m_catalogue->catalogueFile()));
    db::Table::create(m_catalogue->catalogueFile(), old);
    TSTATISTICS* window =
        open({{.title = "HD", .videoformat = "1920x1080"}, {.title = "SD", .videoformat = "640x480"}});
    // "1920x1080" has nine characters and is cut to seven on storing. The HD film therefore ranks
    // below the 307,200 pixels of "640x480", which fits whole.
    QCOMPARE(window->Label20->text(), "1920x10"); // 19,200 pixels as stored
    QCOMPARE(window->Label22->text(), "640x480");
}

// The tests show real widgets and click on them, so they need the application object this macro
// creates before running the class.
QTEST_MAIN(TstStatistics)
#include "tst_statistics.moc"
