// The film list's status check, done a slice at a time so a long list never holds the window: the
// statuses and ticks it gives, whatever the slice, are those the scan's own rule gives the whole list
// at once (a repeat found across slices, a title the catalogue holds in another letter case, a film
// that cannot be read taking no title from the others).
#include <QtTest>

#include "scan/DiscScan.h"
#include "scanwindow/FoundFilmsModel.h"
#include "support/TempCatalogue.h"

namespace {

scan::FoundFilm film(const QString& title, bool readable = true) {
    scan::FoundFilm f;
    f.title = title;
    f.record.title = title;
    f.files = {QStringLiteral("/disc/%1.mkv").arg(title)};
    f.readable = readable;
    return f;
}

// 450 films: every title once, but for repeats of row 3 at rows 250 and 449, a repeat of row 10's
// title at 10 and 11 (one slice), a title the catalogue holds at 300, and an unreadable film at
// row 20 whose title comes back, readable, at row 420.
QList<scan::FoundFilm> films() {
    QList<scan::FoundFilm> list;
    for (int i = 0; i < 450; ++i)
        list << film(QStringLiteral("FILM %1").arg(i));
    list[250] = film(QStringLiteral("FILM 3"));
    list[449] = film(QStringLiteral("FILM 3"));
    list[11] = film(QStringLiteral("FILM 10"));
    list[300] = film(QStringLiteral("CASABLANCA"));
    list[20] = film(QStringLiteral("LOST ONE"), false);
    list[420] = film(QStringLiteral("LOST ONE"));
    return list;
}

} // namespace

class TestFoundFilmsModel : public QObject {
    Q_OBJECT
private slots:
    void slicedCheckGivesTheScansStatuses_data();
    void slicedCheckGivesTheScansStatuses();
};

void TestFoundFilmsModel::slicedCheckGivesTheScansStatuses_data() {
    QTest::addColumn<int>("slice");
    QTest::newRow("one film a turn") << 1;
    QTest::newRow("window's slice") << 200;
    QTest::newRow("slice ending between repeats") << 249;
    QTest::newRow("all at once") << 1000;
}

void TestFoundFilmsModel::slicedCheckGivesTheScansStatuses() {
    QFETCH(int, slice);
    TempCatalogue catalogue;
    catalogue.addFilm({.title = QStringLiteral("Casablanca")});
    QList<scan::FoundFilm> expected = films();
    scan::markStatuses(expected);

    FoundFilmsModel model;
    model.append(films());
    model.beginStatusCheck();
    int turns = 0;
    while (!model.checkSomeStatuses(slice))
        ++turns;
    QCOMPARE(turns, (450 + slice - 1) / slice - 1);
    QVERIFY(model.statusesKnown());
    QList<int> taken;
    for (int row = 0; row < model.rowCount(); ++row) {
        QCOMPARE(model.film(row).status, expected[row].status);
        QCOMPARE(model.isTicked(row), expected[row].canInsert());
        if (!expected[row].canInsert())
            taken << row;
    }
    QCOMPARE(taken, (QList<int>{11, 20, 250, 300, 449}));
    QCOMPARE(model.film(420).status, scan::FilmStatus::New);
    const FoundFilmsModel::Tally tally = model.tally();
    QCOMPARE(tally.inCatalogue, 1);
    QCOMPARE(tally.repeated, 3);
    QCOMPARE(tally.unreadable, 1);
}

QTEST_GUILESS_MAIN(TestFoundFilmsModel)
#include "tst_foundfilmsmodel.moc"
