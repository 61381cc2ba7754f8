// Pick list files: the byte format both ways, the sorted boxes, and writes that never lose a list.

#include <QComboBox>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

#include "store/PickList.h"
#include "store/PickListBoxes.h"
#include "support/ErrorOf.h"
#include "support/FilePermissions.h"

using support::errorOf;

namespace {

// A byte string literal with any NULs it holds.
template <qsizetype N> QByteArray raw(const char (&bytes)[N]) {
    // N counts the literal's closing NUL, so N - 1 drops it. The explicit length keeps inner NULs:
    // raw("\0Drama\r\n") gives 8 bytes, where a plain char pointer would stop at the first and
    // give none.
    return QByteArray(bytes, N - 1);
}

// A file that cannot be opened yields a marker text, so a comparison with the expected bytes fails
// visibly instead of matching an empty file.
QByteArray fileBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "<missing>";
    return file.readAll();
}

// The checks return from this helper alone, so the calling test runs on, already marked as failed.
// The file closes on return, which puts the bytes on disk before the caller reads them.
void putBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data fills the table for the slot it
// is named after, which then runs once per row and fetches its columns by name.
class tst_PickList : public QObject {
    Q_OBJECT
private slots:
    void readsEntries_data();
    void readsEntries();
    void writesEntries_data();
    void writesEntries();
    void editorTextKeepsItsLines_data();
    void editorTextKeepsItsLines();
    void sortedBoxIgnoresCaseAndKeepsEqualEntries();
    void loadingKeepsTypedText();
    void missingFileNamesItsFullPath();
    void failedWriteKeepsFormerContent_data();
    void failedWriteKeepsFormerContent();
    void writeMakesAMissingFolder();
    void entryBoxRoundTripSortsTheFile();
    void readingAgreesWithWriting_data();
    void readingAgreesWithWriting();
    void listOver16MbIsRefused();
};

void tst_PickList::readsEntries_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("entries");
    const QStringList two{"Drama", "Action"};
    QTest::newRow("CR LF") << QByteArray("Drama\r\nAction\r\n") << two;
    QTest::newRow("lone LF") << QByteArray("Drama\nAction\n") << two;
    QTest::newRow("lone CR") << QByteArray("Drama\rAction\r") << two;
    QTest::newRow("last line without end") << QByteArray("Drama\r\nAction") << two;
    // Only CR followed by LF counts as one end. Here LF closes "Drama" and the CR after it closes
    // an empty line, which makes three entries.
    QTest::newRow("LF CR is two line ends")
        << QByteArray("Drama\n\rAction") << QStringList{"Drama", "", "Action"};
    QTest::newRow("blank line is an empty entry")
        << QByteArray("Drama\r\n\r\nAction\r\n") << QStringList{"Drama", "", "Action"};
    QTest::newRow("empty file") << QByteArray() << QStringList{};
    // A line end closes an entry even when nothing stands before it, so this file has one empty
    // entry while a file of zero bytes has none.
    QTest::newRow("one line end") << QByteArray("\r\n") << QStringList{""};
    // The text before the NUL still counts as an entry without a line end of its own; the rest of
    // that line and "Western" are dropped.
    QTest::newRow("NUL ends the list")
        << raw("Drama\r\nAct\0ion\r\nWestern\r\n") << QStringList{"Drama", "Act"};
    QTest::newRow("NUL at start") << raw("\0Drama\r\n") << QStringList{};
    QTest::newRow("blanks and case kept") << QByteArray("  sci-fi \r\nDRAMA\r\ndrama\r\ndrama\r\n")
                                          << QStringList{"  sci-fi ", "DRAMA", "drama", "drama"};
    // The literal is split because a hex escape takes every hex digit that follows: unsplit, the
    // "d" of "die" would join \xA9.
    QTest::newRow("UTF-8 accents") << QByteArray("Comm\xC3\xA9"
                                                 "die\r\nFant\xC3\xA0"
                                                 "\r\n")
                                   << QStringList{QStringLiteral("Comm\u00e9die"),
                                                  QStringLiteral("Fant\u00e0")};
    // F9 followed by CR is not valid UTF-8, so that line is read as Windows-1252 and gives U+00F9.
    // The lines around it must still decode as UTF-8, so the encoding cannot be chosen once for
    // the whole file.
    QTest::newRow("one stray byte changes only its line")
        << QByteArray("Comm\xC3\xA9"
                      "die\r\nPi\xF9\r\nFant\xC3\xA0\r\n")
        << QStringList{QStringLiteral("Comm\u00e9die"), QStringLiteral("Pi\u00f9"), QStringLiteral("Fant\u00e0")};
    QTest::newRow("byte order mark at the start dropped")
        << QByteArray("\xEF\xBB\xBF"
                      "Drama\r\nAction\r\n")
        << QStringList{"Drama", "Action"};
    // E2 80 A9 is U+2029, which Qt's text classes treat as a paragraph break. The reader must
    // split at CR and LF alone and leave this character inside its entry.
    QTest::newRow("paragraph separator is no line end")
        << QByteArray("Sci\xE2\x80\xA9"
                      "Fi\r\n")
        << QStringList{QStringLiteral("Sci\u2029Fi")};
    // Byte 80 is the euro sign in Windows-1252 but a control character in Latin-1, so the third
    // line tells the two encodings apart.
    QTest::newRow("Windows-1252 accents")
        << QByteArray("Comm\xE9"
                      "die\r\nPi\xF9\r\n\x80 5\r\n")
        << QStringList{QStringLiteral("Comm\u00e9die"), QStringLiteral("Pi\u00f9"),
                       QStringLiteral("\u20ac 5")};
}

void tst_PickList::readsEntries() {
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, entries);
    QTemporaryDir dir;
    const QString path = dir.filePath("Kinds.txt");
    putBytes(path, bytes);
    QCOMPARE(picklist::readEntries(path), entries);
}

void tst_PickList::writesEntries_data() {
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QByteArray>("bytes");
    // No entries must give zero bytes, since a single line end would read back as one empty entry.
    QTest::newRow("none") << QStringList{} << QByteArray();
    QTest::newRow("last entry gets its line end")
        << QStringList{"Drama", "Action"} << QByteArray("Drama\r\nAction\r\n");
    QTest::newRow("empty entry") << QStringList{"", "x"} << QByteArray("\r\nx\r\n");
    QTest::newRow("blanks kept") << QStringList{" a "} << QByteArray(" a \r\n");
    QTest::newRow("accents as UTF-8") << QStringList{QStringLiteral("Com\u00e9dia")}
                                      << QByteArray("Com\xC3\xA9"
                                                    "dia\r\n");
}

void tst_PickList::writesEntries() {
    QFETCH(QStringList, entries);
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    const QString path = dir.filePath("Rate.txt");
    picklist::writeEntries(path, entries);
    // The bytes are checked before the list is read back, because a round trip alone would pass if
    // writer and reader shared the same mistake.
    QCOMPARE(fileBytes(path), bytes);
    QCOMPARE(picklist::readEntries(path), entries);
}

// Loading into the editor's text box and saving it back: lines in file order, CR LF on disk, a final
// line end only where there was one.
void tst_PickList::editorTextKeepsItsLines_data() {
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");
    QTest::newRow("CR LF unchanged") << QByteArray("Drama\r\nAction\r\n")
                                     << QByteArray("Drama\r\nAction\r\n");
    QTest::newRow("lone LF becomes CR LF")
        << QByteArray("Drama\nAction\n") << QByteArray("Drama\r\nAction\r\n");
    QTest::newRow("lone CR becomes CR LF") << QByteArray("Drama\rAction") << QByteArray("Drama\r\nAction");
    // Unlike writeEntries, writeText adds no final line end, so text saved from the editor stays
    // as the user left it.
    QTest::newRow("no final line end") << QByteArray("Drama\r\nAction") << QByteArray("Drama\r\nAction");
    QTest::newRow("empty") << QByteArray() << QByteArray();
    QTest::newRow("blank lines kept") << QByteArray("a\n\n\nb\n\n") << QByteArray("a\r\n\r\n\r\nb\r\n\r\n");
    // The text box receives only what precedes the NUL, so saving also drops the "c" and the line
    // end after it.
    QTest::newRow("cut at NUL") << raw("a\r\nb\0c\r\n") << QByteArray("a\r\nb");
}

void tst_PickList::editorTextKeepsItsLines() {
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    QTemporaryDir dir;
    const QString path = dir.filePath("Actors.txt");
    putBytes(path, before);
    // The text passes through a real widget because toPlainText joins lines with LF, whatever ends
    // the file had. writeText has to turn those into CR LF.
    QPlainTextEdit memo;
    memo.setPlainText(picklist::readText(path));
    picklist::writeText(path, memo.toPlainText());
    QCOMPARE(fileBytes(path), after);
}

void tst_PickList::sortedBoxIgnoresCaseAndKeepsEqualEntries() {
    QComboBox box;
    // The last argument asks for sorting. The three spellings of "drama" arrive at positions 0, 4
    // and 6 and must come out in that order, so the sort has to be stable.
    picklist::fillBox(&box, {"drama", "Thriller", "", "comedy", "Drama", "Action", "DRAMA"}, true);
    QStringList shown;
    for (int i = 0; i < box.count(); ++i)
        shown << box.itemText(i);
    // Equal entries keep the file's order among themselves.
    QCOMPARE(shown, (QStringList{"", "Action", "comedy", "drama", "Drama", "DRAMA", "Thriller"}));

    // Without sorting the given order stands: a sorted box would show "1 star" first and "5 stars"
    // last.
    QComboBox rate;
    picklist::fillBox(&rate, {"5 stars", "1 star", "3 stars"}, false);
    QCOMPARE(rate.itemText(0), "5 stars");
    QCOMPARE(rate.itemText(2), "3 stars");
}

void tst_PickList::loadingKeepsTypedText() {
    QComboBox box;
    box.setEditable(true);
    box.addItems({"Old"});
    // The typed text matches neither the old item nor the new ones, so it survives only if fillBox
    // preserves it while replacing the items.
    box.setEditText("NEO-NOIR typed");
    picklist::fillBox(&box, {"Western", "Action"}, true);
    QCOMPARE(box.count(), 2);
    QCOMPARE(box.currentText(), "NEO-NOIR typed");

    QComboBox filter; // a non-editable filter box keeps its prompt: nothing chosen
    filter.setPlaceholderText("Filter by Kind");
    picklist::fillBox(&filter, {"Western", "Action"}, true);
    // Index -1 means no item is current, which is the state in which the placeholder shows.
    QCOMPARE(filter.currentIndex(), -1);
}

void tst_PickList::missingFileNamesItsFullPath() {
    QTemporaryDir dir;
    const QString missing = dir.filePath("TxtFiles/Kinds.txt");
    QCOMPARE(errorOf([&] { picklist::readEntries(missing); }), "Cannot open file " + missing);
    // A folder given as the path cannot be opened as a file and must give the same message as a
    // missing file.
    QCOMPARE(errorOf([&] { picklist::readText(dir.path()); }), "Cannot open file " + dir.path());

    QComboBox box; // a failed load leaves the box as it was
    box.addItems({"Kept"});
    // The argument is evaluated before fillBox is entered, so a read that throws never reaches the
    // box.
    QVERIFY(!errorOf([&] { picklist::fillBox(&box, picklist::readEntries(missing), true); }).isEmpty());
    QCOMPARE(box.count(), 1);
}

void tst_PickList::failedWriteKeepsFormerContent_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("file read-only") << "readonly";
    QTest::newRow("folder read-only") << "folder";
    QTest::newRow("path is a folder") << "isdir";
    QTest::newRow("disk full") << "full";
}

void tst_PickList::failedWriteKeepsFormerContent() {
    QFETCH(QString, how);
    QTemporaryDir dir;
    QDir(dir.path()).mkdir("TxtFiles");
    QString path = dir.filePath("TxtFiles/Kinds.txt");
    const QByteArray former("Drama\r\nAction\r\n");
    // The former list is written while folder and file are still writable; the permissions are cut
    // afterwards.
    putBytes(path, former);
    const QString folder = dir.filePath("TxtFiles");
    // Renaming a new file over this one needs write permission on the folder only, so a writer
    // that replaces files that way must still refuse a read-only target.
    if (how == "readonly")
        QFile::setPermissions(path, QFile::ReadOwner);
    // Read and execute let the file be listed and reached, but nothing can be created or renamed
    // in the folder.
    if (how == "folder")
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
    if (how == "isdir")
        path = folder;

    // A file size limit stands in for a full disk: writes past it fail with EFBIG.
    const QString big(4096, u'x');
    // The limit applies to the whole process, so the former value is kept to be put back.
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    if (how == "full") {
        // By default SIGXFSZ ends the process; once ignored, the write returns an error instead.
        signal(SIGXFSZ, SIG_IGN);
        rlimit small = saved;
        // Only the soft limit drops, so it can be raised again without privileges. The entries
        // need 9 + 4096 + 2 = 4107 bytes, well past 1024.
        small.rlim_cur = 1024;
        setrlimit(RLIMIT_FSIZE, &small);
    }
    // A superuser's run tests the same refusals.
    const QString errors = support::withPermissionsBinding([&] {
        // Both writers run under the same obstacle, and their messages are joined so that one
        // comparison after the clean-up covers both.
        return errorOf([&] { picklist::writeEntries(path, {"Western", big}); }) + u'\n' +
               errorOf([&] { picklist::writeText(path, "Western\n" + big); });
    });
    // This comes before the comparison, because a failed QCOMPARE leaves the function and later
    // tests would inherit the small limit.
    setrlimit(RLIMIT_FSIZE, &saved);
    QCOMPARE(errors, "Cannot create file " + path + "\nCannot create file " + path);
    // The folder needs its write permission back before QTemporaryDir can delete what is in it.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The path is spelled out again because in the "isdir" row the variable names the folder.
    QCOMPARE(fileBytes(dir.filePath("TxtFiles/Kinds.txt")), former);
    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{"Kinds.txt"}); // no leftover beside it
}

void tst_PickList::writeMakesAMissingFolder() {
    QTemporaryDir dir;
    const QString path = dir.filePath("TxtFiles/Kinds.txt");
    // Nothing creates TxtFiles beforehand: writing makes the folder, whereas reading from a
    // missing one is an error.
    picklist::writeEntries(path, {"Western"});
    QCOMPARE(fileBytes(path), QByteArray("Western\r\n"));
}

// The editor saves Thriller, comedy, Drama; the entry window loads it sorted and writes it back.
void tst_PickList::entryBoxRoundTripSortsTheFile() {
    QTemporaryDir dir;
    const QString path = dir.filePath("Kinds.txt");
    QPlainTextEdit memo;
    memo.setPlainText("Thriller\ncomedy\nDrama");
    picklist::writeText(path, memo.toPlainText());
    QCOMPARE(fileBytes(path), QByteArray("Thriller\r\ncomedy\r\nDrama"));

    QComboBox box;
    box.setEditable(true);
    picklist::fillBox(&box, picklist::readEntries(path), true);
    QStringList items;
    for (int i = 0; i < box.count(); ++i)
        items << box.itemText(i);
    picklist::writeEntries(path, items);
    // Ignoring case puts "comedy" before "Drama", although capitals come first in byte order. The
    // last line gains an end because writeEntries closes each entry.
    QCOMPARE(fileBytes(path), QByteArray("comedy\r\nDrama\r\nThriller\r\n"));
}

// Whatever a list file holds, what is read comes back unchanged when it is written and read again.
void tst_PickList::readingAgreesWithWriting_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("plain") << QByteArray("Drama\r\nAction");
    // This reads as six entries: a, b, c, two empty ones and d, since the LF and the CR before d
    // each close an empty line.
    QTest::newRow("mixed line ends") << QByteArray("a\rb\nc\r\n\n\rd");
    QTest::newRow("paragraph and line separators")
        << QByteArray("Sci\xE2\x80\xA9"
                      "Fi\xE2\x80\xA8x\r\n");
    // Bytes 81 and 8D have no character assigned in Windows-1252, yet the line must still survive
    // being written and read again.
    QTest::newRow("UTF-8 and Windows-1252 lines") << QByteArray("Pi\xF9\r\nFant\xC3\xA0\r\n\x81\x8D\n");
    // Reading drops a mark at the start of the file. If a second one stays in the first entry,
    // writing must keep the next read from dropping that too.
    QTest::newRow("two byte order marks") << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBFx\n\xEF\xBB\xBFy");
    QTest::newRow("byte order mark after a line end") << QByteArray("x\n\xEF\xBB\xBFy\n");
    QTest::newRow("byte order mark alone on the last line") << QByteArray("\xFF\xFB\n\n\xEF\xBB\xBF");
    // E2 80 lacks its third byte and C3 its second, so neither line is valid UTF-8.
    QTest::newRow("cut UTF-8 sequence") << QByteArray("\xE2\x80\r\n\xC3");
    QTest::newRow("only line ends") << QByteArray("\r\n\r\r\n\n");
}

void tst_PickList::readingAgreesWithWriting() {
    QFETCH(QByteArray, bytes);
    const QStringList entries = picklist::parseEntries(bytes);
    // Entries are compared rather than bytes, because writing may change the bytes: line ends
    // become CR LF and Windows-1252 accents become UTF-8.
    QCOMPARE(picklist::parseEntries(picklist::formatEntries(entries)), entries);
    const QString text = picklist::parseText(bytes);
    QCOMPARE(picklist::parseText(picklist::formatText(text)), text);
    // The text box and the drop-down boxes see the same lines.
    QCOMPARE(picklist::parseEntries(picklist::formatText(text)), entries);
}

void tst_PickList::listOver16MbIsRefused() {
    QTemporaryDir dir;
    const QString path = dir.filePath("Actors.txt");
    const qsizetype limit = 16 * 1024 * 1024;
    putBytes(path, QByteArray(limit, 'a'));
    // value(0) gives an empty string if the list is empty, so a failed load shows as a wrong size
    // instead of an out-of-range access.
    QCOMPARE(picklist::readEntries(path).value(0).size(), limit); // a list of exactly 16 MB loads
    // One byte over the limit is enough. Opening for writing alone truncates, so this replaces the
    // earlier content.
    putBytes(path, QByteArray(limit + 1, '\n'));
    const QString expected = "Cannot open file " + path + " (the list is larger than 16 MB)";
    QCOMPARE(errorOf([&] { picklist::readEntries(path); }), expected);
    QCOMPARE(errorOf([&] { picklist::readText(path); }), expected);
}

// The tests create widgets, which need the application object this macro sets up. The moc file is
// included because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(tst_PickList)
#include "tst_picklist.moc"
