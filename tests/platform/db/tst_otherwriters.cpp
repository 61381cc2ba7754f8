// A cursor sharing its file with another program: a read the other's change holds past the wait
// fails plainly and leaves the view as it was; a wait that ends in time goes on unnoticed but for the
// wait notice; a cursor that follows other writers sees their commits at its next move.

#include <QtTest>

#include <atomic>
#include <future>
#include <thread>

#include "platform/BusyWait.h"
#include "platform/db/Sqlite.h"
#include "platform/db/Table.h"
#include "store/CatalogueTables.h"
#include "support/OtherProgramWriting.h"
#include "support/TempCatalogue.h"

using namespace store::field;
using db::EngineError;
using db::Table;

namespace {

void openCatalogue(Table& table, const QString& index = store::indexes::ByTitle) {
    table.setDatabaseName(store::kAlias);
    table.setTableName(store::kCatalogueFile);
    table.setIndexName(index);
    table.open();
}

QString title(int number) {
    return QStringLiteral("FILM %1").arg(number, 7, 10, QLatin1Char('0'));
}

// Another program in the middle of a long write, its change pending.
support::OtherProgramWriting otherWriter(const QString& file) {
    return support::OtherProgramWriting(file, QStringLiteral("UPDATE records SET Kind = 'HELD'"));
}

// What a user sees of a cursor, read without touching the file.
struct Shown {
    QString index;
    bool filtered;
    int count;
    int recNo;
    QString title;
    QString kind;
    bool operator==(const Shown&) const = default;
};

Shown shown(Table& t) {
    return {t.indexName(), t.filtered(), t.recordCount(), t.recNo(), t.value(Title).toString(),
            t.value(Kind).toString()};
}

// Keeps waits short for the test, and puts the bound back after it.
struct ShortWait {
    explicit ShortWait(const char* ms) { qputenv("KOVALT_BUSY_WAIT_MS", ms); }
    ~ShortWait() { qunsetenv("KOVALT_BUSY_WAIT_MS"); }
};

} // namespace

class TstOtherWriters : public QObject {
    Q_OBJECT
private slots:
    void readHeldPastTheWaitKeepsTheView_data();
    void readHeldPastTheWaitKeepsTheView();
    void busyEventGivesItsOwnWords();
    void waitThatEndsInTimeGoesOn();
    void followingCursorSeesOtherCommitsAtItsNextMove_data();
    void followingCursorSeesOtherCommitsAtItsNextMove();
};

void TstOtherWriters::readHeldPastTheWaitKeepsTheView_data() {
    QTest::addColumn<QString>("operation");
    for (const char* operation : {"filter by kind", "index", "filter on", "refresh", "jump far", "find nearest",
                                  "last, following other writers"})
        QTest::newRow(operation) << QString::fromLatin1(operation);
}

// Whatever the cursor was asked to read while another program holds the file, it fails as busy with
// the plain words and the file behind them, and shows what it showed: same view, same record, the
// grid's rows it had read still there; once the other program is done, it reads again.
void TstOtherWriters::readHeldPastTheWaitKeepsTheView() {
    QFETCH(QString, operation);
    TempCatalogue cat;
    cat.insertRecords(5000);
    Table t;
    openCatalogue(t);
    t.setOnFilterRecord([](Table& table) { return table.value(Kind).toString() == QLatin1String("KIND 07"); });
    t.moveBy(2);
    const Shown before = shown(t);
    QCOMPARE(before.title, title(3));
    const QString neighbour = t.valueAt(4, Title).toString();

    auto other = otherWriter(cat.catalogueFile());
    {
        const ShortWait wait("50");
        try {
            if (operation == "filter by kind") {
                t.changeView([&] {
                    t.setIndexName(store::indexes::ByKind);
                    t.setRange(QStringLiteral("KIND 07"));
                    t.setFiltered(true);
                });
            } else if (operation == "index") {
                t.setIndexName(store::indexes::ByKind);
            } else if (operation == "filter on") {
                t.setFiltered(true);
            } else if (operation == "refresh") {
                t.refresh();
            } else if (operation == "jump far") {
                t.moveTo(4000);
            } else if (operation == "find nearest") {
                t.findNearest(QStringLiteral("FILM 0004500"));
            } else {
                t.setFollowsOtherWriters(true);
                t.last();
            }
            QFAIL("the read went through a held file");
        } catch (const EngineError& e) {
            QCOMPARE(e.kind(), EngineError::Kind::Busy);
            QCOMPARE(e.message(), QString::fromUtf8(db::kChangedElsewhere));
            QVERIFY2(e.detail().startsWith(cat.catalogueFile()), qPrintable(e.detail()));
        }
        QCOMPARE(shown(t), before);
        QCOMPARE(t.valueAt(4, Title).toString(), neighbour);
    }
    other.finish();
    t.next();
    QCOMPARE(t.value(Title).toString(), title(4));
    if (operation.contains("following"))
        QCOMPARE(t.value(Kind).toString(), QStringLiteral("HELD"));
}

// A window's handler replaces the engine's words with its own; the view stays as it was.
void TstOtherWriters::busyEventGivesItsOwnWords() {
    TempCatalogue cat;
    cat.insertRecords(10);
    Table t;
    openCatalogue(t);
    t.setOnBusy([](Table&, const EngineError& e) { throw KovaltError(QStringLiteral("occupato"), e.detail()); });
    auto other = otherWriter(cat.catalogueFile());
    const ShortWait wait("50");
    try {
        t.setIndexName(store::indexes::ByKind);
        QFAIL("the index changed on a held file");
    } catch (const EngineError&) {
        QFAIL("the engine's error went past the busy event");
    } catch (const KovaltError& e) {
        QCOMPARE(e.message(), QStringLiteral("occupato"));
        QVERIFY(e.detail().startsWith(cat.catalogueFile()));
    }
    QCOMPARE(t.indexName(), store::indexes::ByTitle);
}

// The other program commits while the cursor waits (within the bound): the move goes through, sees
// the commit, and the wait was told once.
void TstOtherWriters::waitThatEndsInTimeGoesOn() {
    TempCatalogue cat;
    cat.insertRecords(10);
    Table t;
    openCatalogue(t);
    t.setFollowsOtherWriters(true);
    std::atomic<int> told = 0;
    busywait::setWaitNotice([&told] { ++told; });
    std::promise<void> holding;
    std::promise<void> moving;
    std::thread other([&] {
        auto writer = otherWriter(cat.catalogueFile());
        holding.set_value();
        moving.get_future().wait();
        // Long enough for the wait to be told; the cursor waits up to the process's bound of seconds.
        std::this_thread::sleep_for(busywait::kNoticeAfter * 3);
        writer.finish();
    });
    holding.get_future().wait();
    moving.set_value();
    t.last();
    other.join();
    busywait::setWaitNotice({});
    QCOMPARE(t.value(Title).toString(), title(10));
    QCOMPARE(t.value(Kind).toString(), QStringLiteral("HELD"));
    QCOMPARE(told.load(), 1);
}

void TstOtherWriters::followingCursorSeesOtherCommitsAtItsNextMove_data() {
    QTest::addColumn<bool>("follows");
    QTest::newRow("following other writers") << true;
    QTest::newRow("by default") << false;
}

// Another connection adds titles before and after the cursor's record: a following cursor stays on
// its record, and its next moves reach the new titles; by default the view is the one it read.
void TstOtherWriters::followingCursorSeesOtherCommitsAtItsNextMove() {
    QFETCH(bool, follows);
    TempCatalogue cat;
    cat.insertRecords(5, 10); // FILM 0000010 .. 0000014
    Table t;
    openCatalogue(t);
    t.setFollowsOtherWriters(follows);
    t.moveBy(2);
    QCOMPARE(t.value(Title).toString(), title(12));
    TempCatalogue::insertRecordsInto(cat.catalogueFile(), 3, 1);  // before it
    TempCatalogue::insertRecordsInto(cat.catalogueFile(), 3, 20); // after the last
    t.next();
    QCOMPARE(t.value(Title).toString(), title(13));
    QCOMPARE(t.recNo(), follows ? 6 : 3);
    t.last();
    QCOMPARE(t.value(Title).toString(), follows ? title(22) : title(14));
    QCOMPARE(t.recordCount(), follows ? 11 : 5);
    t.first();
    QCOMPARE(t.value(Title).toString(), follows ? title(1) : title(10));
}

QTEST_GUILESS_MAIN(TstOtherWriters)
#include "tst_otherwriters.moc"
