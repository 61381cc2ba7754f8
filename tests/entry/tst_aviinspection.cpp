// The AVI inspection core: tables, rounding, regional forms, films in parts, failures and large files.
#include "entry/AviInspection.h"
#include "support/AviWriter.h"
#include "support/RequiredTool.h"

#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

// Checks the AVI reader against small AVI headers that AviWriter builds with chosen field values.
// Tests hand the bytes to inspectAviBytes through inspect(), or write a file and call inspectAvi
// where opening, device errors or lengths past the header matter. The totals of one result go into
// the next call to add a further part, and empty totals begin a new film. Refused files arrive as
// a thrown AviError, whereas inspectAvi returns an empty optional when the file cannot be opened.
// Frame rate text follows the default QLocale, which init() therefore resets.
Q_DECLARE_METATYPE(AviLanguage)
Q_DECLARE_METATYPE(AviError::Kind)

namespace {

// `path` only supplies the title here: the bytes come from the writer, so the file need not exist.
// Default totals make the call a first part.
AviResult inspect(const AviWriter& w, const AviTotals& totals = {}, AviLanguage lang = AviLanguage::English,
                  const QString& path = QStringLiteral("/films/Film.avi")) {
    return inspectAviBytes(totals, w.bytes(), path, lang);
}

// 16000 bytes per second are 125 kbit/s, shown as "128"; callers change the rate to steer the
// bitrate text or the mean over parts.
AviWriter film(quint32 byteRate = 16000) {
    AviWriter w;
    w.byteRate = byteRate;
    return w;
}

} // namespace

class tst_AviInspection : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before each data row, so the Italian or C locale set by frameRateText
    // does not reach later rows, whose texts expect US forms such as "25.00".
    void init() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void cleanupTestCase() { QLocale::setDefault(QLocale::system()); }

    void fieldsOfOneFile();
    void boxesConvertCase();
    void videoCodecTable_data();
    void videoCodecTable();
    void audioCodecTable_data();
    void audioCodecTable();
    void bitrateTable_data();
    void bitrateTable();
    void frameRateText_data();
    void frameRateText();
    void zeroFrameTime();
    void durationRounding_data();
    void durationRounding();
    void durationText_data();
    void durationText();
    void sizeText_data();
    void sizeText();
    void proposedTitle_data();
    void proposedTitle();

    void filmInParts();
    void sameFileTwiceIsTwoParts();
    void furtherPartDifferingInRateOrSampleRateIsAccepted();
    void incompatiblePart_data();
    void incompatiblePart();
    void notAnAviEvenAsFurtherPart_data();
    void notAnAviEvenAsFurtherPart();

    void muxerChunksInFirstStreamList();
    void fileTooShort_data();
    void fileTooShort();
    void fileThatCannotBeOpened();
    void namedPipeDoesNotHang();
    void deviceErrorCarriesSystemText();

    void valuesPast31BitsDoNotWrap();
    void largeFile_data();
    void largeFile();
    void largeSparseFileOnDisk();
    void realMuxerFile();
};

void tst_AviInspection::fieldsOfOneFile() {
    AviWriter w;
    w.handler = "XVID";
    w.width = 640;
    w.height = 272;
    w.microSecPerFrame = 41708;
    w.frames = 143'862; // 5999.99 s
    w.audioTag = 0x55;
    w.sampleRate = 48000;
    w.byteRate = 16000;
    // 700 times 1,048,576, so a megabyte is 2^20 bytes here.
    w.riffSize = 734'003'200;
    const AviResult r = inspect(w, {}, AviLanguage::Italian, QStringLiteral("/media/cd/Some Film.avi"));
    const AviTexts& t = r.texts;
    QCOMPARE(t.sizeMb, QStringLiteral("700"));
    // 143,862 frames of 41,708 microseconds make about 6,000.2 s, rounded to 6,000 s, which is one
    // hour and 40 minutes.
    QCOMPARE(t.duration, QStringLiteral("01:40:00"));
    QCOMPARE(t.parts, QStringLiteral("1"));
    QCOMPARE(t.videoCodec, QStringLiteral("XVID"));
    QCOMPARE(t.width, QStringLiteral("640"));
    QCOMPARE(t.height, QStringLiteral("272"));
    QCOMPARE(t.fps, QStringLiteral("23.98"));
    QCOMPARE(t.audioTag, QStringLiteral("85"));
    QCOMPARE(t.audioCodec, QStringLiteral("MP3"));
    QCOMPARE(t.audioBitrate, QStringLiteral("128"));
    QCOMPARE(t.sampleRate, QStringLiteral("48000 Hz"));
    QCOMPARE(t.openButton, QStringLiteral("Apri 2° Tempo"));
    QCOMPARE(t.title, QStringLiteral("Some Film"));
    // Cleared in the returned totals, so passing them on adds a further part instead of starting a
    // film.
    QVERIFY(!r.totals.firstPart);
    QCOMPARE(r.totals.parts, 1);
    QCOMPARE(r.totals.durationSeconds, quint64(6000));
    QCOMPARE(inspect(w).texts.openButton, QStringLiteral("Open next part"));
}

void tst_AviInspection::boxesConvertCase() {
    AviWriter w;
    w.handler = "cvid";
    w.audioTag = 0x99;
    w.byteRate = 40000;
    for (const AviLanguage lang : {AviLanguage::English, AviLanguage::Italian}) {
        // `texts` holds the plain forms; shown() gives them as the boxes display them, in capitals
        // except for the audio codec and the tag.
        const AviTexts shown = inspect(w, {}, lang, QStringLiteral("/f/Città aperta.avi")).texts.shown();
        QCOMPARE(shown.videoCodec, QStringLiteral("CINEPAK"));
        // 40000 / 128 is 312.5, rounded to the even 312; it matches no rate of the table and so
        // keeps its unit, which is capitalised too.
        QCOMPARE(shown.audioBitrate, QStringLiteral("312 KBIT/S"));
        QCOMPARE(shown.sampleRate, QStringLiteral("48000 HZ"));
        QCOMPARE(shown.title, QStringLiteral("CITTÀ APERTA"));
        // The audio codec box and the hidden tag box convert nothing.
        QCOMPARE(shown.audioCodec,
                 lang == AviLanguage::English ? QStringLiteral("Unknown") : QStringLiteral("Sconosciuto"));
        QCOMPARE(shown.audioTag, QStringLiteral("153"));
    }
}

void tst_AviInspection::videoCodecTable_data() {
    QTest::addColumn<QByteArray>("handler");
    QTest::addColumn<QString>("text");
    // Several spellings appear because letter case in the handler does not matter, while near
    // misses such as hvc2 and X265 stay unknown. DX50 gives "DIVX 5" with a space, DIVX gives
    // "DIVX5" without.
    const struct {
        const char* code;
        const char* text;
    } rows[] = {
        {"DIVX", "DIVX5"},   {"DivX", "DIVX5"},   {"divx", "DIVX5"},     {"DIV4", "DIVX3"},
        {"DIV3", "DIVX3"},   {"div2", "MPEG4"},   {"MP43", "MPEG4"},     {"mp42", "MPEG4"},
        {"MPG4", "MPEG4"},   {"DX50", "DIVX 5"},  {"XVID", "XVID"},      {"xvid", "XVID"},
        {"cvid", "Cinepak"}, {"IYUV", "Intel"},   {"HFYU", "Huffyuv"},   {"I420", "Intel"},
        {"I263", "Intel"},   {"IV32", "Indeo"},   {"M261", "Microsoft"}, {"M263", "Microsoft"},
        {"divx5", "DIVX5"},  {"H264", "H264"},    {"x264", "H264"},      {"AVC1", "H264"},
        {"avc1", "H264"},    {"HEVC", "HEVC"},    {"H265", "HEVC"},      {"hev1", "HEVC"},
        {"MP4V", "MPEG4"},   {"FMP4", "MPEG4"},   {"fmp4", "MPEG4"},     {"MJPG", "MJPEG"},
        {"mjpg", "MJPEG"},   {"hvc2", "Unknown"}, {"X265", "Unknown"},   {"vp90", "Unknown"},
    };
    // The handler field is four bytes, so "divx5" is cut to "divx"; the row name keeps the full
    // text and stays distinct from the "divx" row.
    for (const auto& row : rows)
        QTest::newRow(row.code) << QByteArray(row.code).left(4) << QString::fromLatin1(row.text);
    // Built by count, because a string literal passed as const char* would end at its first zero
    // byte.
    QTest::newRow("four zero bytes") << QByteArray(4, '\0') << QStringLiteral("Unknown");
    // Only A to Z are lowered: a Latin-1 capital is not a letter of the handler alphabet.
    QTest::newRow("non-ASCII capital") << QByteArray("\xC4IVX") << QStringLiteral("Unknown");
}

void tst_AviInspection::videoCodecTable() {
    QFETCH(QByteArray, handler);
    QFETCH(QString, text);
    AviWriter w;
    w.handler = handler;
    // Video names are the same in both languages, "Unknown" included, unlike the audio table,
    // where it becomes "Sconosciuto".
    for (const AviLanguage lang : {AviLanguage::English, AviLanguage::Italian})
        QCOMPARE(inspect(w, {}, lang).texts.videoCodec, text);
}

void tst_AviInspection::audioCodecTable_data() {
    QTest::addColumn<int>("tag");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("italian");
    QTest::newRow("PCM") << 1 << "PCM"
                         << "PCM";
    QTest::newRow("MP3") << 0x55 << "MP3"
                         << "MP3";
    QTest::newRow("DIVX AUDIO") << 0x161 << "DIVX AUDIO"
                                << "DIVX AUDIO";
    QTest::newRow("AC3") << 0x2000 << "AC3"
                         << "AC3";
    QTest::newRow("zero") << 0 << "Unknown"
                          << "Sconosciuto";
    QTest::newRow("MP2") << 0x50 << "MP2"
                         << "MP2";
    QTest::newRow("AAC raw") << 0xFF << "AAC"
                             << "AAC";
    QTest::newRow("AAC ADTS") << 0x1610 << "AAC"
                              << "AAC";
    QTest::newRow("DTS") << 0x2001 << "DTS"
                         << "DTS";
    // Close relatives must not match by nearness: 0x51 sits beside the known 0x50, and 0x1602 is
    // near 0x1610, yet both are unknown.
    QTest::newRow("MP1") << 0x51 << "Unknown"
                         << "Sconosciuto";
    QTest::newRow("AAC LATM") << 0x1602 << "Unknown"
                              << "Sconosciuto";
    QTest::newRow("extensible") << 0xFFFE << "Unknown"
                                << "Sconosciuto";
}

void tst_AviInspection::audioCodecTable() {
    QFETCH(int, tag);
    QFETCH(QString, english);
    QFETCH(QString, italian);
    AviWriter w;
    w.audioTag = quint16(tag);
    const AviResult en = inspect(w, {}, AviLanguage::English);
    const AviResult it = inspect(w, {}, AviLanguage::Italian);
    QCOMPARE(en.texts.audioCodec, english);
    QCOMPARE(it.texts.audioCodec, italian);
    // The number is kept for an unknown codec as well: 0xFFFE gives "65534".
    QCOMPARE(en.texts.audioTag, QString::number(tag));
    QCOMPARE(it.texts.audioTag, QString::number(tag));
}

void tst_AviInspection::bitrateTable_data() {
    QTest::addColumn<quint32>("byteRate");
    QTest::addColumn<QString>("text");
    // A byte rate divided by 128 gives kbit/s, rounded with halves to even, and the whole number
    // is then looked up. Here 8000 / 128 = 62.5 becomes 62, which lies in the range shown as "64";
    // a matched rate has no unit, any other is followed by "Kbit/s".
    QTest::newRow("8000 B/s, 62.5 to even") << 8000u << "64";
    QTest::newRow("16000 B/s, 125") << 16000u << "128";
    QTest::newRow("40000 B/s, 312.5 to even") << 40000u << "312 Kbit/s";
    QTest::newRow("8064 B/s, 63") << 8064u << "64";
    QTest::newRow("8128 B/s, 63.5 to even") << 8128u << "64";
    QTest::newRow("8191 B/s, 63.99") << 8191u << "64";
    // The edges of the ranges, which reach below the nominal rate and not above it: 60 and 64 show
    // "64", but 59 and 65 keep their own numbers. The reach is 4 for 64, 6 for 96, 112 and 128,
    // and at least 8 from 160 up.
    const struct {
        quint32 kbit;
        const char* text;
    } edges[] = {{59, "59 Kbit/s"},   {60, "64"},          {64, "64"},          {65, "65 Kbit/s"},
                 {89, "89 Kbit/s"},   {90, "96"},          {96, "96"},          {105, "105 Kbit/s"},
                 {106, "112"},        {112, "112"},        {121, "121 Kbit/s"}, {122, "128"},
                 {152, "160"},        {160, "160"},        {184, "192"},        {192, "192"},
                 {200, "200 Kbit/s"}, {216, "224"},        {224, "224"},        {248, "256"},
                 {256, "256"},        {257, "257 Kbit/s"}, {0, "0 Kbit/s"}};
    // Multiplying by 128 undoes the division exactly, so these rows test the ranges without any
    // rounding: 59 becomes 7552 bytes per second.
    for (const auto& e : edges)
        QTest::addRow("%u kbit/s", e.kbit) << e.kbit * 128 << QString::fromLatin1(e.text);
    // 4,294,967,295 / 128 is just under 33,554,432 and rounds up to it. Multiplying by 8 in 32
    // bits first would overflow.
    QTest::newRow("largest byte rate") << 0xFFFFFFFFu << "33554432 Kbit/s";
}

void tst_AviInspection::bitrateTable() {
    QFETCH(quint32, byteRate);
    QFETCH(QString, text);
    QCOMPARE(inspect(film(byteRate)).texts.audioBitrate, text);
}

void tst_AviInspection::frameRateText_data() {
    QTest::addColumn<QLocale>("locale");
    // The rate is 1,000,000 divided by this value, rounded to four significant digits with halves
    // away from zero, then written with two decimals: 1024 gives 976.5625, then 976.6, then
    // "976.60".
    QTest::addColumn<quint32>("microSecPerFrame");
    QTest::addColumn<QString>("text");
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    const QLocale it(QLocale::Italian, QLocale::Italy);
    QTest::newRow("25") << us << 40000u << "25.00";
    QTest::newRow("23.976") << us << 41708u << "23.98";
    QTest::newRow("29.97") << us << 33367u << "29.97";
    QTest::newRow("12.5") << us << 80000u << "12.50";
    QTest::newRow("976.5625 to 4 digits") << us << 1024u << "976.60";
    // 1562.5 goes up to 1563; rounding halves to even would give 1,562.00. The comma comes from
    // the US locale.
    QTest::newRow("1562.5 half away") << us << 640u << "1,563.00";
    QTest::newRow("15625 to 4 digits") << us << 64u << "15,630.00";
    QTest::newRow("one per microsecond") << us << 1u << "1,000,000.00";
    // 0.005 has few digits, so the two decimals of the text decide: the half goes up to 0.01,
    // while 0.0049 in the next row falls to 0.00.
    QTest::newRow("0.005 half away") << us << 200'000'000u << "0.01";
    QTest::newRow("0.0049") << us << 204'081'633u << "0.00";
    QTest::newRow("slowest") << us << 0xFFFFFFFFu << "0.00";
    QTest::newRow("italian 23,98") << it << 41708u << "23,98";
    QTest::newRow("italian 1.563,00") << it << 640u << "1.563,00";
    QLocale c = QLocale::c();
    QTest::newRow("C locale, no grouping") << c << 640u << "1563.00";
}

void tst_AviInspection::frameRateText() {
    QFETCH(QLocale, locale);
    QFETCH(quint32, microSecPerFrame);
    QFETCH(QString, text);
    QLocale::setDefault(locale);
    AviWriter w;
    w.microSecPerFrame = microSecPerFrame;
    QCOMPARE(inspect(w).texts.fps, text);
}

void tst_AviInspection::zeroFrameTime() {
    AviWriter w;
    // With no frame time there is nothing to divide by, so rate and duration must come out as
    // zero, not as infinity or an error.
    w.microSecPerFrame = 0;
    w.frames = 1000;
    const AviResult first = inspect(w);
    QCOMPARE(first.texts.fps, QStringLiteral("0.00"));
    QCOMPARE(first.texts.duration, QStringLiteral("00:00:00"));
    QCOMPARE(first.totals.frameRate, 0.0);
    // Further parts still add up; the first part's frame time (zero) stays.
    w.microSecPerFrame = 40000;
    const AviResult second = inspect(w, first.totals);
    QCOMPARE(second.totals.frameTotal, quint64(2000));
    QCOMPARE(second.texts.duration, QStringLiteral("00:00:00"));
}

void tst_AviInspection::durationRounding_data() {
    QTest::addColumn<quint32>("microSecPerFrame");
    QTest::addColumn<quint32>("frames");
    QTest::addColumn<QString>("duration");
    // Durations round halves to even, unlike sizes and frame rates: 0.5 s gives 0, 1.5 s gives 2
    // and 2.5 s gives 2.
    QTest::newRow("0.5 s to even 0") << 500'000u << 1u << "00:00:00";
    QTest::newRow("1.5 s to even 2") << 500'000u << 3u << "00:00:02";
    QTest::newRow("2.5 s to even 2") << 500'000u << 5u << "00:00:02";
    QTest::newRow("2.52 s") << 40'000u << 63u << "00:00:03";
    QTest::newRow("one hour at 29.97") << 33'367u << 107'892u << "01:00:00";
}

void tst_AviInspection::durationRounding() {
    QFETCH(quint32, microSecPerFrame);
    QFETCH(quint32, frames);
    QFETCH(QString, duration);
    AviWriter w;
    w.microSecPerFrame = microSecPerFrame;
    w.frames = frames;
    QCOMPARE(inspect(w).texts.duration, duration);
}

void tst_AviInspection::durationText_data() {
    QTest::addColumn<quint64>("seconds");
    QTest::addColumn<QString>("text");
    QTest::newRow("01:05:09") << quint64(3909) << "01:05:09";
    QTest::newRow("00:59:30") << quint64(3570) << "00:59:30";
    QTest::newRow("12:00:00") << quint64(43200) << "12:00:00";
    // Hours are neither wrapped at 24 nor held to two digits; the next row goes past what 16 bits
    // can count.
    QTest::newRow("100 hours") << quint64(360000) << "100:00:00";
    QTest::newRow("65536 hours") << quint64(65536) * 3600 + 61 << "65536:01:01";
}

void tst_AviInspection::durationText() {
    QFETCH(quint64, seconds);
    QFETCH(QString, text);
    QCOMPARE(avi::durationText(seconds), text);
}

void tst_AviInspection::sizeText_data() {
    QTest::addColumn<quint32>("riffSize");
    QTest::addColumn<QString>("text");
    QTest::newRow("700") << 734'003'200u << "700";
    // 524,288 bytes are exactly half of 2^20, and halves go away from zero, so the text is 1; half
    // to even would give 0.
    QTest::newRow("0.5 MB half away") << 524'288u << "1";
    // One byte short of the half. The size field is taken as it stands: adding the 8 bytes of the
    // RIFF chunk header would already tip this row to 1.
    QTest::newRow("just under half") << 524'287u << "0";
    QTest::newRow("2.5 MB half away") << 2'621'440u << "3";
    QTest::newRow("4 GiB less one") << 0xFFFFFFFFu << "4096";
}

void tst_AviInspection::sizeText() {
    QFETCH(quint32, riffSize);
    QFETCH(QString, text);
    AviWriter w;
    w.riffSize = riffSize;
    QCOMPARE(inspect(w).texts.sizeMb, text);
}

void tst_AviInspection::proposedTitle_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("title");
    QTest::newRow("unix folder") << "/home/u/Some Film.avi"
                                 << "Some Film";
    QTest::newRow("windows folder") << "C:\\Films\\Some Film CD2.avi"
                                    << "Some Film CD2";
    // A drive letter's colon ends the folder even without a backslash, whereas the colon inside
    // "Alien: Resurrection" below belongs to the name.
    QTest::newRow("drive only") << "D:film.avi"
                                << "film";
    QTest::newRow("last extension only") << "/x/Alien.1979.avi"
                                         << "Alien.1979";
    QTest::newRow("no extension") << "/x/Alien"
                                  << "Alien";
    QTest::newRow("dot in folder") << "/x.y/Alien"
                                   << "Alien";
    QTest::newRow("colon in a name") << "/x/Alien: Resurrection.avi"
                                     << "Alien: Resurrection";
    // The name consists of the extension alone, so nothing is left for the title.
    QTest::newRow("only an extension") << "/x/.avi"
                                       << "";
}

void tst_AviInspection::proposedTitle() {
    QFETCH(QString, path);
    QFETCH(QString, title);
    QCOMPARE(inspect(AviWriter(), {}, AviLanguage::English, path).texts.title, title);
}

void tst_AviInspection::filmInParts() {
    // The byte rates are chosen so that both pair sums are odd and the rounding of the mean shows.
    AviWriter a = film(16001);
    a.riffSize = 700u << 20;
    a.frames = 100;
    AviWriter b = film(16000);
    b.riffSize = 699u << 20;
    b.frames = 200;
    b.microSecPerFrame = 33367; // not used for a further part
    b.sampleRate = 44100;
    AviWriter c = film(16003);
    c.riffSize = 1u << 20;
    c.frames = 50;

    const AviResult one = inspect(a, {}, AviLanguage::English, QStringLiteral("/f/Film CD1.avi"));
    // Each call takes the totals of the one before, so the order of the parts matters: the first
    // sets frame time and sample rate for the whole film.
    const AviResult two = inspect(b, one.totals, AviLanguage::English, QStringLiteral("/f/Film CD2.avi"));
    const AviResult three = inspect(c, two.totals, AviLanguage::English, QStringLiteral("/f/Film CD3.avi"));

    QCOMPARE(one.texts.parts, QStringLiteral("1"));
    QCOMPARE(two.texts.parts, QStringLiteral("2"));
    QCOMPARE(three.texts.parts, QStringLiteral("3"));
    QCOMPARE(two.texts.sizeMb, QStringLiteral("1399"));
    QCOMPARE(three.texts.sizeMb, QStringLiteral("1400"));
    QCOMPARE(two.totals.frameTotal, quint64(300));
    QCOMPARE(two.texts.duration, QStringLiteral("00:00:12")); // 300 frames at the first part's 25 fps
    QCOMPARE(three.texts.duration, QStringLiteral("00:00:14"));
    QCOMPARE(two.texts.fps, QStringLiteral("25.00"));
    QCOMPARE(two.texts.sampleRate, QStringLiteral("48000 Hz"));
    // The title follows the part added last, unlike the frame rate and sample rate.
    QCOMPARE(two.texts.title, QStringLiteral("Film CD2"));
    // Pairwise means, halves to even: (16001 + 16000) / 2 = 16000; (16000 + 16003) / 2 = 16002.
    // The mean of all three would be 16001.
    QCOMPARE(one.totals.byteRate, 16001u);
    QCOMPARE(two.totals.byteRate, 16000u);
    QCOMPARE(three.totals.byteRate, 16002u);
}

void tst_AviInspection::sameFileTwiceIsTwoParts() {
    AviWriter w;
    w.riffSize = 300u << 20;
    w.frames = 45'000;
    const AviResult once = inspect(w);
    // Parts are not compared by path or content; the same bytes count again. 300 + 300 MB make
    // 600, and 2 times 45,000 frames at 25 fps make 3600 s.
    const AviResult twice = inspect(w, once.totals);
    QCOMPARE(twice.texts.parts, QStringLiteral("2"));
    QCOMPARE(twice.texts.sizeMb, QStringLiteral("600"));
    QCOMPARE(twice.texts.duration, QStringLiteral("01:00:00"));
    // A reset starts a new film.
    QCOMPARE(inspect(w, AviTotals{}).texts.parts, QStringLiteral("1"));
}

void tst_AviInspection::furtherPartDifferingInRateOrSampleRateIsAccepted() {
    AviWriter b;
    b.microSecPerFrame = 41708;
    b.sampleRate = 22050;
    // The second part's values are accepted but dropped: the totals below still hold 40000 and
    // 48000 from the default first part.
    const AviResult two = inspect(b, inspect(AviWriter()).totals);
    QCOMPARE(two.totals.parts, 2);
    QCOMPARE(two.totals.microSecPerFrame, 40000u);
    QCOMPARE(two.totals.sampleRate, 48000u);
}

void tst_AviInspection::incompatiblePart_data() {
    QTest::addColumn<AviWriter>("second");
    QTest::addColumn<AviLanguage>("language");
    QTest::addColumn<AviError::Kind>("kind");
    QTest::addColumn<QString>("message");
    using K = AviError::Kind;
    const auto en = AviLanguage::English;
    const auto it = AviLanguage::Italian;
    // Apart from codecAndAudio, each writer changes one field against the default first part, so a
    // row can fail only the check it names. Width and height lead to the same error kind.
    AviWriter codec;
    codec.handler = "xvid"; // the first part has XVID: same text, different bytes
    AviWriter height;
    height.height = 288;
    AviWriter width;
    width.width = 720;
    AviWriter audio;
    audio.audioTag = 0x2000;
    AviWriter channels;
    channels.channels = 6;
    AviWriter codecAndAudio = codec; // the first difference in the order of the checks wins
    codecAndAudio.audioTag = 1;
    QTest::newRow("codec en") << codec << en << K::DifferentCodecs << "Files have different codecs";
    QTest::newRow("codec it") << codec << it << K::DifferentCodecs << "Questo file ha un codec diverso!";
    QTest::newRow("height en") << height << en << K::DifferentResolutions
                               << "Files have different resolutions";
    QTest::newRow("width it") << width << it << K::DifferentResolutions
                              << "Questo file ha una risoluzione diversa!";
    QTest::newRow("audio en") << audio << en << K::DifferentAudioCodecs
                              << "Files have different audio codecs";
    QTest::newRow("audio it") << audio << it << K::DifferentAudioCodecs
                              << "Questo file ha un codec audio diverso!";
    QTest::newRow("channels en") << channels << en << K::DifferentAudioChannels
                                 << "Files have different audio channels";
    QTest::newRow("channels it") << channels << it << K::DifferentAudioChannels
                                 << "Questo file ha canali audio differenti!";
    QTest::newRow("codec before audio")
        << codecAndAudio << en << K::DifferentCodecs << "Files have different codecs";
}

void tst_AviInspection::incompatiblePart() {
    QFETCH(AviWriter, second);
    QFETCH(AviLanguage, language);
    QFETCH(AviError::Kind, kind);
    QFETCH(QString, message);
    const AviTotals first = inspect(AviWriter()).totals;
    try {
        inspect(second, first, language);
        // QFAIL returns from the test instead of throwing, so the catch below cannot take it for
        // the expected error.
        QFAIL("a differing part was accepted");
    } catch (const AviError& e) {
        QCOMPARE(e.kind(), kind);
        QCOMPARE(e.message(), message);
        // The file itself was read without trouble; isReadError() is true for failures such as a
        // short file or a device error.
        QVERIFY(!e.isReadError());
    }
    // The same file is a sound first part of a new film.
    QCOMPARE(inspect(second, AviTotals{}, language).totals.parts, 1);
}

void tst_AviInspection::notAnAviEvenAsFurtherPart_data() {
    QTest::addColumn<QByteArray>("form");
    QTest::addColumn<AviLanguage>("language");
    QTest::addColumn<QString>("message");
    QTest::newRow("WAVE en") << QByteArray("WAVE") << AviLanguage::English << "This file is no avi";
    // The form type is compared with its case: "avi " is not "AVI ".
    QTest::newRow("lower case it") << QByteArray("avi ") << AviLanguage::Italian << "Il file non è un Avi";
    // AVIX marks the later RIFF chunks of an OpenDML file, so it cannot begin one.
    QTest::newRow("AVIX en") << QByteArray("AVIX") << AviLanguage::English << "This file is no avi";
}

void tst_AviInspection::notAnAviEvenAsFurtherPart() {
    QFETCH(QByteArray, form);
    QFETCH(AviLanguage, language);
    QFETCH(QString, message);
    AviWriter w;
    w.formType = form;
    w.handler = "DIV3"; // would also differ in codec as a further part: the form is checked first
    // Run once as a first part and once as a further part; the answer must be the same.
    for (const AviTotals& totals : {AviTotals{}, inspect(AviWriter()).totals}) {
        try {
            inspect(w, totals, language);
            QFAIL("not an AVI was accepted");
        } catch (const AviError& e) {
            QCOMPARE(e.kind(), AviError::Kind::NotAvi);
            QCOMPARE(e.message(), message);
        }
    }
}

void tst_AviInspection::muxerChunksInFirstStreamList() {
    // Muxers pad the video stream list with JUNK (an index placeholder) and add vprp; the list size
    // covers them, so the audio fields are still found.
    AviWriter w;
    w.junkInVideoList = 4120;
    w.vprpInVideoList = true;
    w.audioTag = 0x2000;
    w.byteRate = 24000;
    w.sampleRate = 44100;
    const AviTexts t = inspect(w).texts;
    QCOMPARE(t.audioCodec, QStringLiteral("AC3"));
    QCOMPARE(t.audioBitrate, QStringLiteral("192"));
    QCOMPARE(t.sampleRate, QStringLiteral("44100 Hz"));
    QCOMPARE(t.videoCodec, QStringLiteral("XVID"));
}

void tst_AviInspection::fileTooShort_data() {
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray whole = AviWriter().bytes();
    QTest::newRow("empty") << QByteArray();
    // The length is given because the zero bytes would otherwise end the text. A form type ends at
    // byte 12, so 11 bytes lack its last letter.
    QTest::newRow("11 bytes, no form type") << QByteArray("RIFF\0\0\0\0AVI", 11);
    // Even with other letters the missing byte is reported, not NotAvi: the form is judged only
    // once it has been read whole.
    QTest::newRow("11 bytes of another kind") << QByteArray("RIFF\0\0\0\0WAV", 11);
    QTest::newRow("cut in avih") << whole.left(60);
    // Searching from 200 passes over the video stream's strf; 9 bytes further the cut leaves the
    // audio chunk's id, its size and a single byte of the format.
    QTest::newRow("cut before the audio format") << whole.left(whole.indexOf("strf", 200) + 9);
    AviWriter farList;
    QByteArray far = farList.bytes();
    // Little-endian 0xFFFFFFF0 in the size at offset 92. Added to 96, where the list's contents
    // start, it would wrap in 32 bits to 80, back inside the file, so the sum has to be formed in
    // a wider type.
    far.replace(92, 4, QByteArray("\xF0\xFF\xFF\xFF", 4)); // first stream list size near 4 GiB
    QTest::newRow("stream list size past the end") << far;
    QByteArray avih = farList.bytes();
    // Here 32 + 0xFFFFFFFF would wrap to 31 in the same way.
    avih.replace(28, 4, QByteArray("\xFF\xFF\xFF\xFF", 4)); // avih size 4 GiB - 1
    QTest::newRow("avih size past the end") << avih;
}

void tst_AviInspection::fileTooShort() {
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("short.avi"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    for (const AviLanguage lang : {AviLanguage::English, AviLanguage::Italian}) {
        try {
            // Given as a further part; the message is English for both languages.
            inspectAvi(inspect(AviWriter()).totals, path, lang);
            QFAIL("a short file was accepted");
        } catch (const AviError& e) {
            QCOMPARE(e.kind(), AviError::Kind::ReadBeyondEnd);
            QCOMPARE(e.message(), QStringLiteral("Read beyond end of file"));
            QVERIFY(e.isReadError());
        }
    }
}

void tst_AviInspection::fileThatCannotBeOpened() {
    QTemporaryDir dir;
    // Failing to open is an empty optional, not an exception, and the same holds for a folder and
    // an empty path.
    QVERIFY(!inspectAvi({}, dir.filePath(QStringLiteral("missing.avi")), AviLanguage::English));
    QVERIFY(!inspectAvi({}, dir.path(), AviLanguage::English)); // a folder
    QVERIFY(!inspectAvi({}, QString(), AviLanguage::English));
    // The same path works once the file is there.
    const QString path = dir.filePath(QStringLiteral("Film.avi"));
    QVERIFY(AviWriter().write(path));
    const std::optional<AviResult> r = inspectAvi({}, path, AviLanguage::English);
    QVERIFY(r);
    QCOMPARE(r->texts.title, QStringLiteral("Film"));
    QCOMPARE(r->texts, inspect(AviWriter(), {}, AviLanguage::English, path).texts);
}

void tst_AviInspection::namedPipeDoesNotHang() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pipe.avi"));
    // Opening a pipe for reading normally waits for a writer, and none ever comes here, so a plain
    // blocking open would hang the test.
    QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
    try {
        inspectAvi({}, path, AviLanguage::English);
        QFAIL("a pipe with no writer was accepted");
    } catch (const AviError& e) {
        QVERIFY(e.isReadError()); // a pipe cannot be read at an offset: the system's error
    }
}

void tst_AviInspection::deviceErrorCarriesSystemText() {
    // Reading this process's memory at address 0 fails with EIO: a device error, not a short read.
    if (!QFile::exists(QStringLiteral("/proc/self/mem")))
        QSKIP("no /proc here");
    try {
        inspectAvi({}, QStringLiteral("/proc/self/mem"), AviLanguage::Italian);
        QFAIL("an unreadable file was accepted");
    } catch (const AviError& e) {
        QCOMPARE(e.kind(), AviError::Kind::ReadFailed);
        // The text comes from the system and is not translated, although Italian was asked for.
        QCOMPARE(e.message(), QString::fromLocal8Bit(strerror(EIO)));
        QVERIFY(e.isReadError());
    }
}

void tst_AviInspection::valuesPast31BitsDoNotWrap() {
    AviWriter w;
    // Above 2^31, so a signed 32-bit size would turn negative.
    w.riffSize = 3u << 30; // 3 GiB in one RIFF chunk
    w.frames = 0xFFFFFFFF;
    w.width = 0x80000000;
    w.height = 0xFFFFFFFF;
    w.sampleRate = 0x80000001;
    const AviResult one = inspect(w);
    QCOMPARE(one.texts.sizeMb, QStringLiteral("3072"));
    QCOMPARE(one.texts.width, QStringLiteral("2147483648"));
    QCOMPARE(one.texts.height, QStringLiteral("4294967295"));
    QCOMPARE(one.texts.sampleRate, QStringLiteral("2147483649 Hz"));
    // 4294967295 frames at 25 fps: 171,798,691.8 s.
    QCOMPARE(one.texts.duration, QStringLiteral("47721:51:32"));
    const AviResult two = inspect(w, one.totals);
    QCOMPARE(two.texts.sizeMb, QStringLiteral("6144"));
    QCOMPARE(two.totals.frameTotal, quint64(0xFFFFFFFF) * 2);
    // 8,589,934,590 frames at 25 fps are 343,597,383.6 s; the frame total no longer fits in 32
    // bits.
    QCOMPARE(two.texts.duration, QStringLiteral("95443:43:04"));
}

void tst_AviInspection::largeFile_data() {
    QTest::addColumn<AviWriter>("writer");
    QTest::addColumn<quint64>("length");
    QTest::addColumn<QString>("sizeMb");
    QTest::addColumn<QString>("duration");
    // The size field leaves out the 8 bytes of chunk id and size, hence the subtraction.
    const quint32 firstRiff = (1u << 30) - 8; // the first RIFF chunk holds 1 GiB
    AviWriter odml;
    odml.riffSize = firstRiff;
    odml.frames = 25'000;          // in the first RIFF chunk: 1000 s
    odml.odmlTotalFrames = 75'000; // the whole film: 3000 s
    const quint64 threeGiB = quint64(3) << 30;
    // The file is longer than its first RIFF chunk and has an extended header, so size comes from
    // the file length and frames from the extended total: 75,000 at 25 fps are 3000 s.
    QTest::newRow("OpenDML 3 GiB") << odml << threeGiB << "3072"
                                   << "00:50:00";
    AviWriter mp3Counted = odml;
    // Taken at its word, 190,000 frames would last 7600 s; the video stream's own length of 75,000
    // prevails.
    mp3Counted.odmlTotalFrames = 75'000 + 115'000; // a muxer that counts MP3 packets in
    mp3Counted.videoStreamLength = 75'000;
    QTest::newRow("extended total counts audio packets") << mp3Counted << threeGiB << "3072"
                                                         << "00:50:00";
    AviWriter zeroTotal = odml;
    // A zero says nothing about the film, so size and duration both fall back to the first chunk:
    // 1024 MB and 25,000 frames.
    zeroTotal.odmlTotalFrames = 0;
    zeroTotal.videoStreamLength = 0;
    QTest::newRow("extended total not filled in") << zeroTotal << threeGiB << "1024"
                                                  << "00:16:40";
    AviWriter noOdml = odml;
    noOdml.odmlTotalFrames.reset();
    QTest::newRow("longer file without extended header") << noOdml << threeGiB << "1024"
                                                         << "00:16:40";
    // The file ends where the first chunk ends, so the extended total of 75,000 is left aside and
    // the chunk's own 25,000 frames count.
    QTest::newRow("extended header, one RIFF chunk") << odml << quint64(firstRiff) + 8 << "1024"
                                                     << "00:16:40";
}

void tst_AviInspection::largeFile() {
    QFETCH(AviWriter, writer);
    QFETCH(quint64, length);
    QFETCH(QString, sizeMb);
    QFETCH(QString, duration);
    // Only the header is held in memory: reads past it land in a sparse file on disk.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("large.avi"));
    writer.fileLength = length;
    QVERIFY(writer.write(path));
    const std::optional<AviResult> r = inspectAvi({}, path, AviLanguage::English);
    QVERIFY(r);
    QCOMPARE(r->texts.sizeMb, sizeMb);
    QCOMPARE(r->texts.duration, duration);
    QCOMPARE(r->texts.fps, QStringLiteral("25.00"));
    QCOMPARE(r->texts.audioCodec, QStringLiteral("MP3"));
}

void tst_AviInspection::largeSparseFileOnDisk() {
    // Two parts of a large film: both mended values add up.
    QTemporaryDir dir;
    AviWriter w;
    w.riffSize = (1u << 30) - 8;
    w.frames = 25'000;
    // 90,000 frames at 25 fps are 3600 s per part, where the first chunk's 25,000 would give only
    // 1000 s.
    w.odmlTotalFrames = 90'000;
    w.fileLength = quint64(3) << 30;
    const QString a = dir.filePath(QStringLiteral("Film CD1.avi"));
    const QString b = dir.filePath(QStringLiteral("Film CD2.avi"));
    QVERIFY(w.write(a));
    QVERIFY(w.write(b));
    const std::optional<AviResult> one = inspectAvi({}, a, AviLanguage::English);
    QVERIFY(one);
    const std::optional<AviResult> two = inspectAvi(one->totals, b, AviLanguage::English);
    QVERIFY(two);
    QCOMPARE(two->texts.sizeMb, QStringLiteral("6144"));
    QCOMPARE(two->texts.duration, QStringLiteral("02:00:00"));
}

void tst_AviInspection::realMuxerFile() {
    // A file a real muxer wrote (index placeholder JUNK, vprp, odml padding) read at the same offsets.
    KOVALT_REQUIRE_TOOL(ffmpeg, "ffmpeg", "ffmpeg");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Real Film.avi"));
    QProcess p;
    // The tag DX50 selects "DIVX 5", 24000/1001 is about 23.976 fps, and AC3 at 192k has to come
    // through the bitrate lookup as "192".
    p.start(ffmpeg, {"-loglevel",
                     "error",
                     "-y",
                     "-f",
                     "lavfi",
                     "-i",
                     "testsrc=size=720x576:rate=24000/1001",
                     "-f",
                     "lavfi",
                     "-i",
                     "sine=sample_rate=44100",
                     "-t",
                     "2",
                     "-c:v",
                     "mpeg4",
                     "-vtag",
                     "DX50",
                     "-aspect",
                     "16:9",
                     "-c:a",
                     "ac3",
                     "-b:a",
                     "192k",
                     "-ac",
                     "2",
                     path});
    QVERIFY(p.waitForFinished(60000));
    // An ffmpeg built without these encoders may end with an error, which says nothing about the
    // reader, so the test can be skipped then.
    if (p.exitCode() != 0)
        KOVALT_SKIP_OUTSIDE_CI(QStringLiteral("this ffmpeg cannot write the file: ") +
                               QString::fromLocal8Bit(p.readAllStandardError()));
    const std::optional<AviResult> r = inspectAvi({}, path, AviLanguage::English);
    QVERIFY(r);
    QCOMPARE(r->texts.videoCodec, QStringLiteral("DIVX 5"));
    QCOMPARE(r->texts.width, QStringLiteral("720"));
    QCOMPARE(r->texts.height, QStringLiteral("576"));
    QCOMPARE(r->texts.fps, QStringLiteral("23.98"));
    QCOMPARE(r->texts.duration, QStringLiteral("00:00:02"));
    QCOMPARE(r->texts.audioCodec, QStringLiteral("AC3"));
    QCOMPARE(r->texts.audioBitrate, QStringLiteral("192"));
    QCOMPARE(r->texts.sampleRate, QStringLiteral("44100 Hz"));
    QCOMPARE(r->totals.channels, quint16(2));
    QCOMPARE(r->texts.title, QStringLiteral("Real Film"));
}

// Needs no window or display, only a core application.
QTEST_GUILESS_MAIN(tst_AviInspection)
#include "tst_aviinspection.moc"
