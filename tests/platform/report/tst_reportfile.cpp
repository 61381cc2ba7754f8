// Report files: what is saved loads back as the same pages; damaged and crafted files are refused
// with a clear error.
#include <QBuffer>
#include <QImageWriter>
#include <QPainter>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include "ReportTestSupport.h"
#include "covers/Unit13.h"
#include "exchange/Unit11.h"
#include "platform/Error.h"
#include "platform/picture/Picture.h"
#include "platform/report/PackedDocument.h"
#include "platform/report/PictureBytes.h"
#include "platform/report/Renderer.h"
#include "platform/report/ReportFile.h"
#include "platform/report/ScaledPictures.h"
#include "support/JpegFixtures.h"
#include "support/CountedTitles.h"
#include "support/LittleEndianBytes.h"

#include <sys/stat.h>
#include <functional>

using namespace report;
using namespace reporttest;

namespace {

void compareDocuments(const Document& loaded, const Document& original) {
    QCOMPARE(loaded.pageSize(), original.pageSize());
    QCOMPARE(loaded.pageCount(), original.pageCount());
    for (int index = 0; index < original.pageCount(); ++index) {
        const Page a = loaded.page(index);
        const Page b = original.page(index);
        QCOMPARE(a.ops.size(), b.ops.size());
        for (size_t i = 0; i < a.ops.size(); ++i) {
            if (const auto* picture = std::get_if<ImageOp>(&b.ops[i])) {
                // Pictures compare by their pixels: formats may differ after the round trip.
                const auto* back = std::get_if<ImageOp>(&a.ops[i]);
                QVERIFY(back);
                QCOMPARE(back->rect, picture->rect);
                QCOMPARE(back->clip, picture->clip);
                QCOMPARE(back->image.decoded().convertToFormat(QImage::Format_ARGB32),
                         picture->image.decoded().convertToFormat(QImage::Format_ARGB32));
            } else {
                QVERIFY2(a.ops[i] == b.ops[i], qPrintable(QStringLiteral("page %1 op %2").arg(index).arg(i)));
            }
        }
    }
}

// A small report with every kind of operation, no picture.
std::shared_ptr<Document> smallDocument() {
    Page page;
    page.ops.push_back(FillOp{QRectF(10, 10, 190, 6.35), Qt::white});
    page.ops.push_back(TextOp{QRectF(12.12, 10.79, 20, 4.5), QStringLiteral("Heading"),
                              Font{QStringLiteral("Verdana"), 10, true, Qt::black}, Align::Left, Qt::white});
    std::vector<Page> pages{page};
    return std::make_shared<StoredDocument>(QSizeF(210, 297), pages);
}

quint32 crc32(const QByteArray& data) {
    quint32 crc = 0xffffffffu;
    for (char c : data) {
        crc ^= quint8(c);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A picture's bytes as Qt writes it as PNG; empty when it cannot.
QByteArray pngOf(const QImage& image) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    return image.save(&buffer, "png") ? png : QByteArray();
}

// A real PNG whose header claims another size (with a correct checksum).
QByteArray pngClaiming(quint32 width, quint32 height) {
    QByteArray png = pngOf(QImage(4, 4, QImage::Format_RGB32));
    QByteArray ihdr = png.mid(12, 4 + 13); // type and data
    qToBigEndian(width, ihdr.data() + 4);
    qToBigEndian(height, ihdr.data() + 8);
    png.replace(12, 17, ihdr);
    QByteArray crc(4, '\0');
    qToBigEndian(crc32(ihdr), crc.data());
    png.replace(29, 4, crc);
    return png;
}

// A version 2 file around `pages` (the unpacked page part) with the pictures given as (format, bytes).
QByteArray version2File(const QByteArray& pages, const QList<QPair<quint8, QByteArray>>& pictures = {},
                        qint64 declaredSize = -1) {
    QByteArray file = QByteArray("KVLTQRP\n", 8) + QByteArray("\2\0\0\0", 4) + u32(quint32(pictures.size()));
    for (const auto& [format, bytes] : pictures)
        file += QByteArray(1, char(format)) + u32(quint32(bytes.size())) + bytes;
    const QByteArray packed = qCompress(pages).mid(4); // qCompress puts the length before the zlib stream
    file += u32(quint32(declaredSize >= 0 ? declaredSize : pages.size())) + u32(quint32(packed.size())) + packed;
    return file;
}

// The page part of a file: page size and pages, each page a list of fills.
QByteArray pagesPart(double width, double height, const QList<int>& fillsPerPage) {
    QByteArray pages = f64(width) + f64(height) + u32(quint32(fillsPerPage.size()));
    for (int fills : fillsPerPage) {
        pages += u32(quint32(fills));
        for (int i = 0; i < fills; ++i)
            pages += QByteArray(1, '\1') + f64(1) + f64(1) + f64(2) + f64(2) + u32(0xff000000u);
    }
    return pages;
}

QString errorOf(const std::function<void()>& work) {
    try {
        work();
    } catch (const KovaltError& e) {
        return e.message();
    }
    return QString();
}

QString fixture(const QString& name) {
    return QFINDTESTDATA(QStringLiteral("fixtures/") + name);
}

// The file's header up to and including the picture count (offset 28), for a file with no pictures.
constexpr int pictureCountAt = 28;
constexpr int pageCountAt = 32;
constexpr int opCountAt = 36;
constexpr int firstOpAt = 40;

} // namespace

class TestReportFile : public QObject {
    Q_OBJECT

private slots:
    void wantedListRoundTrip();
    void coverSheetRoundTrip();
    void damagedFilesRefused_data();
    void damagedFilesRefused();
    void everyTruncationRefused();
    void missingFile();
    void notAPlainFile_data();
    void notAPlainFile();
    void savingToAMissingFolderFails();
    void pageSizeWithinPaper_data();
    void pageSizeWithinPaper();
    void pageCountWithinTheLongestList();
    void workOfAPageBounded_data();
    void workOfAPageBounded();
    void picturePixelsOfAPageBounded_data();
    void picturePixelsOfAPageBounded();
    void pagesHeldPacked();
    void packedPagesRefusedWhenDamaged_data();
    void packedPagesRefusedWhenDamaged();
    void oldFilesStillOpen();
    void firstVersionRoundTrip();
    void picturesKeepTheirJpegBytes();
    void deepPngIsNotDamaged();
    void loadedPicturesStayCompressed();
    void damagedPictureDataRefused_data();
    void damagedPictureDataRefused();
    void noLargerThanItsPdf_data();
    void noLargerThanItsPdf();
};

void TestReportFile::wantedListRoundTrip() {
    QTemporaryDir dir;
    TPRINTLIST form;
    form.QRLabel3->setCaption(QStringLiteral("TITOLI MANCANTI"));
    QStringList list = titles(78);
    list[5] = QString(100, QChar(0x00e8)); // a long accented title, cut on the page
    form.QuickRep1->setRecords(std::make_shared<ListRecords>(QStringLiteral("Title"), list));
    const auto original = form.QuickRep1->layout();
    const QString path = dir.filePath(QStringLiteral("list.qrp"));
    saveReport(*original, path);
    compareDocuments(*loadReport(path), *original);
    QCOMPARE(loadReport(path)->pageCount(), 3);
}

void TestReportFile::coverSheetRoundTrip() {
    TSTAMPA form;
    QImage picture(300, 200, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(x % 256, y % 256, (x * y) % 256));
    form.front1->setPicture(picture);
    form.back2->setPicture(picture.scaled(64, 48));
    const auto original = form.QuickRep1->layout();
    compareDocuments(*reportFromBytes(reportBytes(*original)), *original);
}

void TestReportFile::damagedFilesRefused_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("error");
    // The offsets below are those of the first version of the format, which is still read.
    const QByteArray good = reportBytesVersion1(*smallDocument());
    const auto patched = [&](int at, const QByteArray& with) {
        QByteArray bytes = good;
        bytes.replace(at, with.size(), with);
        return bytes;
    };
    QTest::newRow("empty") << QByteArray() << "Not a report file";
    QTest::newRow("other magic") << patched(0, "PK\3\4") << "Not a report file";
    QTest::newRow("later version") << patched(8, QByteArray("\3\0", 2))
                                   << "Report file version 3 is not supported";
    QTest::newRow("page width NaN") << patched(12, f64(std::nan(""))) << "a length is out of range";
    QTest::newRow("page width huge") << patched(12, f64(1e300)) << "a length is out of range";
    QTest::newRow("page height zero") << patched(20, f64(0)) << "the page size is out of range";
    QTest::newRow("picture count huge") << patched(pictureCountAt, u32(0xffffffffu))
                                        << "a count is larger than the file";
    QTest::newRow("page count huge") << patched(pageCountAt, u32(0x7fffffffu))
                                     << "a count is larger than the file";
    QTest::newRow("no page") << good.left(pageCountAt) + u32(0) << "it holds no page";
    QTest::newRow("operation count huge") << patched(opCountAt, u32(0xfffffff0u))
                                          << "a count is larger than the file";
    QTest::newRow("unknown operation") << patched(firstOpAt, "\x09") << "a drawing operation is unknown";
    QTest::newRow("negative width") << patched(firstOpAt + 1 + 16, f64(-5)) << "a size is negative";
    QTest::newRow("infinite place") << patched(firstOpAt + 1, f64(INFINITY)) << "a length is out of range";
    // The text operation follows the fill (1 + 32 + 4 bytes); its text length is after its place.
    const int textAt = firstOpAt + 37;
    QTest::newRow("text length huge") << patched(textAt + 33, u32(0x10000000u)) << "a length is out of range";
    QTest::newRow("text length past the end") << patched(textAt + 33, u32(60000)) << "it ends too early";
    QTest::newRow("trailing data") << good + "x" << "data follows the last page";

    // Pictures: a picture operation naming a picture the file lacks; damaged and oversized PNGs.
    QByteArray header = good.left(pictureCountAt);
    const QByteArray pictureOp = QByteArray(1, '\3') + f64(10) + f64(10) + f64(5) + f64(5) + f64(10) +
                                 f64(10) + f64(5) + f64(5);
    QTest::newRow("missing picture") << header + u32(0) + u32(1) + u32(1) + pictureOp + u32(0)
                                     << "a picture is missing";
    const auto withPicture = [&](const QByteArray& png) {
        return header + u32(1) + u32(quint32(png.size())) + png + u32(1) + u32(1) + pictureOp + u32(0);
    };
    QTest::newRow("picture not a PNG") << withPicture("GIF89a not a png at all") << "a picture is damaged";
    QTest::newRow("picture claims 100000 x 100000") << withPicture(pngClaiming(100000, 100000))
                                                    << "a picture is too large";
    QTest::newRow("picture claims 9000 x 9000") << withPicture(pngClaiming(9000, 9000))
                                                << "a picture is too large";
    QTest::newRow("picture data cut") << withPicture(pngClaiming(200, 200)) << "a picture is damaged";
}

void TestReportFile::damagedFilesRefused() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, error);
    try {
        reportFromBytes(bytes);
        QFAIL("accepted");
    } catch (const KovaltError& e) {
        QVERIFY2(e.message().contains(error), qPrintable(e.message()));
    }
}

void TestReportFile::everyTruncationRefused() {
    TPRINTLIST form;
    form.QuickRep1->setRecords(std::make_shared<ListRecords>(QStringLiteral("Title"), titles(2)));
    form.QRImage1->setPicture(QImage(8, 8, QImage::Format_RGB32)); // keeps the file small
    const QByteArray good = reportBytes(*form.QuickRep1->layout());
    QVERIFY(reportFromBytes(good)->pageCount() == 1);
    for (int size = 0; size < good.size(); ++size) {
        try {
            reportFromBytes(good.left(size));
            QFAIL(qPrintable(QStringLiteral("a file cut to %1 bytes was accepted").arg(size)));
        } catch (const KovaltError&) {
        }
    }
}

void TestReportFile::missingFile() {
    QTemporaryDir dir;
    try {
        loadReport(dir.filePath(QStringLiteral("gone.qrp")));
        QFAIL("accepted");
    } catch (const KovaltError& e) {
        QCOMPARE(e.message(), QStringLiteral("File does not exist"));
    }
}

void TestReportFile::savingToAMissingFolderFails() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("no/such/folder/list.qrp"));
    try {
        saveReport(*smallDocument(), path);
        QFAIL("saved");
    } catch (const KovaltError& e) {
        QVERIFY2(e.message().startsWith(QStringLiteral("Cannot write")), qPrintable(e.message()));
    }
    QVERIFY(!QFileInfo::exists(path));
}

void TestReportFile::notAPlainFile_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("error");
    QTest::newRow("folder") << "@" << "is a folder, not a report file";
    QTest::newRow("pipe") << "@/pipe.qrp" << "is a pipe, not a report file";
    QTest::newRow("device") << "/dev/zero" << "is a device, not a report file";
}

void TestReportFile::notAPlainFile() {
    QFETCH(QString, path);
    QFETCH(QString, error);
    QTemporaryDir dir;
    QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("pipe.qrp"))).constData(), 0600), 0);
    path.replace(QLatin1Char('@'), dir.path());
    const QString message = errorOf([&] { loadReport(path); });
    QVERIFY2(message == path + QLatin1Char(' ') + error, qPrintable(message));
}

// Paper from a 10 mm strip to A0 either way round; what lies outside is refused before anything is
// drawn, in both versions of the format.
void TestReportFile::pageSizeWithinPaper_data() {
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("height");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("A4") << 210.0 << 297.0 << true;
    QTest::newRow("A0") << 841.0 << 1189.0 << true;
    QTest::newRow("A0 landscape") << 1189.0 << 841.0 << true;
    QTest::newRow("10 mm square") << 10.0 << 10.0 << true;
    QTest::newRow("31 x 10000 mm") << 31.0 << 10000.0 << false;
    QTest::newRow("a little over A0") << 842.0 << 1190.0 << false;
    QTest::newRow("1189 mm square") << 1189.0 << 1189.0 << false;
    QTest::newRow("9 mm wide") << 9.0 << 297.0 << false;
    QTest::newRow("1 mm high") << 210.0 << 1.0 << false;
}

void TestReportFile::pageSizeWithinPaper() {
    QFETCH(double, width);
    QFETCH(double, height);
    QFETCH(bool, accepted);
    QByteArray first = reportBytesVersion1(*smallDocument());
    first.replace(12, 8, f64(width));
    first.replace(20, 8, f64(height));
    const QByteArray second = version2File(pagesPart(width, height, {1}));
    for (const QByteArray& bytes : {first, second}) {
        const QString error = errorOf([&] { reportFromBytes(bytes); });
        if (accepted) {
            QCOMPARE(error, QString());
            QCOMPARE(reportFromBytes(bytes)->pageSize(), QSizeF(width, height));
        } else {
            QVERIFY2(error.contains(QStringLiteral("the page size is out of range")) &&
                         error.contains(QStringLiteral("A0")),
                     qPrintable(error));
        }
    }
    // Nothing is saved that could not be read back.
    const StoredDocument document(QSizeF(width, height), {Page{}});
    QCOMPARE(errorOf([&] { reportBytes(document); }).isEmpty(), accepted);
}

void TestReportFile::pageCountWithinTheLongestList() {
    // The longest report the program makes fits the bound.
    TPRINTLIST form;
    form.QuickRep1->setRecords(std::make_shared<CountedTitles>(1'000'000));
    const auto longest = form.QuickRep1->layout();
    QVERIFY2(longest->pageCount() <= maxReportPages, qPrintable(QString::number(longest->pageCount())));
    QVERIFY(longest->pageCount() > maxReportPages * 9 / 10);
    // One page more than the bound is refused, however cheap its pages.
    const QList<int> empty(maxReportPages + 1, 0);
    const QString error = errorOf([&] { reportFromBytes(version2File(pagesPart(210, 297, empty))); });
    QVERIFY2(error.contains(QStringLiteral("more than the 26000 a report may have")), qPrintable(error));
    QList<int> allowed(maxReportPages, 0);
    QCOMPARE(reportFromBytes(version2File(pagesPart(210, 297, allowed)))->pageCount(), maxReportPages);
    const StoredDocument tooLong(QSizeF(210, 297), std::vector<Page>(size_t(maxReportPages) + 1));
    QVERIFY(errorOf([&] { reportBytes(tooLong); }).contains(QStringLiteral("at most 26000")));
}

void TestReportFile::workOfAPageBounded_data() {
    QTest::addColumn<QByteArray>("pages");
    QTest::addColumn<QString>("error");
    QTest::newRow("10000 fills") << pagesPart(210, 297, {10000}) << "";
    QTest::newRow("10001 fills") << pagesPart(210, 297, {10001}) << "more than the 10000 a page may have";
    // Texts of 60,000 characters, five of them on one page.
    QByteArray longTexts = f64(210) + f64(297) + u32(1) + u32(5);
    const QByteArray text(60000, 'W');
    for (int i = 0; i < 5; ++i)
        longTexts += QByteArray(1, '\2') + f64(1) + f64(1) + f64(200) + f64(5) + u32(quint32(text.size())) + text +
                     u32(5) + "Arial" + f64(10) + QByteArray(1, '\0') + u32(0xff000000u) + QByteArray(1, '\0') +
                     QByteArray(1, '\0') + u32(0);
    QTest::newRow("300,000 characters") << longTexts << "more text than a page may have";
    // The program writes font families of at most 256 characters.
    QByteArray longFamily = f64(210) + f64(297) + u32(1) + u32(1) + QByteArray(1, '\2') + f64(1) + f64(1) +
                            f64(200) + f64(5) + u32(1) + "W" + u32(2000) + QByteArray(2000, 'A') + f64(10) +
                            QByteArray(1, '\0') + u32(0xff000000u) + QByteArray(1, '\0') + QByteArray(1, '\0') + u32(0);
    QTest::newRow("a font family of 2000 characters") << longFamily << "a length is out of range";
}

void TestReportFile::workOfAPageBounded() {
    QFETCH(QByteArray, pages);
    QFETCH(QString, error);
    const QString message = errorOf([&] { reportFromBytes(version2File(pages)); });
    if (error.isEmpty())
        QCOMPARE(message, QString());
    else
        QVERIFY2(message.contains(error), qPrintable(message));
}

// Scaling a picture reads all its pixels: a page may ask for that a bounded number of times (once
// per size a picture is drawn at), however few its operations.
void TestReportFile::picturePixelsOfAPageBounded_data() {
    QTest::addColumn<int>("sizes");
    QTest::addColumn<int>("drawsEach");
    QTest::addColumn<QString>("error");
    // A 2000 x 2000 picture: 4 million pixels a size.
    QTest::newRow("at 50 sizes, 200 million") << 50 << 1 << "";
    QTest::newRow("at one size 5000 times") << 1 << 5000 << "";
    QTest::newRow("at 51 sizes, 204 million") << 51 << 1 << "asks for 204 million picture pixels to be scaled and drawn, more than the 200 million";
    QTest::newRow("at 5000 sizes") << 5000 << 1 << "asks for 20000 million";
}

void TestReportFile::picturePixelsOfAPageBounded() {
    QFETCH(int, sizes);
    QFETCH(int, drawsEach);
    QFETCH(QString, error);
    QImage picture(2000, 2000, QImage::Format_RGB32);
    picture.fill(QColor(200, 100, 10));
    const QByteArray png = pngOf(picture);
    QVERIFY(!png.isEmpty());
    QByteArray pages = f64(210) + f64(297) + u32(1) + u32(quint32(sizes * drawsEach));
    for (int size = 0; size < sizes; ++size) {
        for (int draw = 0; draw < drawsEach; ++draw)
            pages += QByteArray(1, '\3') + f64(1) + f64(1) + f64(10 + size * 0.1) + f64(10) + f64(0) + f64(0) +
                     f64(210) + f64(297) + u32(0);
    }
    const QString message = errorOf([&] { reportFromBytes(version2File(pages, {{1, png}})); });
    if (error.isEmpty())
        QCOMPARE(message, QString());
    else
        QVERIFY2(message.contains(error), qPrintable(message));
}

// A loaded file's pages are held packed, page by page, and unpacked only when asked for: what is
// held follows the file's size, not the operations its pages draw.
void TestReportFile::pagesHeldPacked() {
    const QByteArray pages = pagesPart(210, 297, QList<int>(40, 10000));
    const auto loaded = reportFromBytes(version2File(pages));
    const auto* packed = dynamic_cast<const PackedDocument*>(loaded.get());
    QVERIFY(packed);
    QCOMPARE(packed->pageCount(), 40);
    QVERIFY2(packed->packedBytes() < pages.size() / 50,
             qPrintable(QStringLiteral("%1 bytes held for %2 unpacked").arg(packed->packedBytes()).arg(pages.size())));
    for (const int index : {0, 17, 39}) {
        const Page page = loaded->page(index);
        QCOMPARE(page.ops.size(), size_t(10000));
        QVERIFY(page.ops.back() == Op(FillOp{QRectF(1, 1, 2, 2), QColor::fromRgba(0xff000000u)}));
    }
    // What a PDF of it takes is known without unpacking the pages again.
    QVERIFY(loaded->knownWork());
    QCOMPARE(loaded->knownWork()->ops(), qint64(400'000));
}

void TestReportFile::packedPagesRefusedWhenDamaged_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("error");
    const QByteArray pages = pagesPart(210, 297, {3, 2});
    QTest::newRow("good") << version2File(pages) << "";
    // A stream that unpacks to far more than it says (a small file that would take gigabytes)
    // stops at the size declared.
    QTest::newRow("unpacks past its size") << version2File(QByteArray(50'000'000, '\0'), {}, 1000)
                                           << "the pages are damaged";
    QTest::newRow("unpacks short of its size") << version2File(pages, {}, pages.size() + 10)
                                               << "the pages are damaged";
    QTest::newRow("declares 300 MB") << version2File(pages, {}, 300'000'000) << "the pages are too large";
    QByteArray garbled = version2File(pages);
    garbled[garbled.size() - 5] = char(garbled[garbled.size() - 5] ^ 0x5a);
    QTest::newRow("garbled") << garbled << "the pages are damaged";
    const QByteArray png = pngOf(QImage(4, 4, QImage::Format_RGB32));
    QTest::newRow("unknown picture format") << version2File(pages, {{7, png}}) << "a picture's format is unknown";
    QTest::newRow("PNG bytes called JPEG") << version2File(pages, {{2, png}}) << "a picture is damaged";
    QTest::newRow("JPEG cut short") << version2File(pages, {{2, QByteArray("\xff\xd8\xff\xe0\0\x10JFIF", 10)}})
                                    << "a picture is damaged";
}

void TestReportFile::packedPagesRefusedWhenDamaged() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, error);
    const QString message = errorOf([&] { reportFromBytes(bytes); });
    if (error.isEmpty())
        QCOMPARE(message, QString());
    else
        QVERIFY2(message.contains(error), qPrintable(message));
}

// Files written by the program before the format packed its pages (kovalt-report of that time: a
// wanted list of 45 titles "FILM 1".."FILM 45", and a cover sheet with a 320 x 240 JPEG in front1
// and a 300 x 200 PNG in back2).
void TestReportFile::oldFilesStillOpen() {
    const auto list = loadReport(fixture(QStringLiteral("wanted-list-v1.qrp")));
    QCOMPARE(list->pageSize(), QSizeF(210, 297));
    QCOMPARE(list->pageCount(), 2);
    QCOMPARE(textsStartingWith(list->page(0), QStringLiteral("FILM ")).size(), size_t(37));
    QCOMPARE(textsStartingWith(list->page(1), QStringLiteral("FILM ")).size(), size_t(8));
    // In key order, as text: FILM 1, FILM 10, ... FILM 9.
    QCOMPARE(textsStartingWith(list->page(0), QStringLiteral("FILM ")).front().text, QStringLiteral("FILM 1"));
    QCOMPARE(textsStartingWith(list->page(1), QStringLiteral("FILM ")).back().text, QStringLiteral("FILM 9"));
    QCOMPARE(pictures(list->page(0)).size(), size_t(1)); // the logo
    QCOMPARE(pictures(list->page(0)).front().image.size(), TPRINTLIST::logo().size());

    const auto cover = loadReport(fixture(QStringLiteral("cover-sheet-v1.qrp")));
    QCOMPARE(cover->pageCount(), 1);
    const auto shown = pictures(cover->page(0));
    QCOMPARE(shown.size(), size_t(2));
    QCOMPARE(shown[0].image.size(), QSize(320, 240));
    QCOMPARE(shown[1].image.size(), QSize(300, 200));
    // Saved again, they are written in the present version and read back the same.
    compareDocuments(*reportFromBytes(reportBytes(*list)), *list);
    compareDocuments(*reportFromBytes(reportBytes(*cover)), *cover);
}

void TestReportFile::firstVersionRoundTrip() {
    TPRINTLIST form;
    form.QuickRep1->setRecords(std::make_shared<ListRecords>(QStringLiteral("Title"), titles(50)));
    const auto original = form.QuickRep1->layout();
    const QByteArray first = reportBytesVersion1(*original);
    QCOMPARE(first.mid(8, 2), QByteArray("\1\0", 2));
    compareDocuments(*reportFromBytes(first), *original);
}

void TestReportFile::picturesKeepTheirJpegBytes() {
    QTemporaryDir dir;
    const QString path = fixtures::writeJpeg(dir.filePath(QStringLiteral("front.jpg")), QSize(640, 480));
    const QImage picture = picture::load(path);
    const QByteArray jpeg = jpegBytesOf(path, picture.size());
    QVERIFY(isJpeg(jpeg));
    QCOMPARE(jpegBytesOf(path, QSize(10, 10)), QByteArray()); // not the picture it decodes to
    TSTAMPA form;
    form.front1->setPicture(picture, jpeg);
    const QByteArray saved = reportBytes(*form.QuickRep1->layout());
    QVERIFY(saved.contains(jpeg));
    QVERIFY2(saved.size() < jpeg.size() + 4096, qPrintable(QString::number(saved.size())));
    const auto loaded = reportFromBytes(saved);
    const auto shown = pictures(loaded->page(0));
    QCOMPARE(shown.size(), size_t(1));
    QCOMPARE(shown[0].image.size(), QSize(640, 480));
    QCOMPARE(shown[0].encoded, jpeg);
    // Saved again, the same bytes.
    QCOMPARE(reportBytes(*loaded), saved);

    // A photograph past the pixels a file may hold is stored scaled down, as JPEG again, so the
    // file opens.
    const QString huge = fixtures::writeJpeg(dir.filePath(QStringLiteral("huge.jpg")), QSize(6000, 4400), 50);
    const QImage hugePicture = picture::load(huge);
    form.front1->setPicture(hugePicture, jpegBytesOf(huge, hugePicture.size()));
    QVERIFY(!form.front1->encodedPicture().isEmpty());
    const auto reopened = reportFromBytes(reportBytes(*form.QuickRep1->layout()));
    const QSize stored = pictures(reopened->page(0)).front().image.size();
    QVERIFY2(qint64(stored.width()) * stored.height() <= 25'000'000 && stored.width() > 5000,
             qPrintable(QStringLiteral("%1 x %2").arg(stored.width()).arg(stored.height())));
}

void TestReportFile::deepPngIsNotDamaged() {
    // 16 bits a channel: 8 bytes a pixel, past the 128 MB Qt's reader takes by default, though
    // within the pixels a file may hold.
    QImage deep(4200, 4200, QImage::Format_RGBA64);
    deep.fill(QColor(10, 200, 30));
    const QByteArray png = pngOf(deep);
    QVERIFY(!png.isEmpty());
    deep = QImage();
    const auto loaded = reportFromBytes(version2File(pagesPart(210, 297, {0}), {{1, png}}));
    QCOMPARE(loaded->pageCount(), 1);
    // Past the pixel bound it is "too large", whatever its depth.
    QByteArray claimed = pngClaiming(6000, 6000);
    claimed[24] = 16; // bit depth
    claimed[25] = 6;  // RGBA
    QByteArray ihdr = claimed.mid(12, 17);
    QByteArray crc(4, '\0');
    qToBigEndian(crc32(ihdr), crc.data());
    claimed.replace(29, 4, crc);
    const QString error = errorOf([&] { reportFromBytes(version2File(pagesPart(210, 297, {0}), {{1, claimed}})); });
    QVERIFY2(error.contains(QStringLiteral("a picture is too large")), qPrintable(error));
}

// A loaded file holds its pictures as the bytes stored in it; drawing reads them at the size they
// land at, never whole on a screen, and saving writes the same bytes again.
void TestReportFile::loadedPicturesStayCompressed() {
    QTemporaryDir dir;
    const QString path = fixtures::writeJpeg(dir.filePath(QStringLiteral("photo.jpg")), QSize(2400, 1600));
    const QImage photo = picture::load(path);
    QImage drawing(1600, 1200, QImage::Format_RGB32);
    drawing.fill(QColor(20, 40, 220));
    QPainter(&drawing).fillRect(0, 0, 800, 1200, QColor(230, 200, 10));
    Page page;
    page.ops.push_back(ImageOp{QRectF(10, 10, 120, 80), QRectF(10, 10, 120, 80), photo, jpegBytesOf(path, photo.size())});
    page.ops.push_back(ImageOp{QRectF(10, 100, 80, 60), QRectF(10, 100, 80, 60), drawing, QByteArray()});
    const StoredDocument original(QSizeF(210, 297), {page});
    const QByteArray saved = reportBytes(original);
    const auto loaded = reportFromBytes(saved);

    const auto held = pictures(loaded->page(0));
    QCOMPARE(held.size(), size_t(2));
    for (const ImageOp& op : held) {
        QVERIFY(op.image.isCompressed());
        QCOMPARE(op.image.decodedBytesHeld(), qint64(0));
    }
    QCOMPARE(held[0].image.encoding(), PagePicture::Encoding::Jpeg);
    QCOMPARE(held[1].image.encoding(), PagePicture::Encoding::Png);
    QCOMPARE(held[1].image.size(), drawing.size());

    // Drawn at 2 pixels to the millimetre (the photograph lands at 240 x 160): read at a small
    // part of its size, once; drawn again, not read again. It looks as the picture held decoded does.
    const auto drawnAt = [](const Document& document) {
        QImage target(420, 594, QImage::Format_ARGB32_Premultiplied);
        target.fill(Qt::white);
        QPainter painter(&target);
        renderPage(painter, document.page(0), 2, 2);
        return target;
    };
    ScaledPictures& cache = ScaledPictures::shared();
    cache.clear();
    const QImage fromFile = drawnAt(*loaded);
    QCOMPARE(cache.reads(), 2);
    QVERIFY2(cache.largestRead() <= 2400 * 1600 / 16, qPrintable(QString::number(cache.largestRead())));
    drawnAt(*loaded);
    QCOMPARE(cache.reads(), 2);
    cache.clear();
    const QImage fromMemory = drawnAt(original);
    for (const QPoint at : {QPoint(40, 40), QPoint(140, 100), QPoint(240, 150), QPoint(60, 260), QPoint(140, 260)}) {
        const QColor a = fromFile.pixelColor(at), b = fromMemory.pixelColor(at);
        QVERIFY2(std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) <= 24,
                 qPrintable(QStringLiteral("at %1,%2: %3 against %4").arg(at.x()).arg(at.y()).arg(a.name(), b.name())));
    }
    QCOMPARE(fromFile.pixelColor(60, 260), QColor(230, 200, 10));
    QCOMPARE(fromFile.pixelColor(140, 260), QColor(20, 40, 220));

    // Saved again: the same bytes; as PDF, the pictures drawn whole, and none kept once done.
    QCOMPARE(reportBytes(*loaded), saved);
    cache.clear();
    writePdf(*loaded, dir.filePath(QStringLiteral("r.pdf")));
    QCOMPARE(cache.largestRead(), qint64(2400) * 1600);
    QVERIFY(QFileInfo(dir.filePath(QStringLiteral("r.pdf"))).size() > 10'000);
    for (const ImageOp& op : pictures(loaded->page(0)))
        QCOMPARE(op.image.decodedBytesHeld(), qint64(0));
}

// Pictures whose header is sound but whose data is not are refused when the file is loaded, though
// their pixels are not kept.
void TestReportFile::damagedPictureDataRefused_data() {
    QTest::addColumn<quint8>("format");
    QTest::addColumn<QByteArray>("picture");
    QImage drawing(300, 200, QImage::Format_RGB32);
    for (int y = 0; y < drawing.height(); ++y)
        for (int x = 0; x < drawing.width(); ++x)
            drawing.setPixel(x, y, qRgb(x % 256, (x * y) % 256, y % 256));
    const QByteArray png = pngOf(drawing);
    QVERIFY(!png.isEmpty());
    const qsizetype data = png.indexOf("IDAT") + 4;
    QByteArray flipped = png;
    for (int i = 0; i < 16; ++i)
        flipped[data + 40 + i] = char(~flipped[data + 40 + i]);
    QTest::newRow("PNG data changed") << quint8(1) << flipped;
    QTest::newRow("PNG data cut") << quint8(1) << png.left(data + 60);
    QTemporaryDir dir;
    QFile corrupt(fixtures::writeCorruptJpeg(dir.filePath(QStringLiteral("c.jpg"))));
    QVERIFY(corrupt.open(QIODevice::ReadOnly));
    QTest::newRow("JPEG header overwritten") << quint8(2) << corrupt.readAll();
}

void TestReportFile::damagedPictureDataRefused() {
    QFETCH(quint8, format);
    QFETCH(QByteArray, picture);
    const QByteArray pages = f64(210) + f64(297) + u32(1) + u32(1) + QByteArray(1, '\3') + f64(10) + f64(10) +
                             f64(50) + f64(40) + f64(10) + f64(10) + f64(50) + f64(40) + u32(0);
    const QString error = errorOf([&] { reportFromBytes(version2File(pages, {{format, picture}})); });
    QVERIFY2(error.contains(QStringLiteral("a picture is damaged")), qPrintable(error));
}

// A saved report is about the size of the same pages as PDF.
void TestReportFile::noLargerThanItsPdf_data() {
    QTest::addColumn<QString>("report");
    QTest::newRow("wanted list, 2 pages") << "list";
    QTest::newRow("cover sheet, two JPEGs") << "cover";
}

void TestReportFile::noLargerThanItsPdf() {
    QFETCH(QString, report);
    QTemporaryDir dir;
    std::shared_ptr<const Document> document;
    TPRINTLIST list;
    TSTAMPA cover;
    if (report == QLatin1String("list")) {
        list.QuickRep1->setRecords(std::make_shared<ListRecords>(QStringLiteral("Title"), titles(70)));
        document = list.QuickRep1->layout();
    } else {
        for (auto [frame, size] : {std::pair{cover.front1, QSize(1200, 1200)}, std::pair{cover.back2, QSize(1500, 1160)}}) {
            const QString path = fixtures::writeJpeg(dir.filePath(QStringLiteral("%1.jpg").arg(size.width())), size);
            const QImage picture = picture::load(path);
            frame->setPicture(picture, jpegBytesOf(path, picture.size()));
        }
        document = cover.QuickRep1->layout();
    }
    const QString qrp = dir.filePath(QStringLiteral("r.qrp"));
    const QString pdf = dir.filePath(QStringLiteral("r.pdf"));
    saveReport(*document, qrp);
    writePdf(*document, pdf);
    const qint64 saved = QFileInfo(qrp).size();
    const qint64 printed = QFileInfo(pdf).size();
    QVERIFY2(saved <= printed * 11 / 10, qPrintable(QStringLiteral("%1 bytes against %2 as PDF").arg(saved).arg(printed)));
}

QTEST_MAIN(TestReportFile)
#include "tst_reportfile.moc"
