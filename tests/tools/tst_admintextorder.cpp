// kovalt-admin check and reindex on a catalogue made before titles sorted accented letters beside
// their base letters.

#include <QProcess>
#include <QtTest>

#include "platform/db/Table.h"
#include "store/CatalogueTables.h"
#include "support/AdminRun.h"
#include "support/OldTextOrder.h"
#include "support/TempCatalogue.h"

using namespace Qt::StringLiterals;

// Builds a catalogue in the old text order, then runs check, reindex, check and reindex again,
// each step relying on the state the one before left. The first check must report the old order,
// the first reindex must repair it, and the second pair must find nothing more to do.
class TstAdminTextOrder : public QObject {
    Q_OBJECT
private slots:
    void oldOrderNamedAndReindexed();
};

namespace {

using Result = support::AdminResult;
using support::admin;

} // namespace

void TstAdminTextOrder::oldOrderNamedAndReindexed() {
    TempCatalogue catalogue;
    QVERIFY(catalogue.isValid());
    // The order is set while the tables are still empty, so the films added next are filed by the
    // old rule.
    makeOldOrder(catalogue.catalogueFile());
    makeOldOrder(catalogue.exchangeFile());
    for (const QString& title :
         {u"L'\u00c9T\u00c9"_s, u"L'ULTIMO"_s, u"ZORRO"_s, u"PERCH\u00c9"_s, u"PERCHE"_s})
        catalogue.addFilm({.title = title, .kind = QStringLiteral("DRAMA")});
    // Confirms the starting point: the old order puts É after every plain letter, so L'ULTIMO
    // comes before L'ÉTÉ.
    QCOMPARE(TempCatalogue::titles(store::kCatalogueFile, store::indexes::ByTitle),
             (QStringList{"L'ULTIMO", u"L'\u00c9T\u00c9"_s, "PERCHE", u"PERCH\u00c9"_s, "ZORRO"}));

    Result r = admin({"check"});
    // An old order is reported but is no failure, so a script still sees 0.
    QCOMPARE(r.code, 0);
    QVERIFY2(r.out.contains(catalogue.catalogueFile() + ": old order"), qPrintable(r.out));
    QVERIFY2(r.out.contains(catalogue.exchangeFile() + ": old order"), qPrintable(r.out));
    QVERIFY(r.out.contains("kovalt-admin reindex"));

    r = admin({"reindex"});
    QCOMPARE(r.code, 0);
    QVERIFY2(r.out.contains(catalogue.catalogueFile() + ": indexes rebuilt"), qPrintable(r.out));
    QVERIFY2(r.out.contains(catalogue.exchangeFile() + ": key rebuilt"), qPrintable(r.out));
    // É now sorts with E, and E comes before U, so L'ÉTÉ moves ahead of L'ULTIMO. PERCHE and
    // PERCHÉ differ only by the accent, and the plain one stays first.
    const QStringList expected{u"L'\u00c9T\u00c9"_s, "L'ULTIMO", "PERCHE", u"PERCH\u00c9"_s, "ZORRO"};
    QCOMPARE(TempCatalogue::titles(store::kCatalogueFile, store::indexes::ByTitle), expected);
    // All five films share one kind, so this index too must fall back on the title order.
    QCOMPARE(TempCatalogue::titles(store::kCatalogueFile, store::indexes::ByKind), expected);

    r = admin({"check"});
    QCOMPARE(r.code, 0);
    QVERIFY2(!r.out.contains("old order"), qPrintable(r.out));
    r = admin({"reindex"});
    QVERIFY2(r.out.contains("indexes up to date"), qPrintable(r.out));
}

QTEST_MAIN(TstAdminTextOrder)
#include "tst_admintextorder.moc"
