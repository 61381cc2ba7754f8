// kovalt-admin check and upgrade on a catalogue made when Videoformat held 7 characters.

#include <QProcess>
#include <QtTest>

#include "platform/db/Table.h"
#include "store/CatalogueTables.h"
#include "support/TempCatalogue.h"

// One test takes a single catalogue through its whole life: made with the old width, checked,
// upgraded, added to, and checked again. The steps build on each other, so their order matters.
class TstAdminUpgrade : public QObject {
    Q_OBJECT
private slots:
    void oldWidthCheckedUpgradedAndKept();

private:
    struct Result {
        int code;
        QString out;
        QString err;
    };
    static Result admin(const QStringList& arguments);
};

// Blocks until the command ends, for at most 30 seconds, and only then collects its exit code and
// both outputs.
TstAdminUpgrade::Result TstAdminUpgrade::admin(const QStringList& arguments) {
    QProcess process; // inherits KOVALT_ENGINE_CONFIG from the temporary catalogue
    process.start(QCoreApplication::applicationDirPath() + QStringLiteral("/kovalt-admin"), arguments);
    process.waitForFinished(30000);
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

void TstAdminUpgrade::oldWidthCheckedUpgradedAndKept() {
    TempCatalogue catalogue;
    QVERIFY(catalogue.isValid());
    const QString file = catalogue.catalogueFile();
    // The old layout is today's definition with one width changed, so Videoformat is the only
    // difference the check can report.
    db::TableDef old = store::catalogueDef();
    const int column = old.fieldIndex(store::field::Videoformat);
    old.fields[column].size = store::kOldVideoformatSize;
    // The catalogue that came with the temporary folder has to go before an old one can be made at
    // the same path.
    QVERIFY(QFile::remove(file));
    db::Table::create(file, old);
    // 1920x1080 has 9 characters and is stored as 1920x10; 640x480 fits the 7 exactly.
    catalogue.addFilm({.title = "HD", .videoformat = "1920x1080"});
    catalogue.addFilm({.title = "SD", .kind = "DRAMA", .videoformat = "640x480", .saw = true});

    Result r = admin({"check"});
    QCOMPARE(r.code, 0);
    QVERIFY2(r.out.contains(file + ": old width: Videoformat string(7)"), qPrintable(r.out));
    QVERIFY(r.out.contains("kovalt-admin upgrade"));

    r = admin({"upgrade"});
    QCOMPARE(r.code, 0);
    QCOMPARE(r.out.trimmed(), file + ": Videoformat string(7) -> string(11), 2 records kept");
    QCOMPARE(db::Table::check(file).fields[column].size, store::kVideoformatSize);

    // Every record kept as it was (what was cut stays cut); new values are stored whole.
    catalogue.addFilm({.title = "UHD", .videoformat = "3840x2160"});
    db::Table table;
    table.setDatabaseName(store::kAlias);
    table.setTableName(store::kCatalogueFile);
    table.open();
    QCOMPARE(table.recordCount(), 3);
    QStringList rows;
    for (table.first(); !table.eof(); table.next())
        rows << table.value("Title").toString() + u'|' + table.value("Videoformat").toString() + u'|' +
                    table.value("Kind").toString() + u'|' + table.value("Saw").toString();
    // HD stays cut after the upgrade, while UHD, added afterwards, keeps all 9 characters in the
    // width of 11.
    QCOMPARE(rows, (QStringList{"HD|1920x10||false", "SD|640x480|DRAMA|true", "UHD|3840x2160||false"}));
    table.close();

    r = admin({"check"});
    QCOMPARE(r.code, 0);
    QVERIFY2(!r.out.contains("old width"), qPrintable(r.out));
    // A second upgrade succeeds and finds nothing to do, so repeating the command does no harm.
    r = admin({"upgrade"});
    QCOMPARE(r.code, 0);
    QVERIFY(r.out.contains("nothing to upgrade"));
}

QTEST_MAIN(TstAdminUpgrade)
#include "tst_adminupgrade.moc"
