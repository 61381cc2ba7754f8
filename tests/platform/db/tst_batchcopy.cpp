// The copy mode's two ways of copying give the same file: the whole view copied inside SQLite, and
// the same records read through a filtered view (which always goes record by record through Qt
// values), on catalogues holding awkward values, in both text orders, whole and in a range.

#include <QDir>
#include <QtTest>

#include <sqlite3.h>

#include "platform/db/BatchMove.h"
#include "platform/db/Sqlite.h"
#include "platform/db/Table.h"
#include "store/CatalogueTables.h"
#include "support/ErrorOf.h"
#include "support/OldTextOrder.h"
#include "support/TableFileTamper.h"
#include "support/TempCatalogue.h"

using namespace store::field;
using db::BatchMode;
using db::BatchMove;
using db::Table;

namespace {

// Everything a reader of the file can see: the schema, and every row of every table with its rowid,
// each value as its storage class and exact bytes.
QStringList dump(const QString& file) {
    using namespace db::sql;
    // Opened read only, so taking a dump leaves the compared file as it was.
    Connection conn = open(file, OpenMode::ReadOnly);
    QStringList out;
    QStringList tables;
    {
        // Sorting by name takes the order in which the objects were created out of the comparison.
        // What remains is the type, name, owning table and the exact SQL text.
        Statement schema(conn.get(), QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_schema ORDER BY name"),
                         file);
        while (schema.step()) {
            out << QStringLiteral("%1 %2 %3 %4")
                       .arg(schema.column(0).toString(), schema.column(1).toString(), schema.column(2).toString(),
                            schema.column(3).toString());
            // Only tables go on to the second pass. Other entries, such as indexes, have no rows
            // of their own to select and are compared by their SQL alone.
            if (schema.column(0).toString() == QLatin1String("table"))
                tables << schema.column(1).toString();
        }
    }
    for (const QString& table : std::as_const(tables)) {
        // The rowid comes first in each row and fixes the order, so two files with equal values
        // but different numbering or record order give different dumps.
        Statement rows(conn.get(), QStringLiteral("SELECT rowid, * FROM %1 ORDER BY rowid").arg(quoted(table)), file);
        while (rows.step()) {
            QStringList row{table};
            for (int i = 0; i < rows.columnCount(); ++i) {
                sqlite3_stmt* st = rows.handle();
                // The type is asked for before any value is fetched: sqlite3_column_text may
                // convert the value in place, and the type is undefined after that.
                const int type = sqlite3_column_type(st, i);
                QByteArray bytes;
                // A real is dumped as its raw eight bytes. Printed as text, -0.0 and 0.0 or two
                // close values could look the same.
                if (type == SQLITE_FLOAT) {
                    const double value = sqlite3_column_double(st, i);
                    bytes = QByteArray(reinterpret_cast<const char*>(&value), sizeof value);
                } else if (type != SQLITE_NULL) {
                    // The pointer is fetched before sqlite3_column_bytes, because the fetch may
                    // convert the value and so change its length. An integer goes through its text
                    // form.
                    const void* data = type == SQLITE_BLOB ? sqlite3_column_blob(st, i) : sqlite3_column_text(st, i);
                    bytes = QByteArray(static_cast<const char*>(data), sqlite3_column_bytes(st, i));
                }
                // The integer 5 becomes "1:35" and the text '5' becomes "3:35", so equal
                // characters in different storage classes still differ. A null gives "5:" and an
                // empty text "3:".
                row << QString::number(type) + u':' + QString::fromLatin1(bytes.toHex());
            }
            out << row.join(u' ');
        }
    }
    return out;
}

// Copies whatever view the source shows, with its index, range and filter, into the folder and
// returns the number of records moved. An exception from execute passes through to the caller,
// which the failure test relies on.
int copy(Table& source, const QString& folder) {
    Table destination;
    destination.setDatabaseName(folder);
    destination.setTableName(store::kFloppyFile);
    BatchMove move;
    move.setSource(&source);
    move.setDestination(&destination);
    move.setMode(BatchMode::Copy);
    move.execute();
    return move.movedCount();
}

} // namespace

class TstBatchCopy : public QObject {
    Q_OBJECT
private slots:
    void sameFileEitherWay_data();
    void sameFileEitherWay();
    void failedCopyLeavesNothingBeside_data();
    void failedCopyLeavesNothingBeside();
};

void TstBatchCopy::sameFileEitherWay_data() {
    QTest::addColumn<QString>("tampering"); // raw SQL run on the catalogue before the copies
    QTest::addColumn<bool>("oldOrder");
    QTest::addColumn<QString>("index");
    QTest::addColumn<QString>("range");

    // Stands for no tampering, no index or no range, depending on the column it fills.
    const QString none;
    // Eleven cases in each of two text orders make 22 runs.
    for (const bool old : {false, true}) {
        const char* order = old ? "old text order" : "current text order";
        QTest::addRow("written by the editor, %s", order) << none << old << none << none;
        QTest::addRow("on the kind index, %s", order) << none << old << store::indexes::ByKind << none;
        QTest::addRow("a range of kinds, %s", order) << none << old << store::indexes::ByKind << QStringLiteral("western");
        // One record is titled 'alien', so this and the statements below each change a single row
        // and leave the others as ordinary neighbours.
        QTest::addRow("a boolean of 5, %s", order) << QStringLiteral("UPDATE records SET Saw = 5 WHERE Title = 'alien';") << old
                                                   << none << none;
        QTest::addRow("a boolean as text, %s", order)
            << QStringLiteral("UPDATE records SET Saw = 'yes' WHERE Title = 'alien';") << old << none << none;
        QTest::addRow("a float as text, %s", order)
            << QStringLiteral("UPDATE records SET Filesize = 'big' WHERE Title = 'alien';") << old << none << none;
        QTest::addRow("a text as a blob, %s", order)
            << QStringLiteral("UPDATE records SET Kind = X'4B494E44' WHERE Title = 'alien';") << old << none << none;
        // The cast changes the storage class to text without checking the bytes, which lets
        // ill-formed UTF-8 into the column.
        QTest::addRow("a text of broken UTF-8, %s", order)
            << QStringLiteral("UPDATE records SET Actors = CAST(X'41FF42C3' AS TEXT) WHERE Title = 'alien';") << old
            << none << none;
        QTest::addRow("a text opening with a byte order mark, %s", order)
            << QStringLiteral("UPDATE records SET Rate = CAST(X'EFBBBF41' AS TEXT) WHERE Title = 'alien';") << old
            << none << none;
        QTest::addRow("an encoded surrogate, %s", order)
            << QStringLiteral("UPDATE records SET Rate = CAST(X'EDA080' AS TEXT) WHERE Title = 'alien';") << old
            << none << none;
        QTest::addRow("a text longer than its field, %s", order)
            << QStringLiteral("UPDATE records SET Ncd = 'far too long for two' WHERE Title = 'alien';") << old << none
            << none;
    }
}

// Both copies read the same tampered catalogue but land in different folders, so neither can
// overwrite the other before the dumps are compared.
void TstBatchCopy::sameFileEitherWay() {
    QFETCH(QString, tampering);
    QFETCH(bool, oldOrder);
    QFETCH(QString, index);
    QFETCH(QString, range);
    TempCatalogue cat;
    // The records bring their own awkward values: -0.0, 1e300, a plot of 70000 accented letters
    // (140000 bytes in UTF-8), a character outside the 16-bit range and an empty title.
    cat.addFilm({.title = "ZORRO", .kind = "WESTERN", .filesize = 700.5, .saw = true, .trama = "A plot"});
    cat.addFilm({.title = "alien", .kind = "sci-fi", .filesize = -0.0, .actors = "Sigourney"});
    cat.addFilm({.title = QStringLiteral("Émile"), .kind = "western", .lenght = "", .trama = QString(70000, u'é')});
    cat.addFilm({.title = QStringLiteral("Eagle"), .kind = QStringLiteral("Été"), .filesize = 1e300, .saw = true,
                 .trama = QStringLiteral("\U0001F600 tail"), .cover = "/covers/eagle.jpg", .id = "0000042"});
    cat.addFilm({.title = "", .kind = "WESTERN"});
    // Empty texts beside nulls: the editor writes empty texts, other writers left nulls.
    support::tamper(cat.catalogueFile(), QStringLiteral("UPDATE records SET Rate = NULL, Cover = '' WHERE Title = 'ZORRO';") +
                                             tampering);
    if (oldOrder)
        makeOldOrder(cat.catalogueFile());

    // Sets up both sources alike, so only the filter tells them apart. The index is named before
    // the table opens, and the range is set on the open table.
    const auto sourceOn = [&](Table& source) {
        source.setDatabaseName(store::kAlias);
        source.setTableName(store::kCatalogueFile);
        source.setIndexName(index);
        source.open();
        if (!range.isEmpty())
            source.setRange(range);
    };
    Table whole;
    sourceOn(whole);
    const QString inside = cat.root() + QStringLiteral("/inside");
    QVERIFY(QDir().mkpath(inside));
    const int count = copy(whole, inside);

    Table filtered;
    sourceOn(filtered);
    // The filter accepts every record, so it changes the way of copying without changing what is
    // copied.
    filtered.setOnFilterRecord([](Table&) { return true; });
    filtered.setFiltered(true);
    const int recordCount = copy(filtered, cat.driveA());

    QCOMPARE(count, recordCount);
    // The range "western" takes in the kinds WESTERN, western and WESTERN, whatever their case: 3
    // of the 5 records. The kinds sci-fi and Été fall outside it.
    QCOMPARE(count, range.isEmpty() ? 5 : 3);
    QCOMPARE(dump(inside + u'/' + store::kFloppyFile), dump(cat.floppyFile()));
    // Hidden files are listed too, so a leftover whose name starts with a dot would show.
    QCOMPARE(QDir(inside).entryList(QDir::Files | QDir::Hidden), QStringList{store::kFloppyFile});
    QCOMPARE(Table::check(cat.floppyFile()), store::floppyDef());
}

// Where the NUL sits: the plain-text check reads eight bytes at a time, then the rest one by one.
void TstBatchCopy::failedCopyLeavesNothingBeside_data() {
    // Holds an SQL expression, not a plain value, so that char(0) can put the NUL inside the text.
    QTest::addColumn<QString>("plot");
    // Three bytes in all, so the text never fills a block of eight.
    QTest::newRow("in a short text") << QStringLiteral("'a' || char(0) || 'b'");
    QTest::newRow("first of eight") << QStringLiteral("char(0) || 'bcdefgh'");
    // Ten letters come first, which puts the NUL at byte 10, within bytes 8 to 15.
    QTest::newRow("inside the second eight") << QStringLiteral("'abcdefghij' || char(0) || 'lmnopqrstu'");
    // Two full blocks of eight pass before the NUL at byte 16, the single byte left over.
    QTest::newRow("last, after sixteen") << QStringLiteral("'abcdefghijklmnop' || char(0)");
    // The accented letter takes two bytes in UTF-8, so the NUL is the fifth character but sits at
    // byte 5, counted from 0, in the first block.
    QTest::newRow("beside an accent") << QStringLiteral("'caf' || char(233) || char(0) || 'abcdefgh'");
}

// A failure of the copy inside SQLite is met again by the record path, whose message stands; the
// folder keeps the previous copy and no scratch file.
void TstBatchCopy::failedCopyLeavesNothingBeside() {
    QFETCH(QString, plot);
    TempCatalogue cat;
    cat.insertRecords(20);
    Table catalogue;
    catalogue.setDatabaseName(store::kAlias);
    catalogue.setTableName(store::kCatalogueFile);
    // This good copy is the one that must survive the failure below.
    QCOMPARE(copy(catalogue, cat.driveA()), 20);
    const QStringList before = dump(cat.floppyFile());
    // The expression goes in unquoted so that SQLite evaluates it. Row 7 is the record titled FILM
    // 0000007, which the expected message names.
    support::tamper(cat.catalogueFile(), QStringLiteral("UPDATE records SET Trama = %1 WHERE rowid = 7;").arg(plot));
    QCOMPARE(support::errorOf([&] { copy(catalogue, cat.driveA()); }),
             QStringLiteral("Cannot copy %1: Title \"FILM 0000007\": Trama holds a NUL character").arg(cat.catalogueFile()));
    // Compares content down to rowids and bytes, so a copy rewritten in part would be noticed.
    QCOMPARE(dump(cat.floppyFile()), before);
    QCOMPARE(QDir(cat.driveA()).entryList(QDir::Files | QDir::Hidden), QStringList{store::kFloppyFile});
}

QTEST_GUILESS_MAIN(TstBatchCopy)
#include "tst_batchcopy.moc"
