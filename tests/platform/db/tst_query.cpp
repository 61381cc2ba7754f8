// Local SQL: the statistics window's ten queries with their exact text, and what is refused.

#include <QtTest>

#include "platform/db/Query.h"
#include "store/CatalogueTables.h"
#include "support/ErrorOf.h"
#include "support/TempCatalogue.h"

using db::EngineError;
using db::Query;

namespace {

// The quoted table name carries an alias and a file name, ":KOVALT:Kovalt.DB", and is the sole tie
// between a query and the test catalogue. kSideBySide further down is built from this string at
// start-up, so it must stay defined after it.
const QString kFrom = QStringLiteral("FROM \":KOVALT:Kovalt.DB\"");

// Every row as "value|value", values as a data-aware control shows them.
QStringList rowsOf(Query& query) {
    // Walks the query from its first row and leaves the cursor on the last one, so a caller that
    // checks recNo() must do so before calling. A query without rows gives an empty list, which
    // relies on eof() being true straight after first().
    QStringList rows;
    const QList<db::FieldDef> fields = query.fields();
    for (query.first(); !query.eof(); query.next()) {
        QStringList cells;
        // The field's type decides the text, so a size of 10.0 reads "10" and a seen film reads
        // "True"; the expected rows are written in that form.
        for (const db::FieldDef& f : fields)
            cells << db::DataSet::displayText(query.value(f.name), f.type);
        rows << cells.join(u'|');
        // recNo() counts from zero: with six rows the walk stops at 5, before next() is asked to
        // go past the end.
        if (query.recNo() == query.recordCount() - 1)
            break;
    }
    return rows;
}

} // namespace

// One catalogue of six films is made before the first test and shared by them all, so no test may
// change it; the refusal tests count the films again for that reason. Queries are run alone
// through open() and in a group through openTogether(), and both ways must give the same rows and
// the same errors.
class TstQuery : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void statistics_data();
    void statistics();
    void refused_data();
    void refused();
    void openedTogetherAsAlone();
    void refusedTogether_data();
    void refusedTogether();

private:
    std::unique_ptr<TempCatalogue> m_cat;
};

void TstQuery::initTestCase() {
    m_cat = std::make_unique<TempCatalogue>();
    QVERIFY(m_cat->isValid());
    // The expected rows depend on these values together. BRAZIL and DUNE tie at 1400 to test the
    // order by title, "Drama" differs from "DRAMA" in case alone, EXTRA has no actors, and three
    // films are seen. A changed or added film alters sums, groups and the count of 6 checked
    // elsewhere.
    const QList<Film> films{
        {.title = "ALIEN",
         .kind = "SCI-FI",
         .lenght = "01:57:00",
         .filesize = 700.0,
         .actors = "SIGOURNEY WEAVER",
         .videoformat = "640x272",
         .saw = true},
        {.title = "BRAZIL",
         .kind = "COMEDY",
         .lenght = "02:22:00",
         .filesize = 1400.0,
         .actors = "JONATHAN PRYCE",
         .videoformat = "720x576"},
        {.title = "CASABLANCA",
         .kind = "DRAMA",
         .lenght = "01:42:00",
         .filesize = 650.0,
         .actors = "HUMPHREY BOGART",
         .videoformat = "1024x576",
         .saw = true},
        {.title = "DUNE",
         .kind = "SCI-FI",
         .lenght = "02:17:00",
         .filesize = 1400.0,
         .actors = "KYLE MACLACHLAN",
         .videoformat = "96x64",
         .saw = true},
        {.title = "EXTRA", .kind = "Drama", .lenght = "00:05:00", .filesize = 10.0, .videoformat = "640x96"},
        {.title = "FARGO",
         .kind = "DRAMA",
         .lenght = "01:38:00",
         .filesize = 700.0,
         .actors = "FRANCES MCDORMAND",
         .videoformat = "640x480"},
    };
    for (const Film& film : films)
        m_cat->addFilm(film);
}

void TstQuery::cleanupTestCase() {
    m_cat.reset();
}

void TstQuery::statistics_data() {
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("columns");
    // A row of data may list fewer rows than the query gives, as the comparison stops at the
    // length of this list.
    QTest::addColumn<QStringList>("rows"); // the leading rows expected

    // ALIEN, CASABLANCA and DUNE are seen, hence 3. The count has no alias, so its column is named
    // by its own text.
    QTest::newRow("Query1 seen") << QStringList{"SELECT DISTINCT Saw, COUNT(*)", kFrom, "WHERE SAW=TRUE",
                                                "GROUP BY Saw", "ORDER BY Saw"}
                                 << QStringList{"Saw", "COUNT(*)"} << QStringList{"True|3"};
    QTest::newRow("Query2 longest") << QStringList{"SELECT DISTINCT Title, Lenght", kFrom,
                                                   "ORDER BY Lenght DESC, title"}
                                    << QStringList{"Title", "Lenght"}
                                    << QStringList{"BRAZIL|02:22:00", "DUNE|02:17:00"};
    QTest::newRow("Query3 shortest") << QStringList{"SELECT DISTINCT Title, Lenght", kFrom,
                                                    "ORDER BY Lenght Asc, title"}
                                     << QStringList{"Title", "Lenght"} << QStringList{"EXTRA|00:05:00"};
    QTest::newRow("Query4 smallest") << QStringList{"SELECT DISTINCT Title, Filesize", kFrom,
                                                    "ORDER BY Filesize ASC, Title"}
                                     << QStringList{"Title", "Filesize"}
                                     << QStringList{"EXTRA|10", "CASABLANCA|650"};
    // DESC binds to Filesize alone; the two films of 1400 still come in ascending title order,
    // BRAZIL before DUNE.
    QTest::newRow("Query5 biggest, ties by title")
        << QStringList{"SELECT DISTINCT Title, Filesize", kFrom, "ORDER BY Filesize DESC, Title"}
        << QStringList{"Title", "Filesize"} << QStringList{"BRAZIL|1400", "DUNE|1400"};
    // Strings order as text: "1024x576" first, "96x64" last, "640x96" after "640x480".
    QTest::newRow("Query6 lowest resolution")
        << QStringList{"SELECT DISTINCT Title, Videoformat", kFrom, "ORDER BY Videoformat ASC, title"}
        << QStringList{"Title", "Videoformat"}
        << QStringList{"CASABLANCA|1024x576", "ALIEN|640x272",  "FARGO|640x480",
                       "EXTRA|640x96",       "BRAZIL|720x576", "DUNE|96x64"};
    QTest::newRow("Query7 highest resolution")
        << QStringList{"SELECT DISTINCT Title, Videoformat", kFrom, "ORDER BY Videoformat DESC, title"}
        << QStringList{"Title", "Videoformat"} << QStringList{"DUNE|96x64"};
    // A sum without an alias is named "SUM OF Filesize", unlike COUNT(*), which keeps its text.
    // The total is 700 + 1400 + 650 + 1400 + 10 + 700 = 4860.
    QTest::newRow("Query8 total size") << QStringList{"SELECT SUM(Filesize)", kFrom}
                                       << QStringList{"SUM OF Filesize"} << QStringList{"4860"};
    // "Drama" and "DRAMA" are two kinds; ties in ascending order of the text.
    QTest::newRow("Query9 per kind") << QStringList{"SELECT DISTINCT Kind, COUNT(*) AS tot", kFrom,
                                                    "GROUP BY Kind", "ORDER BY tot desc, kind"}
                                     << QStringList{"Kind", "tot"}
                                     << QStringList{"DRAMA|2", "SCI-FI|2", "COMEDY|1", "Drama|1"};
    // Each of the six groups counts 1, so the actors' text alone sets the order, and EXTRA's empty
    // text sorts first as "|1".
    QTest::newRow("Query10 per actor, empty is a group")
        << QStringList{"SELECT DISTINCT Actors, COUNT(*) AS tot", kFrom, "GROUP BY Actors",
                       "ORDER BY tot desc, Actors"}
        << QStringList{"Actors", "tot"} << QStringList{"|1", "FRANCES MCDORMAND|1", "HUMPHREY BOGART|1"};
}

void TstQuery::statistics() {
    QFETCH(QStringList, lines);
    QFETCH(QStringList, columns);
    QFETCH(QStringList, rows);
    Query query;
    query.setSql(lines);
    query.open();
    // Checked before rowsOf(), whose own first() would hide a wrong starting row.
    QCOMPARE(query.recNo(), 0); // the cursor is on the first row
    QStringList names;
    for (const db::FieldDef& f : query.fields())
        names << f.name;
    QCOMPARE(names, columns);
    // If the query gives too few rows, mid() returns a shorter list and the comparison fails.
    QCOMPARE(rowsOf(query).mid(0, rows.size()), rows);
}

void TstQuery::refused_data() {
    QTest::addColumn<QStringList>("lines");
    // Just the start is compared, because some messages go on with text that varies, such as a
    // path.
    QTest::addColumn<QString>("message"); // the start of the error
    QTest::newRow("delete") << QStringList{"DELETE", kFrom} << "Only SELECT queries can be run";
    // The first statement is valid by itself, so the refusal has to come from what follows the
    // semicolon.
    QTest::newRow("second statement")
        << QStringList{"SELECT COUNT(*)", kFrom + "; DELETE " + kFrom} << "Only one SELECT query can be run";
    QTest::newRow("alias") << QStringList{"SELECT COUNT(*)", "FROM \":NOSUCH:Kovalt.DB\""}
                           << "Alias not configured: NOSUCH";
    QTest::newRow("table") << QStringList{"SELECT COUNT(*)", "FROM \":KOVALT:Nope.DB\""}
                           << "Table does not exist: ";
    QTest::newRow("syntax") << QStringList{"SELECT Nofield", kFrom}
                            << "Query failed: no such column: Nofield";
    // The sum inside abs() comes to -9223372036854775808, whose positive value does not fit in 64
    // bits, so SQLite reports an overflow. Saw * 0 adds nothing but ties the value to a row, so
    // the error arises while rows are read.
    QTest::newRow("fails as it runs") << QStringList{"SELECT SUM(abs(-9223372036854775807 + Saw * 0 - 1))", kFrom}
                                      << "Query failed: integer overflow";
}

void TstQuery::refused() {
    QFETCH(QStringList, lines);
    QFETCH(QString, message);
    Query query;
    query.setSql(lines);
    try {
        query.open();
        QFAIL("the query ran");
    } catch (const EngineError& e) {
        QVERIFY2(e.message().startsWith(message), qPrintable(e.message()));
    }
    // A failed open leaves the query closed, the films untouched by the DELETE cases, and no new
    // file for the unknown table; SQLite by default creates a missing database when it opens one.
    QVERIFY(!query.active());
    QCOMPARE(m_cat->count(), 6);
    QVERIFY(!QFileInfo::exists(m_cat->catalogueFolder() + QStringLiteral("/Nope.DB")));
}

namespace {

// Queries of every kind the statistics window runs (one row, ordered, grouped), and one without rows.
const QList<QStringList> kSideBySide{
    {"SELECT COUNT(CASE WHEN Saw = TRUE THEN 1 END) AS seen, SUM(Filesize) AS total", kFrom},
    {"SELECT Title", kFrom, "WHERE Title = 'NO SUCH FILM'"},
    {"SELECT DISTINCT Title, Lenght", kFrom, "ORDER BY Lenght DESC, title"},
    {"SELECT DISTINCT Kind, COUNT(*) AS tot", kFrom, "GROUP BY Kind", "ORDER BY tot desc, kind"},
    {"SELECT DISTINCT Actors, COUNT(*) AS tot", kFrom, "GROUP BY Actors", "ORDER BY tot desc, Actors"},
};

} // namespace

// Opened in one go, every query gives the rows it gives opened alone, from its first row.
void TstQuery::openedTogetherAsAlone() {
    // The rows each query gives alone are the measure for the joint run, taken first with queries
    // that are gone before it starts.
    QList<QStringList> alone;
    for (const QStringList& lines : kSideBySide) {
        Query query;
        query.setSql(lines);
        query.open();
        alone << rowsOf(query);
    }
    // The queries live on the heap so that the plain pointers in the second list stay valid as
    // this vector grows.
    std::vector<std::unique_ptr<Query>> owned;
    QList<Query*> queries;
    for (const QStringList& lines : kSideBySide) {
        owned.push_back(std::make_unique<Query>());
        owned.back()->setSql(lines);
        queries << owned.back().get();
    }
    queries[2]->open(); // an open query stays as it is
    Query::openTogether(queries);
    for (qsizetype i = 0; i < queries.size(); ++i) {
        QVERIFY(queries[i]->active());
        // Read before rowsOf() moves the cursor; the query for "NO SUCH FILM" has no row to stand
        // on and gives -1.
        QCOMPARE(queries[i]->recNo(), alone[i].isEmpty() ? -1 : 0);
        QCOMPARE(rowsOf(*queries[i]), alone[i]);
    }
}

void TstQuery::refusedTogether_data() {
    // Both ways of opening share one list of refusals, so a case added there is tested in both.
    refused_data();
}

// A refused query among others: those before it open, its error is the one open() gives, and
// those after it stay closed and can open again.
void TstQuery::refusedTogether() {
    QFETCH(QStringList, lines);
    QFETCH(QString, message);
    Query before, refusedOne, after;
    // The neighbours are picked by position and must have rows, since recNo() is expected to be 0
    // once they open.
    before.setSql(kSideBySide[3]);
    refusedOne.setSql(lines);
    after.setSql(kSideBySide[4]);
    const QString error = support::errorOf([&] { Query::openTogether({&before, &refusedOne, &after}); });
    QVERIFY2(!error.isEmpty() && error.startsWith(message), qPrintable(error));
    QVERIFY(before.active());
    QCOMPARE(before.recNo(), 0);
    QVERIFY(!refusedOne.active());
    QVERIFY(!after.active());
    // Opening it now shows that the failed run left nothing behind that blocks a query it never
    // reached.
    after.open();
    QCOMPARE(after.recNo(), 0);
    QCOMPARE(m_cat->count(), 6);
}

// Runs without a windowing system: the application object is a QCoreApplication, so widgets cannot
// be used here.
QTEST_GUILESS_MAIN(TstQuery)
#include "tst_query.moc"
