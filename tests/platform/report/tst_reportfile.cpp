// Report files: what is saved loads back as the same pages; damaged and crafted files are refused
// with a clear error.
#include <QBuffer>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include "ReportTestSupport.h"
#include "covers/Unit13.h"
#include "exchange/Unit11.h"
#include "platform/Error.h"
#include "platform/report/ReportFile.h"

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
                QCOMPARE(back->image.convertToFormat(QImage::Format_ARGB32),
                         picture->image.convertToFormat(QImage::Format_ARGB32));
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

QByteArray u32(quint32 value) {
    QByteArray bytes(4, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

QByteArray f64(double value) {
    QByteArray bytes(8, '\0');
    quint64 bits;
    std::memcpy(&bits, &value, 8);
    qToLittleEndian(bits, bytes.data());
    return bytes;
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

// A real PNG whose header claims another size (with a correct checksum).
QByteArray pngClaiming(quint32 width, quint32 height) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImage(4, 4, QImage::Format_RGB32).save(&buffer, "png");
    QByteArray ihdr = png.mid(12, 4 + 13); // type and data
    qToBigEndian(width, ihdr.data() + 4);
    qToBigEndian(height, ihdr.data() + 8);
    png.replace(12, 17, ihdr);
    QByteArray crc(4, '\0');
    qToBigEndian(crc32(ihdr), crc.data());
    png.replace(29, 4, crc);
    return png;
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
    void savingToAMissingFolderFails();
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
    const QByteArray good = reportBytes(*smallDocument());
    const auto patched = [&](int at, const QByteArray& with) {
        QByteArray bytes = good;
        bytes.replace(at, with.size(), with);
        return bytes;
    };
    QTest::newRow("empty") << QByteArray() << "Not a report file";
    QTest::newRow("other magic") << patched(0, "PK\3\4") << "Not a report file";
    QTest::newRow("later version") << patched(8, QByteArray("\2\0", 2))
                                   << "Report file version 2 is not supported";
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

QTEST_MAIN(TestReportFile)
#include "tst_reportfile.moc"
