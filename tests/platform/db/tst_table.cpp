// Table cursors on the catalogue: moves, index order, find nearest, filters, pending records,
// post errors, field conversions and emptying.

#include <sqlite3.h>

#include <QFile>
#include <QLocale>
#include <QSignalSpy>
#include <QtTest>

#include <algorithm>
#include <cstdio>

#include "platform/db/ConnectionPool.h"
#include "platform/db/Table.h"
#include "store/CatalogueTables.h"
#include "support/TempCatalogue.h"

using namespace store::field;
using db::EngineError;
using db::Table;

namespace {

void openCatalogue(Table& table, const QString& index = QString()) {
    table.setDatabaseName(store::kAlias);
    table.setTableName(store::kCatalogueFile);
    table.setIndexName(index);
    table.open();
}

QStringList titlesByMoving(Table& table) {
    QStringList titles;
    table.first();
    while (!table.isEmpty()) {
        titles << table.value(Title).toString();
        if (table.recNo() == table.recordCount() - 1)
            break;
        table.next();
    }
    return titles;
}

int keyCompare(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive);
}

} // namespace

class TstTable : public QObject {
    Q_OBJECT
private slots:
    void cursorOnViews_data();
    void cursorOnViews();
    void indexOrder_data();
    void indexOrder();
    void findNearest_data();
    void findNearest();
    void findNearestOnLargeView();
    void findNearestWhileTyping();
    void positionsAcrossLongRuns_data();
    void positionsAcrossLongRuns();
    void rangeAndFilter();
    void pendingRecords();
    void othersPostsSeenAfterRefresh();
    void postErrorHandler();
    void keyViolationWithoutHandler();
    void indexFormsOfEitherAge_data();
    void indexFormsOfEitherAge();
    void emptyTitleIsAKey_data();
    void emptyTitleIsAKey();
    void conversions_data();
    void conversions();
    void memoOfAnyLength();
    void emptyTableNeedsExclusiveUse();
    void openErrorsNameWhatFailed_data();
    void openErrorsNameWhatFailed();
    // A closed cursor's connection is kept for the next open of the same file.
    void reopenReadsTheFileOnDisk_data();
    void reopenReadsTheFileOnDisk();
    void busyConnectionIsNeverKept_data();
    void busyConnectionIsNeverKept();
    void pagesReadAheadMatchOneByOne();

private:
    std::unique_ptr<TempCatalogue> m_ordered;
};

void TstTable::cursorOnViews_data() {
    QTest::addColumn<int>("records");
    QTest::newRow("empty") << 0;
    QTest::newRow("one") << 1;
    QTest::newRow("many") << 700; // more than one fetch chunk
}

void TstTable::cursorOnViews() {
    QFETCH(int, records);
    TempCatalogue cat;
    cat.insertRecords(records);
    Table t;
    QSignalSpy scrolls(&t, &Table::afterScroll);
    openCatalogue(t, store::indexes::ByTitle);
    QCOMPARE(t.recordCount(), records);
    QCOMPARE(t.bof(), true);
    QCOMPARE(t.eof(), records == 0);
    QCOMPARE(t.recNo(), records == 0 ? -1 : 0);
    if (records == 0) {
        QVERIFY(t.value(Title).isNull());
        t.next();
        QVERIFY(t.bof() && t.eof());
        QCOMPARE(t.moveBy(5), 0);
        return;
    }
    QCOMPARE(t.value(Title).toString(), QStringLiteral("FILM 0000001"));
    QCOMPARE(scrolls.count(), 1);
    t.last();
    QCOMPARE(t.recNo(), records - 1);
    QVERIFY(t.eof());
    scrolls.clear();
    t.next(); // on the last record: stays there
    QCOMPARE(t.recNo(), records - 1);
    QVERIFY(t.eof());
    QCOMPARE(scrolls.count(), 0);
    QCOMPARE(t.moveBy(-3), -std::min(3, records - 1));
    QVERIFY(!t.eof()); // the move set bof and cleared eof
    t.first();
    t.prior();
    QVERIFY(t.bof());
    QCOMPARE(t.recNo(), 0);
    // Walking backwards from the end and reading by position agree with the forward walk.
    const QStringList forward = titlesByMoving(t);
    QCOMPARE(forward.size(), records);
    QStringList backward;
    t.last();
    for (int i = 0; i < records; ++i) {
        backward.prepend(t.value(Title).toString());
        t.prior();
    }
    QCOMPARE(backward, forward);
    QCOMPARE(t.valueAt(records / 2, Title).toString(), forward[records / 2]);
    QCOMPARE(t.recNo(), 0);
}

void TstTable::indexOrder_data() {
    QTest::addColumn<QString>("index");
    QTest::addColumn<QString>("field");
    QTest::newRow("primary") << QString() << Title;
    QTest::newRow("tit") << store::indexes::ByTitle << Title;
    QTest::newRow("gen") << store::indexes::ByKind << Kind;
    QTest::newRow("att") << store::indexes::ByActor << Actors;
    QTest::newRow("giu") << store::indexes::ByRate << Rate;
    QTest::newRow("tim") << store::indexes::ForStatistics << Lenght;
}

void TstTable::indexOrder() {
    QFETCH(QString, index);
    QFETCH(QString, field);
    // One catalogue serves every row: mixed case, empty values and more records than one fetch
    // chunk, written once through the engine, titles in descending order.
    static const QStringList words{"beta", "Alpha", "GAMMA", "", "alpha2", "Delta", "", "epsilon", "Beta2"};
    if (!m_ordered) {
        m_ordered = std::make_unique<TempCatalogue>();
        Table writer;
        openCatalogue(writer);
        for (int i = 0; i < 300; ++i) {
            const QString word = words[i % words.size()];
            writer.append();
            writer.setFieldText(Title,
                                QStringLiteral("T%1 %2").arg(299 - i, 3, 10, QLatin1Char('0')).arg(word));
            for (const QString& f : {Kind, Lenght, Actors, Rate})
                writer.setFieldText(f, word);
            writer.post();
        }
    }
    qputenv("KOVALT_ENGINE_CONFIG", m_ordered->configPath().toLocal8Bit());
    QList<QPair<QString, QString>> expected; // (key, title) in insertion order
    for (int i = 0; i < 300; ++i) {
        const QString word = words[i % words.size()];
        const QString title = QStringLiteral("T%1 %2").arg(299 - i, 3, 10, QLatin1Char('0')).arg(word);
        expected << qMakePair(field == Title ? title : word, title);
    }
    // Key order without regard to case, empty first; equal keys in title order (the title is the
    // second key field of "gen", "att", "giu" and "tim"), not in insertion order.
    std::sort(expected.begin(), expected.end(), [](const auto& a, const auto& b) {
        const int byKey = keyCompare(a.first, b.first);
        return byKey != 0 ? byKey < 0 : keyCompare(a.second, b.second) < 0;
    });
    QStringList titles;
    for (const auto& pair : expected)
        titles << pair.second;
    Table t;
    openCatalogue(t, index);
    QCOMPARE(titlesByMoving(t), titles);
    QStringList backwards;
    t.last();
    for (int i = 0; i < 300; ++i, t.prior())
        backwards.prepend(t.value(Title).toString());
    QCOMPARE(backwards, titles);
}

void TstTable::findNearest_data() {
    QTest::addColumn<QString>("wanted");
    QTest::addColumn<QString>("found");
    QTest::newRow("exact") << "MATRIX"
                           << "MATRIX";
    QTest::newRow("other case") << "matrix"
                                << "MATRIX";
    QTest::newRow("prefix") << "ma"
                            << "MATRIX";
    QTest::newRow("between") << "N"
                             << "ROCKY";
    QTest::newRow("beyond the last") << "ZZZ"
                                     << "ZORRO";
    QTest::newRow("empty text") << ""
                                << "ALIEN";
}

void TstTable::findNearest() {
    QFETCH(QString, wanted);
    QFETCH(QString, found);
    TempCatalogue cat;
    for (const char* title : {"ROCKY", "ALIEN", "ZORRO", "MATRIX", "heat"})
        cat.addFilm({.title = title});
    Table t;
    openCatalogue(t, store::indexes::ByTitle);
    t.last();
    t.findNearest(wanted);
    QCOMPARE(t.value(Title).toString(), found);
}

void TstTable::findNearestOnLargeView() {
    TempCatalogue cat;
    cat.insertRecords(3000);
    Table t;
    openCatalogue(t, store::indexes::ByTitle);
    t.findNearest(QStringLiteral("film 0002000"));
    QCOMPARE(t.recNo(), 1999);
    QCOMPARE(t.value(Title).toString(), QStringLiteral("FILM 0002000"));
    // Moving on from a found record continues in order across fetch chunks, both ways.
    QCOMPARE(t.moveBy(300), 300);
    QCOMPARE(t.value(Title).toString(), QStringLiteral("FILM 0002300"));
    QCOMPARE(t.moveBy(-600), -600);
    QCOMPARE(t.value(Title).toString(), QStringLiteral("FILM 0001700"));
    t.findNearest(QStringLiteral("FILM 9"));
    QCOMPARE(t.recNo(), 2999);
}

// Each lookup past the position marks counts from the one before; every answer must be the one a
// fresh cursor gives, forwards, backwards, past both ends and across the cursor's own write. The
// view is long enough that the lookups near its end lie beyond what the marks reach.
void TstTable::findNearestWhileTyping() {
    TempCatalogue cat;
    cat.insertRecords(100000);
    Table typed;
    openCatalogue(typed, store::indexes::ByTitle);
    auto expectFresh = [](const QString& key) {
        Table fresh;
        openCatalogue(fresh, store::indexes::ByTitle);
        fresh.findNearest(key);
        return fresh.recNo();
    };
    // Keystrokes close to each other, then jumps longer than the engine counts from the last lookup.
    const QStringList keys{"FILM 0095", "FILM 00955", "FILM 009555", "FILM 0095", "film 0096", "FILM 0090",
                           "ZZ", "FILM 0099999", "FILM 0050000", "FILM 0050000", "FILM 00500", "A", "F"};
    for (const QString& key : keys) {
        typed.findNearest(key);
        QCOMPARE(typed.recNo(), expectFresh(key));
    }
    typed.append();
    typed.setFieldText(Title, QStringLiteral("FILM 0090500 BIS"));
    typed.post();
    for (const QString& key : {QStringLiteral("FILM 0091501"), QStringLiteral("FILM 0090500 C"),
                               QStringLiteral("FILM 0090")}) {
        typed.findNearest(key);
        QCOMPARE(typed.recNo(), expectFresh(key));
    }
}

void TstTable::positionsAcrossLongRuns_data() {
    QTest::addColumn<QString>("index");
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("oneFieldIndexes"); // the catalogue's indexes as made before
    QTest::newRow("gen made before: long runs of equal and null keys") << store::indexes::ByKind << Kind << true;
    QTest::newRow("gen: long runs, ties by title") << store::indexes::ByKind << Kind << false;
    QTest::newRow("tit: unique keys") << store::indexes::ByTitle << Title << false;
    QTest::newRow("primary") << QString() << Title << false;
}

void TstTable::positionsAcrossLongRuns() {
    QFETCH(QString, index);
    QFETCH(QString, field);
    QFETCH(bool, oneFieldIndexes);
    // Runs of equal keys (and of null ones, never written) far longer than the engine's position
    // marks are apart, so lookups land on both sides of every mark.
    TempCatalogue cat;
    if (oneFieldIndexes) {
        db::TableDef before = store::catalogueDef();
        for (db::IndexDef& i : before.indexes)
            i.fields = i.fields.mid(0, 1);
        QVERIFY(QFile::remove(cat.catalogueFile()));
        Table::create(cat.catalogueFile(), before);
    }
    // Equal keys in insertion order with a one-field index, else in title order.
    auto viewOrder = [byTitle = !oneFieldIndexes](const auto& a, const auto& b) {
        const int byKey = keyCompare(a.first, b.first);
        return byKey != 0 ? byKey < 0 : byTitle && keyCompare(a.second, b.second) < 0;
    };
    auto kindOf = [](int i) {
        return i % 7 == 0 ? QString() : QStringLiteral("%1 kind").arg(QChar(u"bAcD"[i % 4]));
    };
    auto titleOf = [](int i) { return QStringLiteral("T%1").arg(i, 5, 10, QLatin1Char('0')); };
    const int n = 2600;
    {
        Table writer;
        openCatalogue(writer, index); // the view is looked up after every post
        for (int i = 0; i < n; ++i) {
            writer.append();
            writer.setFieldText(Title, titleOf((i * 7919) % n));
            if (!kindOf(i).isEmpty())
                writer.setFieldText(Kind, kindOf(i));
            writer.post();
            QCOMPARE(writer.value(Title).toString(), titleOf((i * 7919) % n));
        }
    }
    QList<QPair<QString, QString>> expected; // (key, title) in insertion order, then view order
    for (int i = 0; i < n; ++i)
        expected << qMakePair(field == Title ? titleOf((i * 7919) % n) : kindOf(i), titleOf((i * 7919) % n));
    std::stable_sort(expected.begin(), expected.end(), viewOrder);
    auto positionOf = [&](const QString& title) {
        return int(std::find_if(expected.cbegin(), expected.cend(),
                                [&](const auto& e) { return e.second == title; }) -
                   expected.cbegin());
    };
    Table t;
    openCatalogue(t, index);
    // Far positions first, then back near the start, on both sides of the marks, and every 37th.
    QList<int> probes{n - 1, 1500, 3, 1023, 1024, 1025, 2047, 2048, 2049, 0, 700};
    for (int p = 0; p < n; p += 37)
        probes << p;
    for (int p : probes) {
        QVERIFY(t.findKey(expected[p].second));
        QCOMPARE(t.recNo(), p);
        QCOMPARE(t.value(Title).toString(), expected[p].second);
    }
    // Find nearest lands on the first record of a run, or on the last record past every key.
    for (const QString& key : {QStringLiteral("b kind"), QStringLiteral("C KIND"), QStringLiteral("D"),
                               QStringLiteral("T01999"), QStringLiteral("T02")}) {
        const auto first = std::find_if(expected.cbegin(), expected.cend(),
                                        [&](const auto& e) { return keyCompare(e.first, key) >= 0; });
        t.findNearest(key);
        QCOMPARE(t.recNo(), std::min(int(first - expected.cbegin()), n - 1)); // else the last record
    }
    // The cursor's own writes move later records: a new record sorting before the probe, then its
    // deletion.
    const QString added = QStringLiteral("0 added");
    expected << qMakePair(field == Title ? added : QString(), added);
    std::stable_sort(expected.begin(), expected.end(), viewOrder);
    QVERIFY(t.findKey(expected[2100].second)); // marks walked past the new record's place
    t.append();
    t.setFieldText(Title, added);
    t.post();
    QCOMPARE(t.recNo(), positionOf(added));
    QVERIFY(positionOf(added) < 2100);
    QVERIFY(t.findKey(expected[2100].second));
    QCOMPARE(t.recNo(), 2100);
    QVERIFY(t.findKey(added));
    t.deleteRecord();
    expected.removeAt(positionOf(added));
    QVERIFY(t.findKey(expected[2100].second));
    QCOMPARE(t.recNo(), 2100);
}

void TstTable::rangeAndFilter() {
    TempCatalogue cat;
    cat.addFilm({.title = "A", .kind = "Drama"});
    cat.addFilm({.title = "B", .kind = "DRAMA"});
    cat.addFilm({.title = "C", .kind = "Comedy"});
    cat.addFilm({.title = "D", .kind = "Drama"});
    Table t;
    openCatalogue(t, store::indexes::ByKind);
    int asked = 0;
    t.setOnFilterRecord([&asked](Table& table) {
        ++asked;
        return table.value(Kind).toString() == QLatin1String("Drama"); // exact, as the browse filter is
    });
    t.setRange(QStringLiteral("drama")); // the index's collation: both spellings
    QCOMPARE(t.recordCount(), 3);
    t.setFiltered(true);
    QCOMPARE(asked, 3); // only the ranged candidates are asked
    QCOMPARE(t.recordCount(), 2);
    QCOMPARE(t.recNo(), 0);
    QCOMPARE(titlesByMoving(t), (QStringList{"A", "D"}));
    t.findNearest(QStringLiteral("DRAMA"));
    QCOMPARE(t.value(Title).toString(), QStringLiteral("A"));
    t.setFiltered(false);
    t.cancelRange();
    QCOMPARE(t.recordCount(), 4);
    // A filter that accepts nothing gives an empty view.
    t.setOnFilterRecord([](Table&) { return false; });
    t.setFiltered(true);
    QCOMPARE(t.recordCount(), 0);
    QVERIFY(t.bof() && t.eof());
    QVERIFY(t.value(Title).isNull());
}

void TstTable::pendingRecords() {
    TempCatalogue cat;
    Table t;
    openCatalogue(t);
    // Edit on an empty table starts a new record.
    t.edit();
    QCOMPARE(t.state(), db::TableState::Insert);
    t.setFieldText(Trama, QStringLiteral("only a plot"));
    t.post();
    QCOMPARE(t.recordCount(), 1);
    QCOMPARE(t.value(Title), QVariant(QString(""))); // a record without a title holds the empty key
    QCOMPARE(t.value(Trama).toString(), QStringLiteral("only a plot"));

    // A pending changed record is posted before a new one starts.
    t.edit();
    t.setFieldText(Title, QStringLiteral("FIRST"));
    t.insert();
    QCOMPARE(t.state(), db::TableState::Insert);
    t.setFieldText(Title, QStringLiteral("SECOND"));
    t.cancel();
    QCOMPARE(t.state(), db::TableState::Browse);
    QCOMPARE(t.recordCount(), 1);
    QCOMPARE(t.value(Title).toString(), QStringLiteral("FIRST"));

    // Refresh posts a changed pending record and cancels an unchanged one.
    t.append();
    t.setFieldText(Title, QStringLiteral("THIRD"));
    t.refresh();
    QCOMPARE(t.state(), db::TableState::Browse);
    QCOMPARE(t.recordCount(), 2);
    QCOMPARE(t.value(Title).toString(), QStringLiteral("THIRD")); // the cursor follows the posted record
    t.append();
    t.refresh();
    QCOMPARE(t.recordCount(), 2);

    // Writing a field outside insert or edit is refused.
    QVERIFY_THROWS_EXCEPTION(EngineError, t.setFieldText(Title, QStringLiteral("X")));

    // Delete leaves the cursor on the record that followed, else on the new last one.
    t.first();
    t.deleteRecord();
    QCOMPARE(t.recordCount(), 1);
    QCOMPARE(t.value(Title).toString(), QStringLiteral("THIRD"));
    t.deleteRecord();
    QCOMPARE(t.recordCount(), 0);
    QCOMPARE(t.recNo(), -1);
}

void TstTable::othersPostsSeenAfterRefresh() {
    TempCatalogue cat;
    cat.addFilm({.title = "ALIEN"});
    Table reader, writer;
    openCatalogue(reader, store::indexes::ForStatistics);
    openCatalogue(writer);
    writer.append();
    writer.setFieldText(Title, QStringLiteral("BRAZIL"));
    writer.post();
    QSignalSpy refreshed(&reader, &Table::afterRefresh);
    reader.refresh();
    QCOMPARE(refreshed.count(), 1);
    QCOMPARE(reader.recordCount(), 2);
    reader.open(); // opening an open table does nothing
    QCOMPARE(reader.recordCount(), 2);
}

void TstTable::postErrorHandler() {
    TempCatalogue cat;
    cat.addFilm({.title = "MATRIX", .kind = "SCI-FI"});
    Table t;
    openCatalogue(t);
    QString seen;
    db::TableState stateInHandler = db::TableState::Inactive;
    t.setOnPostError([&](Table& table, const EngineError& error) {
        seen = error.message();
        stateInHandler = table.state();
        table.cancel();
        throw KovaltError(QStringLiteral("ERROR! TITLE ALREADY IN DATABASE!"));
    });
    t.append();
    t.setFieldText(Title, QStringLiteral("Matrix")); // one key without regard to case
    try {
        t.post();
        QFAIL("post of a doubled key succeeded");
    } catch (const EngineError&) {
        QFAIL("the handler's own error did not replace the engine's");
    } catch (const KovaltError& e) {
        QCOMPARE(e.message(), QStringLiteral("ERROR! TITLE ALREADY IN DATABASE!"));
    }
    QVERIFY2(seen.startsWith(QLatin1String("Key violation")) && seen.contains(cat.catalogueFile()),
             qPrintable(seen));
    QCOMPARE(stateInHandler, db::TableState::Insert);
    QCOMPARE(t.state(), db::TableState::Browse);
    QCOMPARE(cat.count(), 1);
    QCOMPARE(t.value(Kind).toString(), QStringLiteral("SCI-FI"));
}

void TstTable::keyViolationWithoutHandler() {
    TempCatalogue cat;
    cat.addFilm({.title = "MATRIX"});
    cat.addFilm({.title = "ALIEN"});
    Table t;
    openCatalogue(t);
    t.first(); // ALIEN
    t.edit();
    t.setFieldText(Title, QStringLiteral("matrix"));
    try {
        t.post();
        QFAIL("post of a doubled key succeeded");
    } catch (const EngineError& e) {
        QCOMPARE(e.kind(), EngineError::Kind::KeyViolation);
        QVERIFY(e.message().contains(cat.catalogueFile()));
    }
    // The record stays pending with its values until cancelled.
    QCOMPARE(t.state(), db::TableState::Edit);
    QCOMPARE(t.value(Title).toString(), QStringLiteral("matrix"));
    t.cancel();
    QCOMPARE(t.value(Title).toString(), QStringLiteral("ALIEN"));
}

void TstTable::indexFormsOfEitherAge_data() {
    QTest::addColumn<bool>("oneFieldIndexes"); // a catalogue made before the title joined the indexes
    QTest::addColumn<bool>("rebuilt");
    QTest::addColumn<QStringList>("dramas");
    const QStringList alphabetical{"ALIEN", "BRAZIL", "ZORRO"};
    QTest::newRow("current") << false << false << alphabetical;
    QTest::newRow("made before: opens, insertion order") << true << false << QStringList{"ZORRO", "ALIEN", "BRAZIL"};
    QTest::newRow("made before, indexes rebuilt") << true << true << alphabetical;
}

void TstTable::indexFormsOfEitherAge() {
    QFETCH(bool, oneFieldIndexes);
    QFETCH(bool, rebuilt);
    QFETCH(QStringList, dramas);
    TempCatalogue cat;
    if (oneFieldIndexes) {
        db::TableDef before = store::catalogueDef();
        for (db::IndexDef& index : before.indexes)
            index.fields = index.fields.mid(0, 1);
        QVERIFY(QFile::remove(cat.catalogueFile()));
        Table::create(cat.catalogueFile(), before);
    }
    for (const char* title : {"ZORRO", "MATRIX", "ALIEN", "BRAZIL"})
        cat.addFilm({.title = title, .kind = title == QLatin1String("MATRIX") ? "SCI-FI" : "DRAMA"});
    if (rebuilt)
        QCOMPARE(Table::rebuildIndexes(cat.catalogueFile(), store::catalogueIndexes()), store::catalogueDef());
    QCOMPARE(cat.count(), 4);

    // As the browse window filters by kind: the index, a range on its first field, the filter.
    Table t;
    openCatalogue(t, store::indexes::ByKind);
    t.setRange(QStringLiteral("drama"));
    t.setOnFilterRecord([](Table& table) { return table.value(Kind).toString() == QLatin1String("DRAMA"); });
    t.setFiltered(true);
    QCOMPARE(titlesByMoving(t), dramas);
    t.findNearest(QStringLiteral("DRAMA"));
    QCOMPARE(t.value(Title).toString(), dramas.first());

    // The other indexes open and count as well; a post keeps every one of them.
    for (const QString& index : {store::indexes::ByActor, store::indexes::ByRate, store::indexes::ForStatistics}) {
        Table other;
        openCatalogue(other, index);
        QCOMPARE(other.recordCount(), 4);
    }
    t.setFiltered(false);
    t.cancelRange();
    t.append();
    t.setFieldText(Title, QStringLiteral("CASABLANCA"));
    t.setFieldText(Kind, QStringLiteral("DRAMA"));
    t.post();
    QCOMPARE(Table::check(cat.catalogueFile()).indexes.size(), 5);
    QCOMPARE(cat.count(), 5);
}

void TstTable::emptyTitleIsAKey_data() {
    QTest::addColumn<bool>("firstWritesTitle"); // false: the title field is never written
    QTest::addColumn<bool>("secondWritesTitle");
    QTest::newRow("empty text twice") << true << true;
    QTest::newRow("unwritten, then empty text") << false << true;
    QTest::newRow("unwritten twice") << false << false;
}

void TstTable::emptyTitleIsAKey() {
    QFETCH(bool, firstWritesTitle);
    QFETCH(bool, secondWritesTitle);
    TempCatalogue cat;
    Table t;
    openCatalogue(t);
    auto post = [&](bool writeTitle, const QString& kind) {
        t.append();
        if (writeTitle)
            t.setFieldText(Title, QString());
        t.setFieldText(Kind, kind);
        t.post();
    };
    post(firstWritesTitle, QStringLiteral("FIRST"));
    QCOMPARE(t.value(Title), QVariant(QString(""))); // stored as empty text, not null
    try {
        post(secondWritesTitle, QStringLiteral("SECOND"));
        QFAIL("a second record with the empty title was stored");
    } catch (const EngineError& e) {
        QCOMPARE(e.kind(), EngineError::Kind::KeyViolation);
    }
    t.cancel();
    QCOMPARE(cat.count(), 1);
    QVERIFY(t.findKey(QString()));
    QCOMPARE(t.value(Kind).toString(), QStringLiteral("FIRST"));
}

void TstTable::conversions_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("error"); // empty: no error

    const QString none;
    QTest::newRow("title cut to 100")
        << "C" << Title << QString(120, u'X') << QVariant(QString(100, u'X')) << none;
    QTest::newRow("frame size whole") << "C" << Videoformat << "1920x1080" << QVariant("1920x1080") << none;
    QTest::newRow("frame size cut to 11")
        << "C" << Videoformat << "12345x678901" << QVariant("12345x67890") << none;
    QTest::newRow("accented text kept") << "C" << Kind << "Comédie" << QVariant("Comédie") << none;
    QTest::newRow("empty string stays empty text") << "C" << Kind << "" << QVariant(QString("")) << none;
    // Sizes count characters: a cut never leaves half a surrogate pair (stored as "?") nor half of
    // what the reader sees as one character.
    const QString grin = QString::fromUtf8("\xF0\x9F\x98\x80");          // one code point, two units
    const QString flag = QString::fromUtf8("\xF0\x9F\x87\xAE\xF0\x9F\x87\xB9"); // two code points
    QTest::newRow("title ending in an emoji")
        << "C" << Title << QString(99, u'X') + grin + u'Y' << QVariant(QString(99, u'X') + grin) << none;
    QTest::newRow("hundred emoji fit a title") << "C" << Title << grin.repeated(101)
                                               << QVariant(grin.repeated(100)) << none;
    QTest::newRow("flag across the cut left out")
        << "C" << Id << "ABCDEF" + flag << QVariant(QString("ABCDEF")) << none;
    QTest::newRow("accent across the cut left out")
        << "C" << Id << QString::fromUtf8("ABCDEFe\xCC\x81") << QVariant(QString("ABCDEF")) << none;
    QTest::newRow("composed accent counts one")
        << "C" << Id << QString::fromUtf8("ABCDEF\xC3\xA9Z") << QVariant(QString::fromUtf8("ABCDEF\xC3\xA9"))
        << none;
    QTest::newRow("float whole") << "C" << Filesize << "700" << QVariant(700.0) << none;
    QTest::newRow("float point") << "en_US" << Filesize << "700.5" << QVariant(700.5) << none;
    QTest::newRow("float comma in Italy") << "it_IT" << Filesize << "700,5" << QVariant(700.5) << none;
    QTest::newRow("float point in Italy")
        << "it_IT" << Filesize << "700.5" << QVariant() << "'700.5' is not a valid floating point value";
    QTest::newRow("float grouping refused")
        << "en_US" << Filesize << "1,5" << QVariant() << "'1,5' is not a valid floating point value";
    QTest::newRow("float empty is null") << "C" << Filesize << "" << QVariant() << none;
    QTest::newRow("float text") << "C" << Filesize << "abc" << QVariant()
                                << "'abc' is not a valid floating point value";
    QTest::newRow("boolean true") << "C" << Saw << "true" << QVariant(true) << none;
    QTest::newRow("boolean any case") << "C" << Saw << "FaLsE" << QVariant(false) << none;
    QTest::newRow("boolean other") << "C" << Saw << "yes" << QVariant()
                                   << "'yes' is not a valid boolean value for field Saw";
}

void TstTable::conversions() {
    QFETCH(QString, locale);
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QVariant, stored);
    QFETCH(QString, error);
    TempCatalogue cat;
    const QLocale previous;
    QLocale::setDefault(QLocale(locale));
    Table t;
    openCatalogue(t);
    t.append();
    t.setFieldText(Title, QStringLiteral("FILM"));
    try {
        t.setFieldText(field, text);
        QVERIFY2(error.isEmpty(), "conversion error expected");
        t.post();
        QCOMPARE(t.value(field), stored);
    } catch (const EngineError& e) {
        QCOMPARE(e.message(), error);
        QCOMPARE(e.kind(), EngineError::Kind::Conversion);
        QVERIFY(t.value(field).isNull()); // the write stopped at that field
    }
    QLocale::setDefault(previous);
}

void TstTable::memoOfAnyLength() {
    TempCatalogue cat;
    QString plot;
    for (int i = 0; i < 20000; ++i)
        plot += QStringLiteral("line %1 àèìòù\n").arg(i);
    Table t;
    openCatalogue(t);
    t.append();
    t.setFieldText(Title, QStringLiteral("LONG"));
    t.setFieldText(Trama, plot);
    t.post();
    Table other;
    openCatalogue(other);
    QCOMPARE(other.value(Trama).toString(), plot);
}

void TstTable::emptyTableNeedsExclusiveUse() {
    TempCatalogue cat;
    cat.insertRecords(50);
    Table stats, editor;
    openCatalogue(stats, store::indexes::ForStatistics);
    openCatalogue(editor);
    editor.close();
    try {
        editor.emptyTable();
        QFAIL("emptied while another cursor had the table open");
    } catch (const EngineError& e) {
        QCOMPARE(e.kind(), EngineError::Kind::InUse);
        QVERIFY(e.message().contains(cat.catalogueFile()));
    }
    QCOMPARE(cat.count(), 50);
    stats.close();
    editor.emptyTable();
    QCOMPARE(cat.count(), 0);
    // Fields, key and indexes remain.
    openCatalogue(stats, store::indexes::ForStatistics);
    QCOMPARE(stats.recordCount(), 0);
    QCOMPARE(stats.definition(), store::catalogueDef());
    // An open cursor that is the only user may empty its own table.
    cat.insertRecords(3);
    stats.refresh();
    stats.emptyTable();
    QCOMPARE(stats.recordCount(), 0);
}

void TstTable::openErrorsNameWhatFailed_data() {
    QTest::addColumn<QString>("database");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("index");
    QTest::addColumn<QString>("message");
    QTest::newRow("alias") << "NOSUCH"
                           << "Kovalt.DB"
                           << ""
                           << "Alias not configured: NOSUCH";
    QTest::newRow("table") << "KOVALT"
                           << "Missing.DB"
                           << ""
                           << "Table does not exist: %1/Missing.DB";
    QTest::newRow("index") << "KOVALT"
                           << "Kovalt.DB"
                           << "zzz"
                           << "Index not found: zzz (%1/Kovalt.DB)";
    QTest::newRow("drive") << "B:\\"
                           << "Kovalt.DB"
                           << ""
                           << "Drive not configured: B:";
}

void TstTable::openErrorsNameWhatFailed() {
    QFETCH(QString, database);
    QFETCH(QString, table);
    QFETCH(QString, index);
    QFETCH(QString, message);
    TempCatalogue cat;
    Table t;
    t.setDatabaseName(database);
    t.setTableName(table);
    t.setIndexName(index);
    try {
        t.open();
        QFAIL("open succeeded");
    } catch (const EngineError& e) {
        QCOMPARE(e.message(),
                 message.contains(QLatin1String("%1")) ? message.arg(cat.catalogueFolder()) : message);
    }
    QVERIFY(!t.active());
    QVERIFY(!QFileInfo::exists(cat.catalogueFolder() + QStringLiteral("/Missing.DB")));
}

enum class FileChange { RenamedOver, RemovedAndMadeAgain, WrittenInPlace };

void TstTable::reopenReadsTheFileOnDisk_data() {
    QTest::addColumn<FileChange>("change");
    QTest::addColumn<QStringList>("titles");
    const QStringList fresh{"FILM 0000100", "FILM 0000101"};
    QTest::newRow("renamed over") << FileChange::RenamedOver << fresh;
    QTest::newRow("removed and made again") << FileChange::RemovedAndMadeAgain << fresh;
    QTest::newRow("written in place")
        << FileChange::WrittenInPlace << (QStringList{"FILM 0000001", "FILM 0000002"} + fresh);
}

// The file a closed cursor read is changed or replaced as a restore or another program would; the
// next open must read what is on disk now, not what the kept connection's file held.
void TstTable::reopenReadsTheFileOnDisk() {
    QFETCH(FileChange, change);
    QFETCH(QStringList, titles);
    TempCatalogue cat;
    cat.insertRecords(2);
    const QString file = cat.catalogueFile();
    Table t;
    openCatalogue(t);
    QCOMPARE(titlesByMoving(t), (QStringList{"FILM 0000001", "FILM 0000002"}));
    t.close();
    switch (change) {
    case FileChange::RenamedOver: {
        const QString other = cat.root() + QStringLiteral("/other.DB");
        Table::create(other, store::catalogueDef());
        TempCatalogue::insertRecordsInto(other, 2, 100);
        QCOMPARE(std::rename(QFile::encodeName(other).constData(), QFile::encodeName(file).constData()), 0);
        break;
    }
    case FileChange::RemovedAndMadeAgain:
        QVERIFY(QFile::remove(file));
        Table::create(file, store::catalogueDef());
        TempCatalogue::insertRecordsInto(file, 2, 100);
        break;
    case FileChange::WrittenInPlace:
        TempCatalogue::insertRecordsInto(file, 2, 100);
        break;
    }
    openCatalogue(t);
    QCOMPARE(titlesByMoving(t), titles);
    QCOMPARE(t.recordCount(), titles.size());
}

void TstTable::busyConnectionIsNeverKept_data() {
    QTest::addColumn<bool>("inTransaction");
    QTest::newRow("in a transaction") << true;
    QTest::newRow("with a statement prepared") << false;
}

void TstTable::busyConnectionIsNeverKept() {
    QFETCH(bool, inTransaction);
    TempCatalogue cat;
    const QString file = cat.catalogueFile();
    db::sql::pool::Lease lease = db::sql::pool::take(file);
    sqlite3* const raw = lease.connection.get();
    sqlite3_stmt* statement = nullptr;
    if (inTransaction)
        QCOMPARE(sqlite3_exec(raw, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    else
        QCOMPARE(sqlite3_prepare_v2(raw, "SELECT COUNT(*) FROM records", -1, &statement, nullptr), SQLITE_OK);
    db::sql::pool::giveBack(file, std::move(lease));
    sqlite3_finalize(statement); // the closed connection goes with its last statement

    const db::sql::pool::Lease next = db::sql::pool::take(file);
    QVERIFY(sqlite3_get_autocommit(next.connection.get()));
    QVERIFY(!sqlite3_next_stmt(next.connection.get(), nullptr));
    // No writer is left holding the file: another cursor writes at once.
    Table writer;
    openCatalogue(writer);
    writer.append();
    writer.setFieldText(Title, QStringLiteral("ALIEN"));
    writer.post();
    QCOMPARE(cat.count(), 1);

    // An idle connection is kept and handed out again.
    db::sql::pool::Lease idle = db::sql::pool::take(file);
    sqlite3* const kept = idle.connection.get();
    db::sql::pool::giveBack(file, std::move(idle));
    QCOMPARE(db::sql::pool::take(file).connection.get(), kept);
}

// Records are read a page at a time around the one asked for; walking the view either way, with
// another program's change read after a refresh, must give what one-by-one reads give.
void TstTable::pagesReadAheadMatchOneByOne() {
    TempCatalogue cat;
    cat.insertRecords(300);
    Table t;
    openCatalogue(t, store::indexes::ByTitle);
    QStringList forward = titlesByMoving(t);
    QStringList backward;
    t.last();
    for (int i = 0; i < t.recordCount(); ++i, t.prior())
        backward.prepend(t.value(Title).toString() + u'/' + t.value(Trama).toString());
    QCOMPARE(backward.size(), 300);
    for (int i = 0; i < 300; ++i) {
        const QString title = QStringLiteral("FILM %1").arg(i + 1, 7, 10, QLatin1Char('0'));
        QCOMPARE(forward[i], title);
        QCOMPARE(backward[i], title + QStringLiteral("/Plot of film %1").arg(i + 1));
    }
    // Jumps land on the record asked for, whatever was read around the previous one.
    for (int position : {150, 10, 299, 0, 151, 149}) {
        t.moveBy(position - t.recNo());
        QCOMPARE(t.recNo(), position);
        QCOMPARE(t.value(Title).toString(), QStringLiteral("FILM %1").arg(position + 1, 7, 10, QLatin1Char('0')));
    }
    // Another program rewrites a record the cursor has already read around; a refresh shows it.
    db::sql::Connection other = db::sql::open(cat.catalogueFile(), db::sql::OpenMode::ReadWrite);
    db::sql::exec(other.get(), QStringLiteral("UPDATE records SET Trama = 'changed' WHERE Title = 'FILM 0000152'"),
                  cat.catalogueFile());
    t.refresh();
    t.moveBy(151 - t.recNo());
    QCOMPARE(t.value(Trama).toString(), QStringLiteral("changed"));
}

QTEST_GUILESS_MAIN(TstTable)
#include "tst_table.moc"
