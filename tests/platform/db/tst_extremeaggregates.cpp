// kovalt_row_at_max / kovalt_row_at_min against the two passes of plain SQL they stand for: the
// extreme with MAX or MIN, then the least value among the rows holding it. Keys and values of every
// storage class, ties, nulls, and numbers where an integer and a real meet.

#include <QtTest>

#include <sqlite3.h>

#include "platform/db/ExtremeAggregates.h"
#include "platform/db/Sqlite.h"

using namespace db::sql;

namespace {

// One row of a statement as "type:value" texts, blobs in hex, reals with every digit.
QStringList rowOf(sqlite3* db, const QString& text) {
    Statement st(db, text, QStringLiteral("test"));
    QStringList out;
    if (!st.step())
        return out;
    for (int i = 0; i < st.columnCount(); ++i) {
        sqlite3_stmt* raw = st.handle();
        const int type = sqlite3_column_type(raw, i);
        QString value;
        if (type == SQLITE_FLOAT)
            value = QString::number(sqlite3_column_double(raw, i), 'g', 17);
        else if (type == SQLITE_BLOB)
            value = QString::fromLatin1(
                QByteArray(static_cast<const char*>(sqlite3_column_blob(raw, i)), sqlite3_column_bytes(raw, i))
                    .toHex());
        else if (type != SQLITE_NULL)
            value = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(raw, i)));
        out << QString::number(type) + u':' + value;
    }
    return out;
}

// An in-memory database with the aggregates and a table t(k, v) holding `rows`.
Connection tableOf(const QString& rows) {
    sqlite3* raw = nullptr;
    sqlite3_open(":memory:", &raw);
    Connection conn(raw);
    registerExtremeAggregates(raw);
    exec(raw, QStringLiteral("CREATE TABLE t(k, v)"), QStringLiteral("test"));
    if (!rows.isEmpty())
        exec(raw, QStringLiteral("INSERT INTO t VALUES ") + rows, QStringLiteral("test"));
    return conn;
}

} // namespace

class TstExtremeAggregates : public QObject {
    Q_OBJECT
private slots:
    void sameAsTwoPasses_data();
    void sameAsTwoPasses();
    void firstRowWhenNoneHasAValue();
};

void TstExtremeAggregates::sameAsTwoPasses_data() {
    QTest::addColumn<QString>("rows"); // (key, value) pairs in SQL, in insertion order

    QTest::newRow("no rows") << QString();
    QTest::newRow("no keys") << "(NULL, 'a'), (NULL, 'b')";
    QTest::newRow("one row") << "(5, 'a')";
    QTest::newRow("ties: the least value, wherever it comes") << "(1, 'z'), (3, 'm'), (3, 'b'), (1, 'a'), (3, 'k')";
    QTest::newRow("ties: a value beats none") << "(3, NULL), (3, 'q'), (1, NULL), (1, 'r')";
    QTest::newRow("texts byte by byte") << "('a', '1'), ('B', '2'), ('\u00e9', '3'), ('ab', '4'), ('', '5')";
    QTest::newRow("numbers, texts, blobs") << "('10', 't'), (x'00', 'b'), (2.5, 'r'), (1, 'i'), (x'', 'e')";
    QTest::newRow("an integer and a real that are equal tie") << "(2, 'b'), (2.0, 'a'), (1, 'c'), (1.0, 'd')";
    QTest::newRow("large integers against reals")
        << "(9223372036854775807, 'a'), (9223372036854775806, 'b'), (9.2233720368547758e18, 'c'),"
           " (-9223372036854775808, 'd'), (-9.2233720368547758e18, 'e'), (9007199254740993, 'f'),"
           " (9007199254740992.0, 'g')";
    QTest::newRow("negative and fractional") << "(-0.5, 'a'), (-1, 'b'), (0, 'c'), (0.25, 'd')";
    QTest::newRow("values of every class") << "(1, x'01'), (1, 'z'), (1, 7), (1, 2.5), (2, x'00'), (2, 'a')";
    QTest::newRow("values that are prefixes") << "(1, 'abc'), (1, 'ab'), (1, 'abd')";
}

// The row the aggregate gives must hold a key equal to MAX(k) (MIN(k)), and its value must be
// exactly what MIN(CASE WHEN k = MAX(k) THEN v END) gives where that is not null.
void TstExtremeAggregates::sameAsTwoPasses() {
    QFETCH(QString, rows);
    const Connection conn = tableOf(rows);
    sqlite3* raw = conn.get();

    for (const auto& [function, extreme] :
         {std::pair{"kovalt_row_at_max", "MAX"}, std::pair{"kovalt_row_at_min", "MIN"}}) {
        const QString found = QStringLiteral("SELECT k = (SELECT %2(k) FROM t), v FROM t"
                                             " WHERE rowid IS (SELECT %1(k, v, rowid) FROM t)")
                                  .arg(QLatin1String(function), QLatin1String(extreme));
        const QString twoPasses = QStringLiteral("SELECT (SELECT %1(k) FROM t),"
                                                 " MIN(CASE WHEN k = (SELECT %1(k) FROM t) THEN v END) FROM t")
                                      .arg(QLatin1String(extreme));
        const QStringList expected = rowOf(raw, twoPasses);
        const QStringList got = rowOf(raw, found);
        const QString noKey = QStringLiteral("5:"); // SQLITE_NULL
        if (expected.value(0) == noKey) {
            QVERIFY2(got.isEmpty(), qPrintable(QLatin1String(function) + u' ' + got.join(u' ')));
            continue;
        }
        QCOMPARE(got.value(0), QStringLiteral("1:1"));
        if (expected.value(1) != noKey)
            QCOMPARE(got.value(1), expected.value(1));
    }
}

// Among rows that hold the extreme and have no value, the first row of the pass stands for them.
void TstExtremeAggregates::firstRowWhenNoneHasAValue() {
    const Connection conn = tableOf(QStringLiteral("(1, 'x'), (4, NULL), (2, 'y'), (4, NULL), (1, NULL)"));
    sqlite3* raw = conn.get();
    QCOMPARE(rowOf(raw, QStringLiteral("SELECT kovalt_row_at_max(k, v, rowid) FROM t")), QStringList{"1:2"});
    QCOMPARE(rowOf(raw, QStringLiteral("SELECT kovalt_row_at_min(k, v, rowid) FROM t")), QStringList{"1:1"});
}

QTEST_APPLESS_MAIN(TstExtremeAggregates)
#include "tst_extremeaggregates.moc"
