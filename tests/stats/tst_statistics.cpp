// The statistics window on small catalogues: every figure it shows, the two ranked grids, the
// language captions, and a catalogue made when Videoformat was 7 characters wide.

#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QtTest>

#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/sound/SoundDevice.h"
#include "platform/ui/ScriptedDialogs.h"
#include "platform/widgets/DBGrid.h"
#include "platform/widgets/LanguageRadio.h"
#include "stats/StatisticsFigures.h"
#include "stats/Unit7.h"
#include "store/CatalogueTables.h"
#include "support/TempCatalogue.h"

using Films = QList<Film>;
using Labels = QMap<QString, QString>; // label name -> text shown

namespace {

Film film(const QString& title, bool saw = false) {
    return {.title = title,
            .lenght = QStringLiteral("01:30:00"),
            .filesize = 700.0,
            .videoformat = "640x272",
            .saw = saw};
}

QStringList gridRows(DBGrid* grid) {
    QStringList rows;
    const QAbstractItemModel* model = grid->model();
    for (int r = 0; r < model->rowCount(); ++r)
        rows << model->index(r, 0).data().toString() + u'|' + model->index(r, 1).data().toString();
    return rows;
}

} // namespace

class TstStatistics : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void figures_data();
    void figures();
    void megabytesInTheUsersFormat_data();
    void megabytesInTheUsersFormat();
    void gridsRankKindsAndActors();
    void languageChangesOnlyCaptions();
    void closeReleasesEverythingAndReopens();
    void oldWidthCatalogueOpens();

private:
    std::unique_ptr<TempCatalogue> m_catalogue;
    std::unique_ptr<ui::ScriptedDialogs> m_dialogs;
    std::unique_ptr<RecordingSoundDevice> m_sounds;
    std::unique_ptr<TSTATISTICS> m_window;
    TSTATISTICS* open(const Films& films);
};

void TstStatistics::init() {
    m_catalogue = std::make_unique<TempCatalogue>();
    QVERIFY(m_catalogue->isValid());
    m_dialogs = std::make_unique<ui::ScriptedDialogs>();
    m_sounds = std::make_unique<RecordingSoundDevice>();
}

void TstStatistics::cleanup() {
    m_window.reset();
    STATISTICS = nullptr;
    m_sounds.reset();
    m_dialogs.reset();
    m_catalogue.reset();
}

TSTATISTICS* TstStatistics::open(const Films& films) {
    for (const Film& f : films)
        m_catalogue->addFilm(f);
    m_window = std::make_unique<TSTATISTICS>();
    STATISTICS = m_window.get();
    m_window->Show();
    return m_window.get();
}

void TstStatistics::figures_data() {
    QTest::addColumn<Films>("films");
    QTest::addColumn<Labels>("expected");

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
    QTest::newRow("2 of 3 seen") << Films{film("ALIEN", true), film("BRAZIL", true), film("CUJO")}
                                 << Labels{{"Label4", "2"},
                                           {"Label13", "(66%)"},
                                           {"Label25", "1"},
                                           {"Label26", "(34%)"}};

    // Equal on every measure: the title first in ascending order wins every extreme.
    Films ties;
    for (const char* title : {"ZORRO", "MATRIX", "BABE"})
        ties << Film{.title = title, .lenght = "01:00:00", .filesize = 700.0, .videoformat = "640x480"};
    QTest::newRow("ties broken by title")
        << ties
        << Labels{{"Label9", "BABE"},  {"Label10", "01:00:00"}, {"Label12", "BABE"}, {"Label11", "01:00:00"},
                  {"Label15", "BABE"}, {"Label14", "700 MB"},   {"Label17", "BABE"}, {"Label16", "700 MB"},
                  {"Label21", "BABE"}, {"Label20", "640x480"},  {"Label23", "BABE"}, {"Label22", "640x480"}};

    QTest::newRow("no duration is the shortest, size 0 the smallest")
        << Films{{.title = "LONG", .lenght = "02:10:00", .filesize = 1400.0},
                 {.title = "UNREAD", .lenght = "00:00:00", .filesize = 0.0},
                 {.title = "SHORT", .lenght = "00:40:00", .filesize = 350.0}}
        << Labels{{"Label9", "LONG"},      {"Label10", "02:10:00"}, {"Label12", "UNREAD"},
                  {"Label11", "00:00:00"}, {"Label15", "UNREAD"},   {"Label14", "0 MB"},
                  {"Label17", "LONG"},     {"Label16", "1400 MB"}};

    // By pixels: text order would give 1024x576 as the lowest and 96x64 as the highest.
    Films frames;
    for (const auto& [title, size] :
         {std::pair{"A", "640x480"}, std::pair{"B", "720x304"}, std::pair{"C", "1024x576"},
          std::pair{"D", "96x64"}, std::pair{"E", "1920x1080"}})
        frames << Film{.title = title, .videoformat = size};
    QTest::newRow("frame sizes by pixels")
        << frames
        << Labels{{"Label20", "96x64"}, {"Label21", "D"}, {"Label22", "1920x1080"}, {"Label23", "E"}};
    QTest::newRow("what is not a frame size comes last both ways")
        << Films{{.title = "A", .videoformat = "abc"},      {.title = "B"},
                 {.title = "C", .videoformat = "1280X720"}, {.title = "D", .videoformat = "720x576"},
                 {.title = "E", .videoformat = "7x2x1"},    {.title = "F", .videoformat = "640x"}}
        << Labels{{"Label20", "720x576"}, {"Label21", "D"}, {"Label22", "1280X720"}, {"Label23", "C"}};

    QTest::newRow("999 MB") << Films{{.title = "A", .filesize = 999.0}}
                            << Labels{{"Label28", "0 Kovalt GigaByte"}};
    QTest::newRow("1000 MB") << Films{{.title = "A", .filesize = 400.0}, {.title = "B", .filesize = 600.0}}
                             << Labels{{"Label28", "1 Kovalt GigaByte"}};
    QTest::newRow("a fractional sum counts its whole gigabytes")
        << Films{{.title = "A", .filesize = 1500.5}, {.title = "B", .filesize = 1499.7}}
        << Labels{{"Label28", "3 Kovalt GigaByte"}, {"Label14", "1499.7 MB"}, {"Label16", "1500.5 MB"}};
    QTest::newRow("no sizes at all") << Films{{.title = "A"}, {.title = "B"}}
                                     << Labels{{"Label28", "0 Kovalt GigaByte"}};
    QTest::newRow("12,345 MB") << Films{{.title = "A", .filesize = 12345.0}}
                               << Labels{{"Label28", "12 Kovalt GigaByte"}, {"Label16", "12345 MB"}};
}

void TstStatistics::figures() {
    QFETCH(Films, films);
    QFETCH(Labels, expected);
    QLocale::setDefault(QLocale::c());
    TSTATISTICS* window = open(films);
    QVERIFY(window->isVisible());
    QCOMPARE(m_dialogs->errors, QStringList());
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        auto* label = window->findChild<QLabel*>(it.key());
        QVERIFY2(label, qPrintable(it.key()));
        QCOMPARE(label->text(), it.value());
    }
}

void TstStatistics::megabytesInTheUsersFormat_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("whole") << "en_US" << QVariant(700.0) << "700 MB";
    QTest::newRow("no grouping") << "en_US" << QVariant(1234567.0) << "1234567 MB";
    QTest::newRow("Italian comma") << "it_IT" << QVariant(699.5) << "699,5 MB";
    QTest::newRow("fifteen digits") << "en_US" << QVariant(0.1 + 0.2) << "0.3 MB";
}

void TstStatistics::megabytesInTheUsersFormat() {
    QFETCH(QString, locale);
    QFETCH(QVariant, value);
    QFETCH(QString, text);
    QLocale::setDefault(QLocale(locale));
    QCOMPARE(stats::megabytes(value), text);
    QLocale::setDefault(QLocale::c());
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
    QCOMPARE(gridRows(window->DBGrid1), (QStringList{"|2", "DRAMA|2", "COMEDY|1", "Drama|1"}));
    QCOMPARE(gridRows(window->DBGrid2), (QStringList{"ALLEN|2", "BOGART|2", "|1", "CAINE|1"}));
    QVERIFY(window->DBGrid1->horizontalHeader()->isHidden());
    QVERIFY(!window->DBGrid1->showGrid());
    QCOMPARE(window->DBGrid1->columnWidth(0), 215);
    QCOMPARE(window->DBGrid2->columnWidth(1), 36);
    QCOMPARE(window->DBGrid2->model()->index(0, 1).data(Qt::TextAlignmentRole).value<Qt::Alignment>(),
             Qt::AlignCenter);
}

void TstStatistics::languageChangesOnlyCaptions() {
    TSTATISTICS* window = open({film("ALIEN", true), film("BRAZIL")});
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
    Labels before;
    for (QLabel* label : window->findChildren<QLabel*>())
        before[label->objectName()] = label->text();
    QCOMPARE(before.value("Label5"), "The Longest:");

    QTest::mouseClick(window->Radio1, Qt::LeftButton);
    QCOMPARE(m_sounds->played.size(), 1);
    QVERIFY(m_sounds->played.last().endsWith("Sounds/02.wav"));
    for (QLabel* label : window->findChildren<QLabel*>()) {
        const QString name = label->objectName();
        QCOMPARE(label->text(), italian.value(name, before.value(name)));
    }

    QTest::mouseClick(window->Radio2, Qt::LeftButton);
    QCOMPARE(m_sounds->played.size(), 2);
    for (QLabel* label : window->findChildren<QLabel*>())
        QCOMPARE(label->text(), before.value(label->objectName()));
}

// Closing closes the queries and the table; the next showing (the menu opens the table first)
// counts what the catalogue holds then.
void TstStatistics::closeReleasesEverythingAndReopens() {
    TSTATISTICS* window = open({film("ALIEN", true)});
    QVERIFY(window->Query2->active());
    QVERIFY(window->Close());
    QVERIFY(!window->Table1->active());
    for (db::Query* query : window->findChildren<db::Query*>())
        QVERIFY2(!query->active(), qPrintable(query->objectName()));
    m_catalogue->addFilm(
        {.title = "ZARDOZ", .lenght = "01:45:00", .filesize = 2000.0, .videoformat = "1920x1080"});
    window->Table1->open();
    window->Show();
    QCOMPARE(window->Label1->text(), "2");
    QCOMPARE(window->Label22->text(), "1920x1080");
    QCOMPARE(window->Label17->text(), "ZARDOZ");
    QCOMPARE(window->Label28->text(), "2 Kovalt GigaByte");
}

// A catalogue made with the old 7-character Videoformat keeps opening and cutting at its own width.
void TstStatistics::oldWidthCatalogueOpens() {
    db::TableDef old = store::catalogueDef();
    old.fields[old.fieldIndex(store::field::Videoformat)].size = store::kOldVideoformatSize;
    QVERIFY(QFile::remove(m_catalogue->catalogueFile()));
    db::Table::create(m_catalogue->catalogueFile(), old);
    TSTATISTICS* window =
        open({{.title = "HD", .videoformat = "1920x1080"}, {.title = "SD", .videoformat = "640x480"}});
    QCOMPARE(window->Label20->text(), "1920x10"); // 19,200 pixels as stored
    QCOMPARE(window->Label22->text(), "640x480");
}

QTEST_MAIN(TstStatistics)
#include "tst_statistics.moc"
