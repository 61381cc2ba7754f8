// The picture system: JPEG through libjpeg, other formats through Qt, thumbnails, and every kind of
// bad file raising PictureError instead of crashing.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "platform/picture/JpegDecoder.h"
#include "platform/picture/Picture.h"
#include "support/CmykJpeg.h"
#include "support/JpegFixtures.h"

#include <QtEndian>
#include <zlib.h>

namespace {

// Writes one PNG chunk: the big-endian length of the data alone, the four type bytes, the data,
// then a CRC over type and data but not the length. `type` must point to at least four characters.
// With no data a chunk is still 12 bytes, as for IEND.
void appendChunk(QByteArray& png, const char* type, const QByteArray& data) {
    QByteArray length(4, '\0');
    qToBigEndian(quint32(data.size()), length.data());
    const QByteArray body = QByteArray(type, 4) + data;
    QByteArray crc(4, '\0');
    qToBigEndian(quint32(crc32(0, reinterpret_cast<const Bytef*>(body.constData()), uInt(body.size()))), crc.data());
    png += length + body + crc;
}

// A valid 8-bit RGB PNG of `size`, left half red and right half blue, deflated row by row so the
// test never holds its pixels; with `claimOnly` its header and one row of data only (a size Qt
// reads before any pixel).
QByteArray largePng(QSize size, bool claimOnly = false) {
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    // The last three bytes, compression, filter method and interlace, stay zero: deflate, the
    // standard filters, no interlacing.
    QByteArray header(13, '\0');
    qToBigEndian(quint32(size.width()), header.data());
    qToBigEndian(quint32(size.height()), header.data() + 4);
    header[8] = 8; // bits a channel
    header[9] = 2; // RGB
    appendChunk(png, "IHDR", header);
    if (claimOnly) {
        // qCompress puts a four-byte length before the zlib stream, and a PNG holds the bare
        // stream, so those bytes are dropped. For a width of 10001 the single row is 30004 bytes
        // before packing.
        appendChunk(png, "IDAT", qCompress(QByteArray(1 + 3 * size.width(), '\0')).mid(4));
        appendChunk(png, "IEND", QByteArray());
        return png;
    }
    // One buffer serves for every scanline, since all rows are alike. Green stays zero, which
    // gives (220, 0, 20) on the left and (20, 0, 220) on the right, the colours
    // largePicturesUpToTheBound looks for.
    QByteArray row(1 + 3 * size.width(), '\0'); // filter 0, then the pixels
    for (int x = 0; x < size.width(); ++x) {
        row[1 + 3 * x] = char(x < size.width() / 2 ? 220 : 20);
        row[1 + 3 * x + 2] = char(x < size.width() / 2 ? 20 : 220);
    }
    // Zeroed because deflateInit reads the allocator fields; null there selects zlib's own
    // allocator.
    z_stream stream{};
    deflateInit(&stream, 6);
    QByteArray packed;
    QByteArray out(1 << 16, '\0');
    // Runs one pass more than there are rows. With a height of 8000, passes 0 to 7999 feed rows
    // and pass 8000 feeds nothing but Z_FINISH, which writes out what deflate still holds and ends
    // the stream.
    for (int y = 0; y <= size.height(); ++y) {
        const bool last = y == size.height();
        stream.next_in = reinterpret_cast<Bytef*>(last ? nullptr : row.data());
        stream.avail_in = last ? 0 : uInt(row.size());
        // A completely filled output buffer may mean that more is waiting, so deflate is called
        // again until it leaves room. The part written is the buffer size less avail_out: 65536 -
        // 65000 gives 536 bytes to append.
        do {
            stream.next_out = reinterpret_cast<Bytef*>(out.data());
            stream.avail_out = uInt(out.size());
            deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH);
            packed.append(out.constData(), out.size() - qsizetype(stream.avail_out));
        } while (stream.avail_out == 0);
    }
    deflateEnd(&stream);
    appendChunk(png, "IDAT", packed);
    appendChunk(png, "IEND", QByteArray());
    return png;
}

// JPEG is lossy: colours are compared with a tolerance.
bool near(QRgb actual, QColor expected, int tolerance = 40) {
    // Each channel must be within the tolerance, limits included, and alpha is ignored. An
    // expected red of 220 accepts 180 and above.
    return qAbs(qRed(actual) - expected.red()) <= tolerance &&
           qAbs(qGreen(actual) - expected.green()) <= tolerance &&
           qAbs(qBlue(actual) - expected.blue()) <= tolerance;
}

// The four quadrants of fixtures::quadrantPicture, sampled away from the edges.
void verifyQuadrants(const QImage& image) {
    // The points lie an eighth of the size in from the edges: for 64 x 48 they are (8, 6), (55,
    // 6), (8, 41) and (55, 41). As they follow the image's size, thumbnails can be checked too. A
    // failed QVERIFY leaves just this helper; the calling test is marked failed but goes on.
    const int w = image.width();
    const int h = image.height();
    QVERIFY(near(image.pixel(w / 8, h / 8), QColor(220, 30, 30)));
    QVERIFY(near(image.pixel(w - 1 - w / 8, h / 8), QColor(30, 200, 30)));
    QVERIFY(near(image.pixel(w / 8, h - 1 - h / 8), QColor(30, 30, 220)));
    QVERIFY(near(image.pixel(w - 1 - w / 8, h - 1 - h / 8), QColor(230, 230, 230)));
}

} // namespace

// Qt Test runs each private slot as a test, once for each row of its _data slot. All of them share
// one temporary folder, so a file written by one row is still there for the next. A new test must
// not write missing.jpg or missing.png, or the rows that need them absent would break.
class TestPicture : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    // Builds the path and creates nothing.
    QString file(const QString& name) const { return m_dir.filePath(name); }

private slots:
    void loadsByExtension_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("qtFormat"); // empty or "noend": a JPEG fixture
        QTest::newRow("jpg") << "cover.jpg" << QByteArray();
        QTest::newRow("jpg without its end marker") << "noend.jpg" << QByteArray("noend");
        QTest::newRow("jpg in Adobe's inverted CMYK") << "cmyk.jpg" << QByteArray("cmyk");
        QTest::newRow("jpeg, upper case") << "COVER.JPEG" << QByteArray();
        QTest::newRow("png through Qt") << "cover.png" << QByteArray("PNG");
        QTest::newRow("bmp through Qt") << "cover.bmp" << QByteArray("BMP");
        // The format is given by name when saving, because Qt cannot work it out from this
        // extension.
        QTest::newRow("unknown extension, Qt finds the format") << "cover.pic" << QByteArray("PNG");
    }
    void loadsByExtension() {
        QFETCH(QString, name);
        QFETCH(QByteArray, qtFormat);
        const QString path = file(name);
        if (qtFormat.isEmpty())
            fixtures::writeJpeg(path, QSize(64, 48));
        else if (qtFormat == "noend")
            fixtures::writeJpegWithoutEndMarker(path, QSize(64, 48));
        else if (qtFormat == "cmyk")
            fixtures::writeAdobeCmykJpeg(path, fixtures::quadrantPicture(QSize(64, 48)));
        else
            QVERIFY(fixtures::quadrantPicture(QSize(64, 48)).save(path, qtFormat.constData()));
        // Whichever writer made the file, the same size and the same four colours are expected.
        const QImage image = picture::load(path);
        QCOMPARE(image.size(), QSize(64, 48));
        verifyQuadrants(image);
        // JPEG pictures come in the layout Qt draws from without a converted copy.
        if (qtFormat.isEmpty() || qtFormat == "noend" || qtFormat == "cmyk")
            QCOMPARE(image.format(), QImage::Format_RGB32);
    }

    void badFilesRaisePictureError_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("expected"); // part of the message
        QTest::newRow("corrupt jpeg") << "corrupt.jpg"
                                      << "corrupt"
                                      << "";
        QTest::newRow("truncated jpeg") << "half.jpg"
                                        << "truncated"
                                        << "Premature end of JPEG file";
        QTest::newRow("zero-byte jpeg") << "empty.jpg"
                                        << "empty"
                                        << "Empty input file";
        // No branch in the test handles this kind, so nothing is written at the path.
        QTest::newRow("missing jpeg") << "missing.jpg"
                                      << "missing"
                                      << "does not exist";
        QTest::newRow("folder named .jpg") << "folder.jpg"
                                           << "folder"
                                           << "not a file";
        QTest::newRow("png inside a .jpg") << "disguised.jpg"
                                           << "png"
                                           << "Not a JPEG file";
        QTest::newRow("jpeg claiming 20000 x 20000") << "huge.jpg"
                                                     << "huge"
                                                     << "too large";
        // libjpeg keeps the coefficients of a whole progressive picture in memory, two bytes each.
        // For brightness alone, 10000 x 10000 takes 200 MB, so this is refused for its memory,
        // with another message than the row above.
        QTest::newRow("progressive jpeg claiming 10000 x 10000") << "deep.jpg"
                                                                << "progressive"
                                                                << "needs more than 128 MB to decode";
        QTest::newRow("zero-byte png") << "empty.png"
                                       << "empty"
                                       << "";
        QTest::newRow("text named .png") << "text.png"
                                         << "text"
                                         << "";
        QTest::newRow("missing png") << "missing.png"
                                     << "missing"
                                     << "does not exist";
    }
    void badFilesRaisePictureError() {
        QFETCH(QString, name);
        QFETCH(QString, kind);
        QFETCH(QString, expected);
        const QString path = file(name);
        if (kind == "corrupt")
            fixtures::writeCorruptJpeg(path);
        else if (kind == "truncated")
            fixtures::writeTruncatedJpeg(path);
        else if (kind == "empty")
            fixtures::writeEmptyFile(path);
        else if (kind == "folder")
            QVERIFY(QDir(m_dir.path()).mkpath(name));
        else if (kind == "png")
            QVERIFY(fixtures::quadrantPicture(QSize(8, 8)).save(path, "PNG"));
        else if (kind == "huge")
            fixtures::writeJpegClaimingSize(path, QSize(20000, 20000));
        else if (kind == "progressive")
            fixtures::writeProgressiveJpegClaimingSize(path, QSize(10000, 10000));
        else if (kind == "text") {
            // The file is closed at the end of this block, so the text is on disk before the loads
            // below read it.
            QFile text(path);
            QVERIFY(text.open(QIODevice::WriteOnly));
            text.write("this is not a picture\n");
        }
        // The whole and the scaled load must both refuse the file; the returned image is dropped,
        // since the exception is what counts. An exception of another type is not caught here and
        // escapes the test.
        for (const bool scaled : {false, true}) {
            try {
                scaled ? picture::loadScaled(path, QSize(105, 105)) : picture::load(path);
                QFAIL("no PictureError");
            } catch (const PictureError& error) {
                // The message must name the file as well as the reason, and a failure prints it in
                // full.
                QVERIFY2(error.message().contains(path), qPrintable(error.message()));
                QVERIFY2(error.message().contains(expected), qPrintable(error.message()));
            }
        }
    }

    // A decode that runs past its time is abandoned, whole or scaled.
    void decodeStopsWhenItsTimeIsSpent() {
        // The picture has 9 million pixels to make a 1 ms limit too short. The scaled box is large
        // for the same reason: a half-size decode, 1500 across, would not cover 2000.
        const QString path = fixtures::writeJpeg(file("large.jpg"), QSize(3000, 3000));
        for (const bool scaled : {false, true}) {
            try {
                scaled ? picture::loadScaled(path, QSize(2000, 2000), 1) : picture::load(path, 1);
                QFAIL("the decode finished within 1 ms");
            } catch (const PictureError& error) {
                QVERIFY2(error.message().contains("decoding took longer than 1 ms"), qPrintable(error.message()));
            }
        }
        // Shows that the errors above came from the limit and not from a bad file.
        QCOMPARE(picture::load(path, 60000).size(), QSize(3000, 3000)); // the same file, given time
    }

    // The scaled path decodes at the largest DCT reduction that still covers the fitted size.
    void thumbnailUsesDctScaling_data() {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QSize>("bounds");
        QTest::addColumn<QSize>("decoded");
        // The fitted size is about 105 x 79, which 500 x 375 covers.
        QTest::newRow("4000 x 3000 cover, 105 box: 1/8")
            << QSize(4000, 3000) << QSize(105, 105) << QSize(500, 375);
        // The fitted size is 600 x 450. At 1/8 the decode would be 500 x 375, too small, so 1/4 is
        // expected.
        QTest::newRow("4000 x 3000 cover, 600 box: 1/4")
            << QSize(4000, 3000) << QSize(600, 600) << QSize(1000, 750);
        // A decode exactly as large as the fitted size counts as covering it.
        QTest::newRow("exact 1/8 fit") << QSize(800, 600) << QSize(100, 100) << QSize(100, 75);
        // The fitted size, 105 x 84, is larger than the picture, so no reduction can cover it and
        // the thumbnail is enlarged.
        QTest::newRow("small picture: full decode") << QSize(100, 80) << QSize(105, 105) << QSize(100, 80);
    }
    void thumbnailUsesDctScaling() {
        // This variable has the namespace's name, yet `picture::` below still compiles: a name
        // before `::` is looked up among namespaces and types, not variables.
        QFETCH(QSize, picture);
        QFETCH(QSize, bounds);
        QFETCH(QSize, decoded);
        const QString path = fixtures::writeJpeg(file("scaled.jpg"), picture);
        // Checks the size before the final fitting, which loadScaled does not show.
        QCOMPARE(picture::jpeg::decode(path, bounds).size(), decoded);

        const QImage thumbnail = picture::loadScaled(path, bounds);
        QVERIFY(thumbnail.width() <= bounds.width() && thumbnail.height() <= bounds.height());
        // Together with the check above, this asks for the largest size that fits: at least one
        // side touches the box.
        QVERIFY(thumbnail.width() == bounds.width() || thumbnail.height() == bounds.height());
        // Leaves room for rounding to whole pixels: 105 / 79 is 1.329 against 1.333 for 4000 x
        // 3000.
        QVERIFY(qAbs(double(thumbnail.width()) / thumbnail.height() -
                     double(picture.width()) / picture.height()) < 0.02);
        verifyQuadrants(thumbnail);
    }

    // Pictures through Qt are read up to the program's own bound, past the 128 MB Qt's reader
    // takes by default (an 8000 x 8000 RGB picture needs 256 MB decoded); past the bound they are
    // refused before any pixel is read, with the bound named.
    void largePicturesUpToTheBound_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("claimOnly");
        QTest::addColumn<QString>("error");
        QTest::newRow("8000 x 8000") << QSize(8000, 8000) << false << "";
        // 100,010,000 pixels, just past the bound.
        QTest::newRow("claims 10001 x 10000") << QSize(10001, 10000) << true << "more than 100 million";
        QTest::newRow("claims 30000 x 30000") << QSize(30000, 30000) << true << "more than 100 million";
    }
    void largePicturesUpToTheBound() {
        QFETCH(QSize, size);
        QFETCH(bool, claimOnly);
        QFETCH(QString, error);
        const QString path = file("large.png");
        QFile out(path);
        // Every row reuses this name. Opening for writing empties the file, so a short claimed
        // picture is not followed by the data of an earlier one.
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(largePng(size, claimOnly));
        // `out` lives until the test ends, so it is closed here to get its buffered bytes to disk
        // before loading.
        out.close();
        if (error.isEmpty()) {
            const QImage image = picture::load(path);
            QCOMPARE(image.size(), size);
            // Row 7990 of 8000 shows that the data was read nearly to its end.
            QVERIFY(near(image.pixel(10, size.height() - 10), QColor(220, 0, 20)));
            QVERIFY(near(image.pixel(size.width() - 10, 10), QColor(20, 0, 220)));
            QCOMPARE(picture::loadScaled(path, QSize(100, 100)).size(), QSize(100, 100));
            return;
        }
        for (const bool scaled : {false, true}) {
            try {
                scaled ? picture::loadScaled(path, QSize(105, 105)) : picture::load(path);
                QFAIL("no PictureError");
            } catch (const PictureError& e) {
                QVERIFY2(e.message().contains(error), qPrintable(e.message()));
            }
        }
    }

    void thumbnailOfAQtFormat() {
        const QString path = file("wide.png");
        QVERIFY(fixtures::quadrantPicture(QSize(400, 200)).save(path, "PNG"));
        const QImage thumbnail = picture::loadScaled(path, QSize(105, 105));
        QCOMPARE(thumbnail.width(), 105);
        // The width sets the scale: 200 * 105 / 400 is 52.5, so rounding either way passes.
        QVERIFY(qAbs(thumbnail.height() - 52) <= 1);
        verifyQuadrants(thumbnail);
    }
};

// No GUI application is needed, since QImage works without one. The .moc include below is required
// because the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TestPicture)
#include "tst_picture.moc"
