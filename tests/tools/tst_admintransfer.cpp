// kovalt-admin backup, restore, export and import run as a script runs them, on a throw-away catalogue.

#include <QProcess>

#include <optional>
#include <QTemporaryDir>
#include <QtTest>

#include "platform/db/Sqlite.h"
#include "platform/db/Table.h"
#include "store/CatalogueTables.h"
#include "support/AdminRun.h"
#include "support/OtherProgramWriting.h"
#include "support/SmallDisk.h"
#include "support/TableFileTamper.h"
#include "support/TempCatalogue.h"

using namespace Qt::StringLiterals;

namespace {

using Result = support::AdminResult;
using support::admin;

// A file that cannot be opened reads as empty bytes, so an export that was never written shows up
// as a failed comparison in the calling test.
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A failed open is recorded as a test failure, but QVERIFY returns only from this helper: the
// calling test runs on.
void writeAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Opens the catalogue afresh on every call, so a test sees what the admin process left in the file
// and not an earlier view of it. A title that is not there gives "<missing>", which keeps a lost
// record apart from a field that is null.
QVariant stored(const QString& title, const QString& field, const QString& location = store::kAlias) {
    db::Table table;
    table.setDatabaseName(location);
    table.setTableName(store::kCatalogueFile);
    table.open();
    if (!table.findKey(title))
        return QStringLiteral("<missing>");
    return table.value(field);
}

// The exact header the export writes and the import demands, spelling and order included. It names
// 14 fields, so a record needs 13 commas, and a row such as "NEW FILM" followed by 13 commas is a
// complete record with only a title.
const QByteArray header = "Title,Kind,Lenght,Filesize,Actors,Rate,Ncd,Vcodec,Videoformat,Acodec,Saw,Trama,Cover,Id\r\n";

// `text` as UTF-16 in the byte order asked, with the byte order mark unless told otherwise.
QByteArray utf16(const QString& text, bool bigEndian = false, bool mark = true) {
    QByteArray bytes;
    if (mark)
        bytes += bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    // The loop goes by UTF-16 code unit, not by character: a surrogate pair comes out as its two
    // halves in order, and a lone surrogate is written just as it stands, which the refusal rows
    // rely on.
    for (QChar c : text) {
        const char high = char(c.unicode() >> 8), low = char(c.unicode() & 0xFF);
        // The explicit length of 1 matters because the high byte of plain ASCII is zero, which
        // would end a C string. "T" (0x0054) becomes 54 00 in little-endian order and 00 54 in
        // big-endian.
        bytes += bigEndian ? QByteArray{&high, 1} + QByteArray{&low, 1} : QByteArray{&low, 1} + QByteArray{&high, 1};
    }
    return bytes;
}

} // namespace

// Each test builds a temporary catalogue, runs one or more admin commands against it, compares
// exit code, stdout and stderr, and then reads the catalogue back to see what was kept. A slot
// ending in _data fills the rows for the slot of the same name, which runs once per row and
// fetches its columns by name and type, so a column's name and type must match in both places.
class TstAdminTransfer : public QObject {
    Q_OBJECT
private slots:
    void exportImportRoundTrip();
    void exportWritesValuesOfOtherTypesAsRead_data();
    void exportWritesValuesOfOtherTypesAsRead();
    void formulasGuardedInBothDirections_data();
    void formulasGuardedInBothDirections();
    void importDropsControlCharacters();
    void importRefusals_data();
    void importRefusals();
    void importUpdateReplacesWholeRecord();
    void importReadsTheChosenEncoding_data();
    void importReadsTheChosenEncoding();
    void importOfAnEndlessDeviceStops();
    void backupThenRestoreMerges();
    void restoreRefusals_data();
    void restoreRefusals();
    void restoreRefusesValuesItCannotConvert_data();
    void restoreRefusesValuesItCannotConvert();
    void backupFailureNamesFolderAndReason_data();
    void backupFailureNamesFolderAndReason();
    void exportFailureGivesTheSystemsReason();
    void commandsRefusedWhileAnotherProgramWrites_data();
    void commandsRefusedWhileAnotherProgramWrites();
    void commandWaitsForAnotherProgramToFinish();
};

// Tricky values survive export, import into an empty catalogue, and export again byte for byte.
void TstAdminTransfer::exportImportRoundTrip() {
    // The exported file has a folder of its own so that it outlives the block holding the first
    // catalogue.
    QTemporaryDir outside;
    const QString first = outside.filePath(QStringLiteral("first.csv"));
    // 100 characters but 101 bytes in UTF-8: a limit counted in bytes would cut the accented
    // letter in half.
    const QString title100 = QString(99, u'T') + QStringLiteral("\u00c8"); // 100 characters, last accented
    {
        TempCatalogue cat;
        // This record puts a comma, a quote, an accent, CRLF and a bare LF into its fields, so
        // that both quoting and the handling of line ends inside a field are needed to bring it
        // back.
        cat.addFilm({.title = QStringLiteral("Hello, \"World\""), .kind = QStringLiteral("Dr\u00e0ma"),
                     .lenght = QStringLiteral("01:02:03"), .filesize = 700.25, .saw = true,
                     .trama = QStringLiteral("line one\r\nline \"two\", end\nthree"),
                     .cover = QStringLiteral("/covers/a,b.jpg"), .id = QStringLiteral("A1")});
        // The title is 103 characters long; "CUT" falls beyond the 100 that the field holds, so
        // the record is stored and later found under title100.
        cat.addFilm({.title = title100 + QStringLiteral("CUT"), .filesize = 1e-7, .saw = false});
        cat.addFilm({.title = QStringLiteral("apple")}); // key order ignores case: before "Hello"
        // Italian writes decimals with a comma; the file keeps the full stop.
        const Result r = admin({"export", first}, {}, QStringLiteral("it_IT.UTF-8"));
        QCOMPARE(r.code, 0);
        QCOMPARE(r.out, QStringLiteral("exported 3 records to %1\n").arg(first));
    }
    const QByteArray bytes = readAll(first);
    QVERIFY(bytes.startsWith(header));
    const QList<QByteArray> expectedStarts{"apple,", "\"Hello, \"\"World\"\"\",Dr\xc3\xa0ma,01:02:03,700.25,",
                                           title100.toUtf8() + ",,,1e-07,"};
    // Each search below looks for a line end followed by the record's start. Stepping back two
    // bytes lets the header's own CRLF serve the first record: the header is 89 bytes, so the
    // search starts at 87.
    qsizetype previous = header.size() - 2; // records in key order, whatever the case
    for (const QByteArray& start : expectedStarts) {
        const qsizetype at = bytes.indexOf("\r\n" + start, previous);
        // Each search starts after the former match, so a record that is missing or out of order
        // gives -1 and fails here.
        QVERIFY2(at >= previous, start.constData());
        previous = at + 1;
    }
    QVERIFY(bytes.contains("\"line one\r\nline \"\"two\"\", end\nthree\""));

    TempCatalogue empty;
    Result r = admin({"import", "-"}, bytes);
    QCOMPARE(r.code, 0);
    QCOMPARE(r.out, QStringLiteral("imported 3 records (3 added, 0 replaced)\n"));
    // The key is asked for in capitals on purpose: lookup ignores case, while the plot must come
    // back with its mixed line ends untouched.
    QCOMPARE(stored(QStringLiteral("HELLO, \"WORLD\""), store::field::Trama).toString(),
             QStringLiteral("line one\r\nline \"two\", end\nthree"));
    QCOMPARE(stored(title100, store::field::Filesize).toDouble(), 1e-7);
    // False and not null: an empty Saw imports as null, so the export must have written the word
    // false.
    QCOMPARE(stored(QStringLiteral("apple"), store::field::Saw), QVariant(false));
    r = admin({"export", "-"});
    QCOMPARE(r.code, 0);
    // Exporting to "-" puts nothing but the records on stdout. One added message, such as the
    // count printed when exporting to a file, would break this comparison.
    QCOMPARE(r.out.toUtf8(), bytes);
}

void TstAdminTransfer::exportWritesValuesOfOtherTypesAsRead_data() {
    QTest::addColumn<QString>("change");
    QTest::addColumn<QByteArray>("record");
    // A file written by another program may hold what the engine never stores: the export writes
    // such values as the engine reads them, never the raw bytes.
    QTest::newRow("text not UTF-8") << "Kind = CAST(x'41FF42' AS TEXT)"
                                    << QByteArray("FILM,A\xEF\xBF\xBD" "B,,,,,,,,,false,,,");
    QTest::newRow("whole number in a text field") << "Kind = 42" << QByteArray("FILM,42,,,,,,,,,false,,,");
    // Any number other than zero would be a fair guess for true, but text is another matter: the
    // next row shows 'yes' read as false.
    QTest::newRow("Saw 2") << "Saw = 2" << QByteArray("FILM,,,,,,,,,,true,,,");
    QTest::newRow("Saw as text") << "Saw = 'yes'" << QByteArray("FILM,,,,,,,,,,false,,,");
    QTest::newRow("size as text") << "Filesize = '700.5'" << QByteArray("FILM,,,700.5,,,,,,,false,,,");
    // A size is written in the short exponent form, so the whole number 1000000 leaves as 1e+06
    // and not digit by digit.
    QTest::newRow("size whole") << "Filesize = 1000000" << QByteArray("FILM,,,1e+06,,,,,,,false,,,");
}

void TstAdminTransfer::exportWritesValuesOfOtherTypesAsRead() {
    QFETCH(QString, change);
    QFETCH(QByteArray, record);
    TempCatalogue cat;
    cat.addFilm({.title = QStringLiteral("FILM"), .saw = false});
    // The value is changed in the file itself, past the engine's conversions. The statement has no
    // WHERE, which is enough as the catalogue holds one record.
    support::tamper(cat.catalogueFile(), QStringLiteral("UPDATE records SET %1;").arg(change));
    // Captured stdout arrives as a QString, already decoded, where a raw invalid byte could pass
    // for the replacement character. Reading the file compares the bytes themselves.
    const QString file = cat.root() + QStringLiteral("/out.csv"); // the bytes as written
    QCOMPARE(admin({"export", file}).code, 0);
    QCOMPARE(readAll(file), header + record + "\r\n");
}

void TstAdminTransfer::formulasGuardedInBothDirections_data() {
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("written"); // the record's first two fields as the file holds them
    // Two layers meet here: the apostrophe goes on first, then the CSV quoting doubles the title's
    // own quotes and wraps the whole field, apostrophe included.
    QTest::newRow("a link") << "=HYPERLINK(\"http://x\")" << "" << QByteArray("\"'=HYPERLINK(\"\"http://x\"\")\",,");
    QTest::newRow("a command") << "=cmd|' /C calc'!A0" << "" << QByteArray("'=cmd|' /C calc'!A0,,");
    QTest::newRow("plus and minus") << "+1+CMD|X" << "-2" << QByteArray("'+1+CMD|X,'-2,");
    QTest::newRow("at") << "@SUM(1+1)" << "" << QByteArray("'@SUM(1+1),,");
    // Text that already starts with apostrophes before a sign gets one more: '=A1 becomes ''=A1
    // and ''@ becomes '''@. Without that, import would take off an apostrophe that belongs to the
    // text.
    QTest::newRow("apostrophes of the text's own") << "'=A1" << "''@" << QByteArray("''=A1,'''@,");
    // With no formula sign after the apostrophes nothing is added, and import must then take
    // nothing off either.
    QTest::newRow("apostrophes before no formula") << "'quoted'" << "''" << QByteArray("'quoted','',");
    QTest::newRow("a sign later in the text") << "A=B" << "x+y" << QByteArray("A=B,x+y,");
}

// A value a spreadsheet would run as a formula is written with one leading apostrophe, and import
// takes exactly that one off: the catalogue comes back byte for byte.
void TstAdminTransfer::formulasGuardedInBothDirections() {
    QFETCH(QString, title);
    QFETCH(QString, kind);
    QFETCH(QByteArray, written);
    QByteArray bytes;
    {
        TempCatalogue cat;
        // The plot starts with a line end, which is guarded like a formula sign; the test looks
        // for that apostrophe inside the quoted field further down.
        cat.addFilm({.title = title, .kind = kind, .trama = QStringLiteral("\r\nafter a blank line")});
        const Result r = admin({"export", "-"});
        QCOMPARE(r.code, 0);
        bytes = r.out.toUtf8();
    }
    QVERIFY2(bytes.startsWith(header + written), bytes.constData());
    QVERIFY2(bytes.contains(",\"'\r\nafter a blank line\","), bytes.constData());
    TempCatalogue empty;
    QCOMPARE(admin({"import", "-"}, bytes).code, 0);
    // The lookup itself depends on the guard being gone: had the apostrophe stayed in the title,
    // this would give "<missing>".
    QCOMPARE(stored(title, store::field::Title).toString(), title);
    QCOMPARE(stored(title, store::field::Kind).toString(), kind);
    QCOMPARE(stored(title, store::field::Trama).toString(), QStringLiteral("\r\nafter a blank line"));
    const Result again = admin({"export", "-"});
    // The second export shows that guards do not pile up: each round adds one apostrophe and takes
    // one off.
    QCOMPARE(again.out.toUtf8(), bytes);
}

// An imported catalogue's texts keep no control character: a one-line field's tab and line ends
// become blanks, the plot keeps its line ends.
void TstAdminTransfer::importDropsControlCharacters() {
    TempCatalogue cat;
    // ESC and BEL vanish from the title while the printable rest of each sequence stays, giving
    // "]0;owned[2JHEAT". The tab in Kind becomes one blank and the CRLF in Actors two. The bytes
    // C2 9B in the plot are the single control character U+009B, which goes as well.
    const QByteArray csv = header + "\"\x1b]0;owned\x07\x1b[2JHEAT\",Cri\tme,,,\"Al\r\nPacino\",,,,,,,"
                                    "\"one\x1b[31m\r\ntwo\xc2\x9b\",,\r\n";
    const Result r = admin({"import", "-"}, csv);
    QCOMPARE(r.code, 0);
    const QString title = QStringLiteral("]0;owned[2JHEAT");
    QCOMPARE(stored(title, store::field::Title).toString(), title);
    QCOMPARE(stored(title, store::field::Kind).toString(), QStringLiteral("Cri me"));
    QCOMPARE(stored(title, store::field::Actors).toString(), QStringLiteral("Al  Pacino"));
    QCOMPARE(stored(title, store::field::Trama).toString(), QStringLiteral("one[31m\r\ntwo"));
}

void TstAdminTransfer::importRefusals_data() {
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("error"); // after "FILE:"
    const QByteArray ok = "NEW FILM,,,,,,,,,,,,,\r\n";
    QTest::newRow("empty file") << QByteArray() << QStringList{} << "1: no header row";
    QTest::newRow("wrong header") << QByteArray("Title,Kind\r\n") << QStringList{}
                                  << "1: the header must be the field names "
                                     "Title,Kind,Lenght,Filesize,Actors,Rate,Ncd,Vcodec,Videoformat,Acodec,"
                                     "Saw,Trama,Cover,Id";
    // Two commas make three fields.
    QTest::newRow("field count") << header + ok + "SHORT,,\r\n" << QStringList{} << "3: 3 fields, expected 14";
    QTest::newRow("size not a number") << header + ok + "X,,,12abc,,,,,,,,,,\r\n" << QStringList{}
                                       << "3: Filesize '12abc' is not a number";
    // The field is quoted, so its comma is no separator and the value reaches the number check
    // whole. Sizes take a full stop only.
    QTest::newRow("size with a comma") << header + ok + "X,,,\"1,5\",,,,,,,,,,\r\n" << QStringList{}
                                       << "3: Filesize '1,5' is not a number";
    QTest::newRow("saw not boolean") << header + ok + "X,,,,,,,,,,yes,,,\r\n" << QStringList{}
                                     << "3: Saw 'yes' is not true or false";
    // The catalogue holds MATRIX; titles are compared without regard to case, and without --update
    // a match is refused.
    QTest::newRow("title in catalogue, other case") << header + ok + "matrix,,,,,,,,,,,,,\r\n" << QStringList{}
                                                    << "3: title already in the catalogue: matrix";
    QTest::newRow("title twice in the file") << header + ok + "x,,,,,,,,,,,,,\r\n\"New Film\",,,,,,,,,,,,,\r\n"
                                             << QStringList{"--update"} << "4: title already on line 2: New Film";
    // No later quote exists, so the field runs to the end of the input and there is no closing
    // line to name.
    QTest::newRow("quote not closed") << header + ok + "\"OPEN,,,,,,,,,,,,,\r\n" << QStringList{}
                                      << "3: quoted field not closed";
    // A quote left open runs on until a later quote closes it: the line to mend is where it opened.
    QTest::newRow("quote not closed, closed by a later record's quote")
        << header + ok + "\"OPEN,,,,,,,,,,,,,\r\nNEXT,,,,,,,,,,,,,\r\n\"THIRD\",,,,,,,,,,,,,\r\n" << QStringList{}
        << "3: quoted field not closed (its quote runs on to line 5)";
    QTest::newRow("quote not closed in a later field")
        << header + ok + "X,\"OPEN,,,,,,,,,,,,\r\nY,\"Q\",,,,,,,,,,,,\r\n" << QStringList{}
        << "3: quoted field not closed (its quote runs on to line 4)";
    QTest::newRow("quote not closed, the record past the bound")
        << header + ok + "X,\"OPEN\r\n" + QByteArray(3 * db::sql::kMaxForeignMemo + 64 * 1024, 't') << QStringList{}
        << QStringLiteral("3: quoted field not closed (the record is longer than %1 bytes by line 4)")
               .arg(3 * db::sql::kMaxForeignMemo + 64 * 1024);
    // Here the quote opens and closes on one line, so the fault is the text after it and the
    // message does not speak of an open quote.
    QTest::newRow("text after a closing quote on its own line")
        << header + ok + "X,\"a\"b,,,,,,,,,,,,\r\n" << QStringList{} << "3: text after the closing quote of a field";
    QTest::newRow("stray quote") << header + ok + "a\"b,,,,,,,,,,,,,\r\n" << QStringList{}
                                 << "3: quote inside a field that is not quoted";
    const QString notUtf8 = " is not UTF-8 text (a file saved by a Windows program imports with --encoding "
                            "windows-1252)";
    QTest::newRow("not UTF-8") << header + ok + "\xff\xfe,,,,,,,,,,,,,\r\n" << QStringList{} << "3: Title" + notUtf8;
    // A Latin-1 letter that ends a field starts a UTF-8 sequence that never finishes.
    QTest::newRow("Latin-1 letter ending the title") << header + ok + "Tot\xf2,,,,,,,,,,,,,\r\n" << QStringList{}
                                                      << "3: Title" + notUtf8;
    // The field ends with the line, so the unfinished sequence has to be noticed at the line end
    // as well as at a comma.
    QTest::newRow("Latin-1 letter ending the last field")
        << header + ok + "X,,,,,,,,,,,,,PERCH\xc9\r\n" << QStringList{} << "3: Id" + notUtf8;
    // In a quoted field the closing quote follows the unfinished sequence, a third place where a
    // field can end.
    QTest::newRow("Latin-1 letter ending a quoted field")
        << header + ok + "X,\"Com\xe9\",,,,,,,,,,,,\r\n" << QStringList{} << "3: Kind" + notUtf8;
    // The encoding is checked before the names are, so the user hears about the encoding and not
    // about a wrong header, though this header would fail on both counts.
    QTest::newRow("Latin-1 header") << QByteArray("T\xeftle,Kind\r\n") + ok << QStringList{}
                                    << "1: The header" + notUtf8;
    QTest::newRow("byte Windows-1252 leaves undefined")
        << header + ok + "X\x81,,,,,,,,,,,,,\r\n" << QStringList{"--encoding", "windows-1252"}
        << "3: Title is not Windows-1252 text";
    const QString isUtf16 = "1: is UTF-16 text; save it as UTF-8 or give --encoding utf-16";
    QTest::newRow("UTF-16 little-endian") << utf16(QString::fromLatin1(header + ok)) << QStringList{} << isUtf16;
    // The byte order mark outweighs the option: Windows-1252 has characters for both mark bytes,
    // so decoding alone would not have refused them.
    QTest::newRow("UTF-16 big-endian, read as Windows-1252")
        << utf16(QString::fromLatin1(header + ok), true) << QStringList{"--encoding", "windows-1252"} << isUtf16;
    QTest::newRow("UTF-16 without a byte order mark")
        << utf16(QString::fromLatin1(header + ok), false, false) << QStringList{} << isUtf16;
    // D800 is a high surrogate and needs a low one after it; the Y that follows makes it a broken
    // character.
    QTest::newRow("UTF-16 with an unpaired surrogate")
        << utf16(QString::fromLatin1(header + ok) + u"X\xD800Y,,,,,,,,,,,,,\r\n"_s) << QStringList{"--encoding", "utf-16"}
        << "3: the text is not UTF-16 here (a broken character)";
    QTest::newRow("UTF-16 ending in half a character")
        << utf16(QString::fromLatin1(header + ok)) + "X" << QStringList{"--encoding", "utf-16"}
        << "3: the text is not UTF-16 here (a broken character)";
    QTest::newRow("UTF-16 with a NUL character")
        << utf16(QString::fromLatin1(header + ok) + u"Nul\0Title,,,,,,,,,,,,,\r\n"_s) << QStringList{"--encoding", "utf-16"}
        << "3: Title holds a NUL character";
    // The length is given because the text holds a NUL, where a plain literal would end: 9 bytes
    // for the title with its NUL, 13 commas and the CRLF make 24.
    QTest::newRow("NUL in a title") << header + ok + QByteArray("Nul\0Title,,,,,,,,,,,,,\r\n", 24) << QStringList{}
                                    << "3: Title holds a NUL character";
    // 40 commas make 41 fields, yet the message says only "more than 14", unlike the short record
    // above, whose fields are counted.
    QTest::newRow("more fields than the catalogue has") << header + ok + "X" + QByteArray(40, ',') + "\r\n"
                                                        << QStringList{} << "3: more than 14 fields";
    // One character over the memo limit, while the record as a whole stays well under the bound on
    // its length.
    QTest::newRow("plot longer than a restore takes")
        << header + ok + "X,,,,,,,,,,," + QByteArray(db::sql::kMaxForeignMemo + 1, 'p') + ",,\r\n" << QStringList{}
        << QStringLiteral("3: memo Trama is longer than %1 characters").arg(db::sql::kMaxForeignMemo);
    // One byte over the bound, with no line end and no quote, so the refusal cannot wait for the
    // record to finish.
    QTest::newRow("record past the bound") << header + ok + QByteArray(3 * db::sql::kMaxForeignMemo + 64 * 1024 + 1, 't')
                                           << QStringList{}
                                           << QStringLiteral("3: the record is longer than %1 bytes")
                                                  .arg(3 * db::sql::kMaxForeignMemo + 64 * 1024);
    // A blank line counts as a record with one empty field when another record follows; at the end
    // of the file it is ignored, as the encoding rows show.
    QTest::newRow("blank line before a record") << header + ok + "\r\n" + ok << QStringList{}
                                                << "3: 1 fields, expected 14";
}

// Any bad row: its line and reason on stderr, exit 1, and not even the good rows before it are kept.
void TstAdminTransfer::importRefusals() {
    QFETCH(QByteArray, csv);
    QFETCH(QStringList, options);
    QFETCH(QString, error);
    TempCatalogue cat;
    // The one record the catalogue starts with: it serves as the duplicate for the "matrix" row
    // and as the witness that a refused import changed nothing.
    cat.addFilm({.title = QStringLiteral("MATRIX"), .kind = QStringLiteral("SCI-FI")});
    const QString file = cat.root() + QStringLiteral("/in.csv");
    writeAll(file, csv);
    const Result r = admin(QStringList{"import"} + options + QStringList{file});
    QCOMPARE(r.code, 1);
    QCOMPARE(r.err, QStringLiteral("%1:%2\n").arg(file, error));
    QCOMPARE(r.out, QString());
    QCOMPARE(cat.count(), 1);
    QCOMPARE(stored(QStringLiteral("MATRIX"), store::field::Kind).toString(), QStringLiteral("SCI-FI"));
}

void TstAdminTransfer::importUpdateReplacesWholeRecord() {
    TempCatalogue cat;
    cat.addFilm({.title = QStringLiteral("MATRIX"), .kind = QStringLiteral("SCI-FI"), .rate = QStringLiteral("5"),
                 .saw = true});
    // The first row meets MATRIX in another case and fills only Kind; the second is a new title 20
    // characters too long.
    const QByteArray csv = header + "matrix,ACTION,,,,,,,,,,,,\r\n" + QByteArray(120, 'L') + ",,,,,,,,,,,,,\r\n";
    // Without --update the same input is refused whole, so the run after it starts from the
    // untouched catalogue.
    QCOMPARE(admin({"import", "-"}, csv).code, 1);
    const Result r = admin({"import", "--update", "-"}, csv);
    QCOMPARE(r.code, 0);
    QCOMPARE(r.out, QStringLiteral("imported 2 records (1 added, 1 replaced)\n"));
    QCOMPARE(cat.count(), 2);
    // The title too is replaced, so the record now has the file's spelling though it is still
    // found as MATRIX.
    QCOMPARE(stored(QStringLiteral("MATRIX"), store::field::Title).toString(), QStringLiteral("matrix"));
    QCOMPARE(stored(QStringLiteral("MATRIX"), store::field::Kind).toString(), QStringLiteral("ACTION"));
    // The old record had a rate of 5 and Saw true. Fields left empty in the file become null; the
    // old values are not merged in.
    QVERIFY(stored(QStringLiteral("MATRIX"), store::field::Rate).isNull());
    QVERIFY(stored(QStringLiteral("MATRIX"), store::field::Saw).isNull());
    QCOMPARE(stored(QString(100, u'L'), store::field::Title).toString(), QString(100, u'L')); // cut to size
}

void TstAdminTransfer::importReadsTheChosenEncoding_data() {
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QStringList>("titles"); // as stored, in file order
    // 0x93 and 0x94 are curly quotes in Windows-1252. They are ordinary text and must not be taken
    // for the quotes that enclose a field.
    QTest::newRow("Windows-1252") << header + "Tot\xf2,,,,,,,,,,,,,\r\nPERCH\xc9,,,,,,,,,,,,,\r\n\x80 \x93Q\x94,,,,,,,,,,,,,\r\n"
                                  << QStringList{"--encoding", "windows-1252"}
                                  << QStringList{u"Tot\u00f2"_s, u"PERCH\u00c9"_s, u"\u20ac \u201cQ\u201d"_s};
    QTest::newRow("Latin-1, option before --update")
        << header + "Tot\xf2,,,,,,,,,,,,,\r\n" << QStringList{"--encoding", "LATIN1", "--update"}
        << QStringList{u"Tot\u00f2"_s};
    // The mark is skipped, or the header would not match; the blank last line adds no record.
    QTest::newRow("UTF-8 with a byte order mark and a blank last line")
        << "\xef\xbb\xbf" + header + "Tot\xc3\xb2,,,,,,,,,,,,,\r\n\r\n" << QStringList{}
        << QStringList{u"Tot\u00f2"_s};
    // U+1F3AC lies beyond the 16-bit range and takes two code units, so these rows also test
    // surrogate pairs.
    const QString accented = QString::fromLatin1(header) + u"Tot\u00f2,,,,,,,,,,,,,\r\n\u20ac \U0001F3AC,,,,,,,,,,,,,\r\n"_s;
    const QStringList accentedTitles{u"Tot\u00f2"_s, u"\u20ac \U0001F3AC"_s};
    QTest::newRow("UTF-16 little-endian") << utf16(accented) << QStringList{"--encoding", "utf-16"} << accentedTitles;
    QTest::newRow("UTF-16 big-endian") << utf16(accented, true) << QStringList{"--encoding", "UTF16"} << accentedTitles;
    // The reader reads 1 MiB at a time: a plot whose surrogate pair straddles the first chunk's end.
    const QString before = QString::fromLatin1(header) + u"A,,,,,,,,,,,"_s;
    // A chunk of 1048576 bytes less the 2-byte mark holds 524287 code units. The text before the
    // pair is made 524286 units long, so the high surrogate fills the chunk's last two bytes and
    // the low one opens the next chunk. Record B shows that reading goes on properly after the
    // seam.
    const QString straddling = before + QString((1024 * 1024 - 2) / 2 - 1 - before.size(), u'\u00e8') +
                               u"\U0001F3AC,,\r\nB,,,,,,,,,,,,,\r\n"_s;
    QTest::newRow("UTF-16, a character split between chunks")
        << utf16(straddling) << QStringList{"--encoding", "utf-16"} << QStringList{"A", "B"};
    QTest::newRow("blank last line without CR") << header + "A,,,,,,,,,,,,,\n\n" << QStringList{"--encoding", "utf-8"}
                                                << QStringList{"A"};
}

void TstAdminTransfer::importReadsTheChosenEncoding() {
    QFETCH(QByteArray, csv);
    QFETCH(QStringList, options);
    QFETCH(QStringList, titles);
    TempCatalogue cat;
    const Result r = admin(QStringList{"import"} + options + QStringList{"-"}, csv);
    // Compared before the exit code, so that a refusal shows its reason in the test log.
    QCOMPARE(r.err, QString());
    QCOMPARE(r.code, 0);
    QCOMPARE(cat.count(), titles.size());
    for (const QString& title : titles)
        QCOMPARE(stored(title, store::field::Title).toString(), title);
}

// /dev/zero never ends and holds no line break: the first NUL refuses it.
void TstAdminTransfer::importOfAnEndlessDeviceStops() {
    TempCatalogue cat;
    const Result r = admin({"import", "/dev/zero"});
    QCOMPARE(r.code, 1);
    // The header has not been read yet, so the message can give the field's number but not its
    // name.
    QCOMPARE(r.err, QStringLiteral("/dev/zero:1: Field 1 holds a NUL character\n"));
    QCOMPARE(cat.count(), 0);
}

// The copy goes to drive A by default; the merge overwrites matching titles, adds the others and
// keeps the catalogue's own.
void TstAdminTransfer::backupThenRestoreMerges() {
    TempCatalogue cat;
    cat.addFilm({.title = QStringLiteral("MATRIX"), .rate = QStringLiteral("GOOD")});
    cat.addFilm({.title = QStringLiteral("ALIEN")});
    Result r = admin({"backup"});
    QCOMPARE(r.code, 0);
    QCOMPARE(r.out, QStringLiteral("backed up 2 records to %1\n").arg(cat.driveA())); // the real folder
    QVERIFY(QFileInfo::exists(cat.floppyFile()));

    {
        // The catalogue is made to differ from the copy in two ways, one value changed and one
        // record deleted. The block ends the table's life before the next command runs.
        db::Table table;
        table.setDatabaseName(store::kAlias);
        table.setTableName(store::kCatalogueFile);
        table.open();
        QVERIFY(table.findKey(QStringLiteral("MATRIX")));
        table.edit();
        table.setFieldText(store::field::Rate, QStringLiteral("BAD"));
        table.post();
        QVERIFY(table.findKey(QStringLiteral("ALIEN")));
        table.deleteRecord();
    }
    // Added after the backup, so the copy does not know this title.
    cat.addFilm({.title = QStringLiteral("BRAZIL")});
    r = admin({"restore", cat.driveA()});
    QCOMPARE(r.code, 0);
    // The count is of the copy's records: MATRIX is overwritten and ALIEN added again. With
    // BRAZIL, which is left alone, the catalogue holds three.
    QCOMPARE(r.out, QStringLiteral("restored 2 records from %1\n").arg(cat.driveA()));
    QCOMPARE(cat.count(), 3);
    QCOMPARE(stored(QStringLiteral("MATRIX"), store::field::Rate).toString(), QStringLiteral("GOOD"));
    QCOMPARE(stored(QStringLiteral("ALIEN"), store::field::Title).toString(), QStringLiteral("ALIEN"));
    QCOMPARE(stored(QStringLiteral("BRAZIL"), store::field::Title).toString(), QStringLiteral("BRAZIL"));
}

void TstAdminTransfer::restoreRefusals_data() {
    QTest::addColumn<QString>("damage");
    // "none" matches no branch in the test, so the restore finds no file at all.
    QTest::newRow("no copy") << "none";
    QTest::newRow("not a table") << "garbage";
    QTest::newRow("other fields") << "fields";
    QTest::newRow("damaged midway") << "damaged midway";
}

// Whatever is wrong with the copy, the catalogue stays exactly as it was.
void TstAdminTransfer::restoreRefusals() {
    QFETCH(QString, damage);
    TempCatalogue cat;
    cat.addFilm({.title = QStringLiteral("MATRIX"), .rate = QStringLiteral("GOOD")});
    // Its title is also one of those insertRecordsInto writes, so a partly kept merge would
    // overwrite MINE.
    cat.addFilm({.title = QStringLiteral("FILM 0000001"), .kind = QStringLiteral("MINE")});
    if (damage == QLatin1String("garbage")) {
        writeAll(cat.floppyFile(), QByteArray(4096, 'x'));
    } else if (damage == QLatin1String("fields")) {
        // A sound table that opens well but has only two of the copy's fields: the refusal must
        // come from comparing the fields.
        db::TableDef def;
        def.fields = {{QStringLiteral("Title"), db::FieldType::String, 100},
                      {QStringLiteral("Rate"), db::FieldType::String, 20}};
        db::Table::create(cat.floppyFile(), def);
    } else if (damage == QLatin1String("damaged midway")) {
        // The first records read well and update the catalogue; later pages of the copy are garbage.
        db::Table::create(cat.floppyFile(), store::floppyDef());
        TempCatalogue::insertRecordsInto(cat.floppyFile(), 3000);
        QFile file(cat.floppyFile());
        // ReadWrite keeps the file's contents. Opening it with WriteOnly would empty it, and
        // nothing readable would be left before the damage.
        QVERIFY(file.open(QIODevice::ReadWrite));
        file.seek(file.size() * 3 / 4);
        file.write(QByteArray(16384, '\x5a'));
    }
    const Result r = admin({"restore"});
    QCOMPARE(r.code, 1);
    QVERIFY(!r.err.isEmpty());
    // None of the copy's other titles stayed behind, however many were read before the damage was
    // met.
    QCOMPARE(cat.count(), 2);
    QCOMPARE(stored(QStringLiteral("MATRIX"), store::field::Rate).toString(), QStringLiteral("GOOD"));
    QCOMPARE(stored(QStringLiteral("FILM 0000001"), store::field::Kind).toString(), QStringLiteral("MINE"));
}

void TstAdminTransfer::restoreRefusesValuesItCannotConvert_data() {
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("reason");
    QTest::newRow("size abc") << "Filesize = 'abc'" << "Filesize 'abc' is not a number";
    QTest::newRow("saw maybe") << "Saw = 'maybe'" << "Saw 'maybe' is not true or false";
}

// A copy whose value cannot be converted is refused whole, naming the title and the field, and the
// catalogue stays as it was (the good records before it are not merged either).
void TstAdminTransfer::restoreRefusesValuesItCannotConvert() {
    QFETCH(QString, change);
    QFETCH(QString, reason);
    TempCatalogue cat;
    cat.addFilm({.title = QStringLiteral("FILM 0000001"), .kind = QStringLiteral("MINE")});
    db::Table::create(cat.floppyFile(), store::floppyDef());
    TempCatalogue::insertRecordsInto(cat.floppyFile(), 3);
    // Only the third record is spoiled, so the first two can be converted and the refusal has to
    // cover them as well.
    support::tamper(cat.floppyFile(), QStringLiteral("UPDATE records SET %1 WHERE Title = 'FILM 0000003';").arg(change));
    const Result r = admin({"restore"});
    QCOMPARE(r.code, 1);
    QCOMPARE(r.out, QString());
    QCOMPARE(r.err, QStringLiteral("Cannot read %1: Title \"FILM 0000003\": %2\n").arg(cat.floppyFile(), reason));
    QCOMPARE(cat.count(), 1);
    QCOMPARE(stored(QStringLiteral("FILM 0000001"), store::field::Kind).toString(), QStringLiteral("MINE"));
}

void TstAdminTransfer::backupFailureNamesFolderAndReason_data() {
    QTest::addColumn<QString>("medium");
    QTest::addColumn<QString>("reason");
    QTest::newRow("full disk") << "full" << "No space left on device";
    QTest::newRow("write-protected") << "read-only" << "Read-only file system";
    QTest::newRow("no such folder") << "missing" << "No such file or directory";
}

// The message names the folder the user chose and the system's reason, not a scratch file's name;
// the former copy stays.
void TstAdminTransfer::backupFailureNamesFolderAndReason() {
    QFETCH(QString, medium);
    QFETCH(QString, reason);
    TempCatalogue cat;
    // Enough records for the copy to outgrow the 64 KiB disk made below.
    cat.insertRecords(3000);
    const QString folder = cat.root() + QStringLiteral("/floppy");
    // Declared out here so that the disk stays mounted until the test ends; it stays empty for the
    // "missing" row, where the folder is never made.
    std::optional<support::SmallDisk> disk;
    if (medium != QLatin1String("missing")) {
        QDir().mkpath(folder);
        disk.emplace(folder, 64 * 1024, medium == QLatin1String("read-only"));
        if (!disk->isMounted())
            QSKIP("a small tmpfs cannot be mounted here (needs root)");
    }
    const Result r = admin({"backup", folder});
    QCOMPARE(r.code, 1);
    QCOMPARE(r.out, QString());
    QCOMPARE(r.err, QStringLiteral("Cannot back up to %1: %2\n").arg(folder, reason));
    // Hidden files are listed too, so a scratch file left behind by the failed backup would be
    // found.
    if (disk)
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList());
}

// A device is written, never replaced, and a full one is named as such.
void TstAdminTransfer::exportFailureGivesTheSystemsReason() {
    TempCatalogue cat;
    cat.insertRecords(10);
    const Result r = admin({"export", "/dev/full"});
    QCOMPARE(r.code, 1);
    QCOMPARE(r.err, QStringLiteral("Cannot write /dev/full (No space left on device)\n"));
    // Had the export put a finished file in the device's place, the path would now be a regular
    // file.
    QVERIFY(!QFileInfo(QStringLiteral("/dev/full")).isFile());
}

void TstAdminTransfer::commandsRefusedWhileAnotherProgramWrites_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("error"); // %1: the catalogue file, %2: drive A's folder
    const QString plain = "The catalogue is being changed by another program; try again when it has finished";
    QTest::newRow("import") << QStringList{"import", "-"} << plain + "\n";
    QTest::newRow("backup") << QStringList{"backup"} << "Cannot back up to %2: " + plain + "\n";
    QTest::newRow("export") << QStringList{"export", "-"} << plain + "\n";
}

// Another program's long write holds the catalogue past the wait (made short here): the command says
// so plainly, changes nothing and writes nothing; the other program's change commits whole.
void TstAdminTransfer::commandsRefusedWhileAnotherProgramWrites() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, error);
    TempCatalogue cat;
    cat.addFilm({.title = QStringLiteral("MATRIX"), .kind = QStringLiteral("SCI-FI")});
    const QString file = cat.catalogueFile();
    support::OtherProgramWriting other(file, QStringLiteral("UPDATE records SET Kind = 'HELD'"));
    // Set in this process for the command to inherit, and removed straight after it so that later
    // tests wait the usual time.
    qputenv("KOVALT_BUSY_WAIT_MS", "300");
    // Every row gets the same input, though only the import reads records from it.
    const Result r = admin(arguments, header + "NEW FILM,,,,,,,,,,,,,\r\n");
    qunsetenv("KOVALT_BUSY_WAIT_MS");
    QCOMPARE(r.code, 1);
    // The placeholders are filled in here because both paths belong to a catalogue made anew for
    // each row.
    QCOMPARE(r.err, error.replace("%1", file).replace("%2", cat.driveA()));
    QCOMPARE(r.out, QString());
    QVERIFY(!QFileInfo::exists(cat.floppyFile()));
    // The other write commits only now; HELD below shows that the refused command did not disturb
    // it.
    other.finish();
    QCOMPARE(cat.count(), 1);
    QCOMPARE(stored(QStringLiteral("MATRIX"), store::field::Kind).toString(), QStringLiteral("HELD"));
}

// The other program finishes while the import waits (with the commands' own, long bound): the
// import then goes ahead, and both changes are kept.
void TstAdminTransfer::commandWaitsForAnotherProgramToFinish() {
    TempCatalogue cat;
    cat.addFilm({.title = QStringLiteral("MATRIX"), .kind = QStringLiteral("SCI-FI")});
    const QString file = cat.catalogueFile();
    support::OtherProgramWriting other(file, QStringLiteral("UPDATE records SET Kind = 'HELD'"));
    // The admin helper returns only when the command has ended. This test has to act while the
    // command runs, so it starts the process itself.
    QProcess import;
    import.start(QCoreApplication::applicationDirPath() + QStringLiteral("/kovalt-admin"), {"import", "-"});
    // All the input is then handed over and the channel closed, so that what holds the import up
    // is the catalogue and not a stdin still open.
    QVERIFY(import.waitForStarted());
    import.write(header + "NEW FILM,,,,,,,,,,,,,\r\n");
    import.closeWriteChannel();
    QVERIFY(!import.waitForFinished(500)); // still waiting for the catalogue
    other.finish();
    QVERIFY(import.waitForFinished(60000));
    QCOMPARE(QString::fromUtf8(import.readAllStandardError()), QString());
    QCOMPARE(import.exitCode(), 0);
    QCOMPARE(cat.count(), 2);
    // HELD comes from the other program and NEW FILM from the import: neither write has
    // overwritten the other.
    QCOMPARE(stored(QStringLiteral("MATRIX"), store::field::Kind).toString(), QStringLiteral("HELD"));
    QCOMPARE(stored(QStringLiteral("NEW FILM"), store::field::Title).toString(), QStringLiteral("NEW FILM"));
}

// Makes a QCoreApplication, which applicationDirPath needs to find the admin program, and asks for
// no display.
QTEST_GUILESS_MAIN(TstAdminTransfer)
#include "tst_admintransfer.moc"
