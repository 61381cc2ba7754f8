// The view machinery's shortcuts give the answers of the long way: a filtered view reads only the
// fields its callback reads (any other on demand), and the parsed table definition and the engine
// configuration are reused only while their files are unchanged.

#include <QSignalSpy>
#include <QtTest>

#include "platform/EngineConfig.h"
#include "platform/db/Table.h"
#include "store/CatalogueTables.h"
#include "support/TempCatalogue.h"

using namespace store::field;
using db::Table;

namespace {

void openCatalogue(Table& table, const QString& index) {
    table.setDatabaseName(store::kAlias);
    table.setTableName(store::kCatalogueFile);
    table.setIndexName(index);
    table.open();
}

// Files changed within the last two seconds are read again every time; past that, their reading is
// remembered. The tests wait so that the remembered reading is the one checked.
void settle() {
    QTest::qSleep(2100);
}

int countIn(const QString& index = QString()) {
    Table t;
    openCatalogue(t, index);
    return t.recordCount();
}

QStringList titlesOf(Table& table) {
    QStringList titles;
    for (int i = 0; i < table.recordCount(); ++i)
        titles << table.valueAt(i, Title).toString();
    return titles;
}

} // namespace

class TstTableView : public QObject {
    Q_OBJECT
private slots:
    void filterReadsWhatItAsksFor_data();
    void filterReadsWhatItAsksFor();
    void configurationChangesAreSeen();
    void replacedTableFileIsReadAgain();
    void viewChangeReadsOnce();
    void failedViewChangeKeepsWhatWasSet();
};

// Each callback sees every field it reads with the record's own value, whether the scan read it or
// it came on demand; the same filter applied again (when the scan reads what it learnt) agrees.
void TstTableView::filterReadsWhatItAsksFor_data() {
    QTest::addColumn<QString>("index");
    QTest::addColumn<QString>("range");
    QTest::addColumn<QStringList>("fields"); // read by the callback, in order
    QTest::newRow("the index's own field") << store::indexes::ByKind << "KIND 07" << QStringList{Kind};
    QTest::newRow("another field on a range") << store::indexes::ByKind << "KIND 07" << QStringList{Rate};
    QTest::newRow("key, then two others") << store::indexes::ByKind << "" << QStringList{Kind, Trama, Saw};
    QTest::newRow("primary order") << QString() << "" << QStringList{Actors, Filesize};
}

void TstTableView::filterReadsWhatItAsksFor() {
    QFETCH(QString, index);
    QFETCH(QString, range);
    QFETCH(QStringList, fields);
    TempCatalogue cat;
    cat.insertRecords(600);
    cat.addFilm({.title = "ZULU", .kind = "KIND 07", .rate = "1 STARS", .saw = true, .trama = "a plot"});

    // What every record holds, read the plain way, and which records the filter should keep.
    QHash<QString, QVariantList> truth;
    QStringList expected;
    const auto keep = [](const QString& title) { // about every other title
        int sum = 0;
        for (const QChar c : title)
            sum += c.unicode();
        return sum % 2 == 0;
    };
    {
        Table all;
        openCatalogue(all, QString());
        for (int i = 0; i < all.recordCount(); ++i) {
            QVariantList values;
            for (const QString& f : fields)
                values << all.valueAt(i, f);
            const QString title = all.valueAt(i, Title).toString();
            truth.insert(title, values);
            const bool inRange =
                range.isEmpty() || all.valueAt(i, Kind).toString().compare(range, Qt::CaseInsensitive) == 0;
            if (inRange && keep(title))
                expected << title;
        }
    }

    Table t;
    openCatalogue(t, index);
    QStringList wrong;
    int asked = 0;
    t.setOnFilterRecord([&](Table& table) {
        ++asked;
        QVariantList seen;
        for (const QString& f : fields)
            seen << table.value(f);
        const QString title = table.value(Title).toString();
        if (seen != truth.value(title))
            wrong << title;
        return keep(title);
    });
    if (!range.isEmpty())
        t.setRange(range);
    t.setFiltered(true);
    const QStringList first = titlesOf(t);
    QCOMPARE(wrong, QStringList{});
    QCOMPARE(asked, range.isEmpty() ? 601 : 7);

    // Again: the scan now also reads what the callback asked for on this order.
    asked = 0;
    t.refresh();
    QCOMPARE(titlesOf(t), first);
    QCOMPARE(wrong, QStringList{});
    QCOMPARE(asked, range.isEmpty() ? 601 : 7);

    // The accepted records, checked against the plain reading.
    QStringList sorted = first;
    sorted.sort();
    expected.sort();
    QCOMPARE(sorted, expected);
    QVERIFY(!expected.isEmpty());
}

// The configuration is read once per change of its file: a rewrite pointing the alias elsewhere is
// seen by the next open, even when the former reading was remembered.
void TstTableView::configurationChangesAreSeen() {
    TempCatalogue cat;
    cat.insertRecords(3);
    TempCatalogue other; // its own configuration file, set while it lives
    other.insertRecords(5);
    const QString config = EngineConfig::defaultPath();
    QCOMPARE(config, other.configPath());
    settle();
    QCOMPARE(countIn(), 5);
    QCOMPARE(countIn(), 5); // from the remembered reading

    EngineConfig changed = EngineConfig::load();
    changed.setAlias(store::kAlias, cat.catalogueFolder());
    changed.save(); // written beside and renamed over
    QCOMPARE(countIn(), 3);
    settle();
    QCOMPARE(countIn(), 3);
    QCOMPARE(countIn(), 3);

    // Edited in place to the same length.
    QCOMPARE(other.catalogueFolder().size(), cat.catalogueFolder().size());
    QFile file(config);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QByteArray text = file.readAll();
    text.replace(cat.catalogueFolder().toUtf8(), other.catalogueFolder().toUtf8());
    QVERIFY(file.seek(0));
    QCOMPARE(file.write(text), qint64(text.size()));
    file.close();
    QCOMPARE(countIn(), 5);
}

// A table file replaced by another at the same path is parsed again: the remembered definition
// belongs to the file it was read from.
void TstTableView::replacedTableFileIsReadAgain() {
    TempCatalogue cat;
    cat.insertRecords(2);
    settle();
    {
        Table t;
        openCatalogue(t, store::indexes::ByKind);
        QCOMPARE(t.fields().size(), 14);
    }
    {
        Table t;
        openCatalogue(t, store::indexes::ByKind); // the remembered definition
        QCOMPARE(t.fields().size(), 14);
        QCOMPARE(t.recordCount(), 2);
    }
    // The exchange table (Title only, no "gen" index) renamed over the catalogue.
    QVERIFY(QFile::remove(cat.catalogueFile()));
    QVERIFY(QFile::copy(cat.exchangeFile(), cat.catalogueFile()));
    Table t;
    QVERIFY_THROWS_EXCEPTION(db::EngineError, openCatalogue(t, store::indexes::ByKind));
    openCatalogue(t, QString());
    QCOMPARE(t.fields().size(), 1);
    QCOMPARE(t.recordCount(), 0);
}

namespace {
void addDramas(TempCatalogue& cat) {
    cat.addFilm({.title = "A", .kind = "Drama"});
    cat.addFilm({.title = "B", .kind = "DRAMA"});
    cat.addFilm({.title = "C", .kind = "Comedy"});
    cat.addFilm({.title = "D", .kind = "Drama"});
}
} // namespace

// Index, range and filter set together are read once: the filter is asked about the range's
// candidates only, even when it is switched on before the range is set, and the cursor moves once.
void TstTableView::viewChangeReadsOnce() {
    TempCatalogue cat;
    addDramas(cat);
    Table t;
    openCatalogue(t, store::indexes::ByTitle);
    int asked = 0;
    t.setOnFilterRecord([&asked](Table& table) {
        ++asked;
        return table.value(Kind).toString() == QLatin1String("Drama");
    });
    QSignalSpy moved(&t, &Table::recordChanged);
    t.changeView([&] {
        t.setFiltered(true);
        t.setIndexName(store::indexes::ByKind);
        t.setRange(QStringLiteral("drama"));
    });
    QCOMPARE(asked, 3);
    QCOMPARE(moved.count(), 1);
    QCOMPARE(titlesOf(t), (QStringList{"A", "D"}));
    QCOMPARE(t.recNo(), 0);
    QCOMPARE(t.value(Title).toString(), QStringLiteral("A"));
}

// A setting that fails ends the change: what was set before it is the view, read, and the error
// goes on to the caller.
void TstTableView::failedViewChangeKeepsWhatWasSet() {
    TempCatalogue cat;
    addDramas(cat);
    Table t;
    openCatalogue(t, store::indexes::ByKind);
    t.setRange(QStringLiteral("drama"));
    try {
        t.changeView([&] {
            t.cancelRange();
            t.setIndexName(store::indexes::ByTitle);
            t.setIndexName(QStringLiteral("nosuch"));
        });
        QFAIL("an unknown index was accepted");
    } catch (const db::EngineError& e) {
        QVERIFY2(e.message().startsWith(QStringLiteral("Index not found: nosuch")), qPrintable(e.message()));
    }
    QCOMPARE(t.indexName(), store::indexes::ByTitle);
    QCOMPARE(titlesOf(t), (QStringList{"A", "B", "C", "D"}));
    QCOMPARE(t.value(Title).toString(), QStringLiteral("A"));
}

QTEST_GUILESS_MAIN(TstTableView)
#include "tst_tableview.moc"
