// The engine's text order for keys and indexes: letter case ignored, accented letters beside their
// base letters, texts equal but for accents distinct and next to each other; and the old order kept
// for catalogues made before.

#include <QtTest>

#include "platform/db/TextOrder.h"
#include "platform/db/Table.h"
#include "store/CatalogueTables.h"
#include "support/OldTextOrder.h"
#include "support/TempCatalogue.h"

using namespace Qt::StringLiterals;

class TstTextOrder : public QObject {
    Q_OBJECT
private slots:
    void pairs_data();
    void pairs();
    void catalogueInTitleOrder();
    void oldCatalogueKeepsItsOrder();
};

void TstTextOrder::pairs_data() {
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("order"); // sign of compare(a, b) in the current order
    QTest::addColumn<int>("old");   // ... and in the old one
    QTest::newRow("accented capital beside its base") << u"L'\u00c9T\u00c9"_s << "L'ULTIMO" << -1 << 1;
    QTest::newRow("U umlaut with U") << u"\u00dcBER ALLES"_s << "UCCELLI" << -1 << 1;
    QTest::newRow("U umlaut before V") << u"\u00dcBER ALLES"_s << "VERTIGO" << -1 << 1;
    QTest::newRow("OE ligature as OE") << u"\u0152UVRE"_s << "OEDIPUS" << 1 << 1;
    QTest::newRow("OE ligature before P") << u"\u0152UVRE"_s << "PSYCHO" << -1 << 1;
    QTest::newRow("case ignored") << "Matrix"
                                  << "MATRIX" << 0 << 0;
    QTest::newRow("accented case ignored") << u"PERCH\u00c9"_s << u"perch\u00e9"_s << 0 << 0;
    QTest::newRow("accents keep titles apart") << "PERCHE" << u"PERCH\u00c9"_s << -1 << -1;
    QTest::newRow("next to each other") << u"PERCH\u00c9"_s << "PERCHEZ" << -1 << 1;
    QTest::newRow("decomposed accent") << u"E\u0301T\u00c9"_s << "EZ" << -1 << 1;
    QTest::newRow("ASCII prefix") << "FILM 1"
                                  << "FILM 10" << -1 << -1;
    QTest::newRow("sharp s as ss") << u"STRA\u00dfE"_s << "STRASSEN" << -1 << 1;
}

void TstTextOrder::pairs() {
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, order);
    QFETCH(int, old);
    const auto sign = [](int c) { return (c > 0) - (c < 0); };
    QCOMPARE(sign(db::sql::compareKeyText(a, b)), order);
    QCOMPARE(sign(db::sql::compareKeyText(b, a)), -order);
    QCOMPARE(sign(db::sql::compareKeyText(a, b, db::sql::kOldCollation)), old);
}

namespace {

const QStringList kTitles{"ZORRO",
                          u"\u0152UVRE"_s,
                          "L'ULTIMO",
                          u"L'\u00c9T\u00c9"_s,
                          u"\u00dcBER ALLES"_s,
                          u"PERCH\u00c9"_s,
                          "PERCHE",
                          "VERTIGO",
                          "OEDIPUS",
                          "ALIEN"};

QStringList titlesInIndexOrder() {
    db::Table table;
    table.setDatabaseName(store::kAlias);
    table.setTableName(store::kCatalogueFile);
    table.setIndexName(store::indexes::ByTitle);
    table.open();
    QStringList titles;
    for (int i = 0; i < table.recordCount(); ++i)
        titles << table.valueAt(i, store::field::Title).toString();
    return titles;
}

} // namespace

// The browse order: accented titles among the others, PERCHE and PERCHÉ two records side by side.
void TstTextOrder::catalogueInTitleOrder() {
    TempCatalogue catalogue;
    QVERIFY(catalogue.isValid());
    for (const QString& title : kTitles)
        catalogue.addFilm({.title = title});
    QCOMPARE(titlesInIndexOrder(),
             (QStringList{"ALIEN", u"L'\u00c9T\u00c9"_s, "L'ULTIMO", "OEDIPUS", u"\u0152UVRE"_s, "PERCHE",
                          u"PERCH\u00c9"_s, u"\u00dcBER ALLES"_s, "VERTIGO", "ZORRO"}));
}

// A catalogue whose indexes were made in the old order reads in that order, consistently (the
// quick search finds what the order holds), and keeps refusing a title that differs in case only.
void TstTextOrder::oldCatalogueKeepsItsOrder() {
    TempCatalogue catalogue;
    QVERIFY(catalogue.isValid());
    makeOldOrder(catalogue.catalogueFile());
    for (const QString& title : kTitles)
        catalogue.addFilm({.title = title});
    const QStringList order = titlesInIndexOrder();
    QVERIFY(order.indexOf("L'ULTIMO") < order.indexOf(u"L'\u00c9T\u00c9"_s));
    QVERIFY(order.indexOf("ZORRO") < order.indexOf(u"\u00dcBER ALLES"_s));
    QVERIFY(order.indexOf("ZORRO") < order.indexOf(u"\u0152UVRE"_s));

    db::Table table;
    table.setDatabaseName(store::kAlias);
    table.setTableName(store::kCatalogueFile);
    table.setIndexName(store::indexes::ByTitle);
    table.open();
    QVERIFY(table.findKey(u"l'\u00e9t\u00e9"_s));
    QCOMPARE(table.value(store::field::Title).toString(), u"L'\u00c9T\u00c9"_s);
    table.findNearest(QStringLiteral("ZZ"));
    QCOMPARE(table.value(store::field::Title).toString(), order.at(order.indexOf("ZORRO") + 1));
    table.append();
    table.setFieldText(store::field::Title, QStringLiteral("alien"));
    QVERIFY_THROWS_EXCEPTION(db::EngineError, table.post());
}

QTEST_MAIN(TstTextOrder)
#include "tst_textorder.moc"
