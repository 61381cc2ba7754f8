// Films in Matroska, WebM, MP4 and QuickTime: the FFmpeg module loaded only at the first such film,
// the codec tables, the texts and sums of a film in parts, and real files written by ffmpeg in each
// container, whole, in two parts, damaged, or no film at all.
#include "entry/FilmInspection.h"
#include "entry/MediaInspection.h"
#include "entry/MediaModule.h"
#include "entry/ProbeClient.h"
#include "support/AviWriter.h"
#include "support/FilmWriter.h"
#include "support/HostileFilms.h"
#include "support/RequiredTool.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <cstring>

// A data column is stored as a QVariant, so a type of one's own has to be declared to the
// meta-type system before addColumn and QFETCH can use it. Error kinds and film writers are
// columns of the tables below.
Q_DECLARE_METATYPE(AviLanguage)
Q_DECLARE_METATYPE(AviError::Kind)
Q_DECLARE_METATYPE(FilmWriter)

// Writes the film `writer` describes at `path` with the ffmpeg of KOVALT_REQUIRE_TOOL; outside CI an
// ffmpeg built without one of its encoders skips the test instead of failing it.
#define KOVALT_WRITE_FILM_OR_SKIP(writer, path)                                                             \
    do {                                                                                                   \
        QString writeError;                                                                                \
        if (!(writer).write(ffmpeg, (path), &writeError))                                                  \
            KOVALT_SKIP_OUTSIDE_CI(QStringLiteral("this ffmpeg cannot write the film: ") + writeError);     \
    } while (false)

namespace {

// Searches the list of files mapped into this very process, which Linux keeps under /proc. What
// the helper process has loaded does not appear there, and that is the difference the first test
// relies on. A part of a library's file name is enough for a match.
bool mapped(const char* name) {
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(name);
}

// Facts as the module returns them for a film of 2 h in 640 x 272 H.264 at 23.976 fps with AAC sound.
KovaltMediaFacts facts() {
    // The braces set every field to zero, so the detail text and its code stay empty in facts that
    // describe a readable film.
    KovaltMediaFacts f{};
    f.status = KOVALT_MEDIA_OK;
    std::strcpy(f.container, "matroska,webm");
    // 700 x 1,048,576 bytes, which is why the size text expected below is a round 700.
    f.fileSize = 734'003'200;
    f.durationMicros = 7'200'000'000;
    std::strcpy(f.videoCodec, "h264");
    f.width = 640;
    f.height = 272;
    f.fpsNum = 24000;
    f.fpsDen = 1001;
    f.hasAudio = 1;
    std::strcpy(f.audioCodec, "aac");
    f.channels = 2;
    f.sampleRate = 48000;
    // In bits a second; the totals count bytes, so this becomes 128,000 / 8 = 16,000.
    f.audioBitRate = 128'000;
    f.bitRateSource = KOVALT_BITRATE_HEADER;
    return f;
}

AviError::Kind refusal(const MediaTotals& totals, const KovaltMediaFacts& f) {
    // Gives the kind of the error thrown for a further part. ReadFailed doubles as the answer for
    // an accepted part, so a row that expected ReadFailed could not tell the two apart.
    try {
        addMediaPart(totals, f, QStringLiteral("/f/b.mkv"), AviLanguage::English);
    } catch (const AviError& e) {
        return e.kind();
    }
    return AviError::Kind::ReadFailed; // stands for "no refusal"
}

// The inspection's error for `path`, or ReadFailed when it was accepted (or could not be opened).
AviError::Kind failureOf(const QString& path, QString* detail = nullptr) {
    // An empty result and a film that was read both fall through to the last line; a thrown error
    // is what sets another kind. The totals are empty, so the file is taken as a first part and
    // nothing can be refused for differing from an earlier one.
    try {
        inspectMedia({}, path, AviLanguage::English);
    } catch (const AviError& e) {
        // The detail is written when an error is caught and otherwise keeps the caller's value.
        if (detail)
            *detail = e.message() + QStringLiteral(" / ") + e.detail();
        return e.kind();
    }
    return AviError::Kind::ReadFailed;
}

// Where the first Matroska cluster starts: everything before it is the header.
qsizetype matroskaHeaderLength(const QByteArray& bytes) {
    // The length 4 is given because the bytes are binary data, not text. With no cluster in the
    // file the result is -1, so the caller has to check for a positive value before it halves it.
    return bytes.indexOf(QByteArray("\x1F\x43\xB6\x75", 4));
}

bool cutFile(const QString& path, qint64 length) {
    // ReadWrite keeps the content, where WriteOnly alone would empty the file on opening; resize
    // then drops what lies beyond length.
    QFile file(path);
    return file.open(QIODevice::ReadWrite) && file.resize(length);
}

} // namespace

// Qt Test runs the private slots in the order of their declaration, which makes that order part of
// the test: the check that no helper is running yet has to come before any slot that inspects a
// film. The slots up to the failure texts mostly work on facts filled in by hand and need no film.
// Those from realFiles on mostly write a file, inspect it through the helper and compare texts,
// totals or the error thrown.
class tst_MediaInspection : public QObject {
    Q_OBJECT

private slots:
    // Number texts such as "23.98" take their separators from the default locale. It is set again
    // before every test and row because factsBecomeTexts switches it to Italian and does not
    // switch it back.
    void init() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void cleanupTestCase() { QLocale::setDefault(QLocale::system()); }

    // First: nothing of FFmpeg is loaded before a film that is no AVI is inspected.
    void ffmpegReadInTheHelperStartedAtFirstFilm();
    // Qt Test calls a slot ending in _data first to fill the table, then runs the slot of the same
    // name once for each row.
    void mediaFileNames_data();
    void mediaFileNames();
    void videoCodecTable_data();
    void videoCodecTable();
    void audioCodecTable_data();
    void audioCodecTable();
    void factsBecomeTexts();
    void filmWithoutSoundOrKnownBitRate();
    void partsAddUp();
    void incompatiblePart_data();
    void incompatiblePart();
    void failuresInTheWindowsWords_data();
    void failuresInTheWindowsWords();

    void realFiles_data();
    void realFiles();
    void twoPartFilm();
    void aviAndOtherContainersNeverMix();
    void damagedFile_data();
    void damagedFile();
    void incompleteFile_data();
    void incompleteFile();
    void presentText_data();
    void presentText();
    void notAFilm_data();
    void notAFilm();
    void fileThatCannotBeOpened();
    void readBudgetEndsTheRead_data();
    void readBudgetEndsTheRead();
    void tooManyTracksAreNamed();
    void matroskaPartsNotReadForTheFields_data();
    void matroskaPartsNotReadForTheFields();

private:
    QString m_ffmpeg;
};

// Checks the state before and after the first inspection: no helper at the start, a running one
// afterwards, and FFmpeg absent from this process both times.
void tst_MediaInspection::ffmpegReadInTheHelperStartedAtFirstFilm() {
    QVERIFY(!mapped("libavformat"));
    // -1 stands for a helper that has not been started.
    QCOMPARE(sharedProbeClient().helperPid(), -1);
    QTemporaryDir dir;
    // Even a file that cannot be opened needs the helper to say so; FFmpeg never enters this process.
    QVERIFY(!inspectMedia({}, dir.filePath(QStringLiteral("missing.mkv")), AviLanguage::English));
    QVERIFY(sharedProbeClient().helperPid() > 0);
    QVERIFY(sharedProbeClient().filtered());
    QVERIFY(!mapped("libavformat"));
    // The module that wraps FFmpeg must stay out of this process as well, not just FFmpeg's own
    // libraries.
    QVERIFY(!mapped("kovalt_media_ffmpeg"));
}

// The extension is what follows the last dot of the file name, in upper or lower case. AVI files
// give false, since the function picks out the containers other than AVI.
void tst_MediaInspection::mediaFileNames_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("media");
    QTest::newRow("mkv") << "/f/Film.mkv" << true;
    QTest::newRow("MP4") << "/f/Film.MP4" << true;
    QTest::newRow("m4v") << "/f/Film.m4v" << true;
    QTest::newRow("Mov") << "/f/Film.Mov" << true;
    QTest::newRow("webm") << "/f/Film.webm" << true;
    QTest::newRow("two dots") << "/f/Film.part.mkv" << true;
    QTest::newRow("avi") << "/f/Film.avi" << false;
    QTest::newRow("AVI") << "/f/Film.AVI" << false;
    // The name is "mkv" itself, with no dot before it, so it has no extension.
    QTest::newRow("no extension") << "/f/mkv" << false;
    // The last dot of the path belongs to the folder: what follows it is "mkv/Film", not an
    // extension. The next row asks the same of a path with backslashes.
    QTest::newRow("dot in the folder") << "/f.mkv/Film" << false;
    QTest::newRow("dot in a Windows folder") << "C:\\f.mp4\\Film" << false;
    QTest::newRow("mkv.txt") << "/f/Film.mkv.txt" << false;
    QTest::newRow("mpg") << "/f/Film.mpg" << false;
}

void tst_MediaInspection::mediaFileNames() {
    QFETCH(QString, path);
    QFETCH(bool, media);
    // None of these paths is created by the test, so the answer has to come from the text alone.
    QCOMPARE(isMediaFile(path), media);
}

void tst_MediaInspection::videoCodecTable_data() {
    QTest::addColumn<QString>("codec");
    QTest::addColumn<QString>("text");
    // Each pair is FFmpeg's name for a codec and the text shown for it. A name without an entry,
    // like the empty name, gives "Unknown".
    const char* rows[][2] = {{"h264", "H264"},        {"hevc", "HEVC"},        {"av1", "AV1"},
                             {"vp9", "VP9"},          {"vp8", "VP8"},          {"mpeg4", "MPEG4"},
                             {"mpeg2video", "MPEG2"}, {"mpeg1video", "MPEG1"}, {"mjpeg", "MJPEG"},
                             {"msmpeg4v3", "DIVX3"},  {"rawvideo", "Unknown"}, {"", "Unknown"}};
    // row[0][0] is the first character, which is zero for the empty codec name; that row is titled
    // "empty" so that it can be found in the test's output.
    for (const auto& row : rows)
        QTest::newRow(row[0][0] ? row[0] : "empty") << QString(row[0]) << QString(row[1]);
}

void tst_MediaInspection::videoCodecTable() {
    QFETCH(QString, codec);
    QFETCH(QString, text);
    QCOMPARE(media::videoCodecText(codec), text);
}

void tst_MediaInspection::audioCodecTable_data() {
    QTest::addColumn<QString>("codec");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("italian");
    // These texts are the same in both languages, so the loop passes row[1] twice. The PCM rows
    // differ in sample size, byte order and number format, and yet share one text.
    const char* rows[][2] = {{"aac", "AAC"},       {"ac3", "AC3"},       {"eac3", "EAC3"},
                             {"dts", "DTS"},       {"opus", "OPUS"},     {"flac", "FLAC"},
                             {"mp3", "MP3"},       {"mp2", "MP2"},       {"vorbis", "VORBIS"},
                             {"pcm_s16le", "PCM"}, {"pcm_s24be", "PCM"}, {"pcm_f32le", "PCM"}};
    for (const auto& row : rows)
        QTest::newRow(row[0]) << QString(row[0]) << QString(row[1]) << QString(row[1]);
    // A codec without an entry is where the language matters: the word for "unknown" is
    // translated.
    QTest::newRow("unknown") << "cook"
                             << "Unknown"
                             << "Sconosciuto";
    // The PCM family is known by its name with a variant after the underscore, so the bare "pcm"
    // falls to the unknown text.
    QTest::newRow("pcm without variant") << "pcm"
                                         << "Unknown"
                                         << "Sconosciuto";
}

void tst_MediaInspection::audioCodecTable() {
    QFETCH(QString, codec);
    QFETCH(QString, english);
    QFETCH(QString, italian);
    QCOMPARE(media::audioCodecText(codec, AviLanguage::English), english);
    QCOMPARE(media::audioCodecText(codec, AviLanguage::Italian), italian);
}

void tst_MediaInspection::factsBecomeTexts() {
    // Empty totals make this the first part of a film: nothing is compared, and the texts come
    // from this one file.
    const MediaResult r =
        addMediaPart({}, facts(), QStringLiteral("/films/Some Film.mkv"), AviLanguage::Italian);
    const AviTexts& t = r.texts;
    // 734,003,200 / 1,048,576 = 700.
    QCOMPARE(t.sizeMb, QStringLiteral("700"));
    QCOMPARE(t.duration, QStringLiteral("02:00:00"));
    QCOMPARE(t.parts, QStringLiteral("1"));
    QCOMPARE(t.videoCodec, QStringLiteral("H264"));
    QCOMPARE(t.width, QStringLiteral("640"));
    QCOMPARE(t.height, QStringLiteral("272"));
    // 24000 / 1001 = 23.976, shown with two decimals.
    QCOMPARE(t.fps, QStringLiteral("23.98"));
    QCOMPARE(t.audioTag, QString());
    QCOMPARE(t.audioCodec, QStringLiteral("AAC"));
    // 16,000 x 8 / 1,024 is 125, but the table turns it into the usual 128 and shows it without a
    // unit. A rate the table does not cover appears as computed, with "Kbit/s" after it, as 438
    // does below.
    QCOMPARE(t.audioBitrate, QStringLiteral("128")); // 16,000 bytes a second, as an AVI's
    QCOMPARE(t.sampleRate, QStringLiteral("48000 Hz"));
    // The button already offers the second part, in the language passed to the call.
    QCOMPARE(t.openButton, QStringLiteral("Apri 2° Tempo"));
    // The folder and the extension are dropped.
    QCOMPARE(t.title, QStringLiteral("Some Film"));
    QCOMPARE(r.totals.byteRate, 16000u);
    // The totals now hold a part, so the next call with them compares its film with this one.
    QVERIFY(!r.totals.firstPart);

    // The forms of the AVI inspection: regional separators, the bit-rate table, halves to even.
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    KovaltMediaFacts f = facts();
    // The denominator stays 1001 from facts(), so the rate is 30000 / 1001 = 29.97.
    f.fpsNum = 30000;
    f.audioBitRate = 448'000;     // AC-3 at 448k: 56,000 bytes a second are 437.5 "kbit", 438 to even
    f.durationMicros = 2'500'000; // 2.5 s: to even
    const AviTexts it = addMediaPart({}, f, QStringLiteral("x.mp4"), AviLanguage::English).texts;
    QCOMPARE(it.fps, QStringLiteral("29,97"));
    QCOMPARE(it.audioBitrate, QStringLiteral("438 Kbit/s"));
    QCOMPARE(it.duration, QStringLiteral("00:00:02"));
}

// Three films with something missing: a sound track of unknown bit rate, no sound track, and
// neither frame rate nor duration. A missing value must give an empty box or a zero text, not an
// error.
void tst_MediaInspection::filmWithoutSoundOrKnownBitRate() {
    KovaltMediaFacts f = facts();
    // The rate and its source are changed together, so that the facts do not claim a bit rate from
    // the header that is zero.
    f.audioBitRate = 0;
    f.bitRateSource = KOVALT_BITRATE_UNKNOWN;
    AviTexts t = addMediaPart({}, f, QStringLiteral("a.mkv"), AviLanguage::English).texts;
    QCOMPARE(t.audioCodec, QStringLiteral("AAC"));
    QCOMPARE(t.audioBitrate, QString()); // not a made-up "0 Kbit/s"
    QCOMPARE(t.sampleRate, QStringLiteral("48000 Hz"));

    f = facts();
    f.hasAudio = 0;
    // A zero in the first place makes the C string empty. The channels and the sample rate keep
    // their values, so the empty boxes checked below show that hasAudio decides.
    f.audioCodec[0] = 0;
    t = addMediaPart({}, f, QStringLiteral("a.mkv"), AviLanguage::English).texts;
    // Empty audio boxes: the record gets no audio codec at all.
    QCOMPARE(t.audioCodec, QString());
    QCOMPARE(t.audioBitrate, QString());
    QCOMPARE(t.sampleRate, QString());

    f = facts();
    // With a denominator of zero the rate cannot be divided out, and the text has to be "0.00".
    // The negative duration counts as no time at all.
    f.fpsNum = 0;
    f.fpsDen = 0;
    f.durationMicros = -1;
    t = addMediaPart({}, f, QStringLiteral("a.mkv"), AviLanguage::English).texts;
    QCOMPARE(t.fps, QStringLiteral("0.00"));
    QCOMPARE(t.duration, QStringLiteral("00:00:00"));
}

// Sizes and durations are added up and the byte rate is averaged, while frame rate and sample rate
// stay those of the first part and the title follows the latest one.
void tst_MediaInspection::partsAddUp() {
    const MediaResult one = addMediaPart({}, facts(), QStringLiteral("Film CD1.mkv"), AviLanguage::English);
    KovaltMediaFacts second = facts();
    // 350 x 1,048,576 bytes: with the first part's 700 MB the sum is 1050.
    second.fileSize = 367'001'600;
    second.durationMicros = 1'800'500'000;
    second.audioBitRate = 192'000; // 24,000 bytes a second: the mean with 16,000 is 20,000
    second.fpsNum = 25;            // a further part's rate and sample rate are not compared
    second.fpsDen = 1;
    second.sampleRate = 44100;
    const MediaResult two =
        addMediaPart(one.totals, second, QStringLiteral("Film CD2.mkv"), AviLanguage::English);
    QCOMPARE(two.totals.parts, 2);
    QCOMPARE(two.texts.parts, QStringLiteral("2"));
    QCOMPARE(two.texts.sizeMb, QStringLiteral("1050"));
    // 7,200 + 1,800.5 = 9,000.5 seconds, which becomes 9,000, or two hours and a half.
    QCOMPARE(two.texts.duration, QStringLiteral("02:30:00")); // 9000.5 s, halves to even
    // The plain mean of the two parts, whatever their lengths; weighted by duration it would be
    // about 17,600.
    QCOMPARE(two.totals.byteRate, 20000u);
    // 20,000 x 8 / 1,024 = 156.25, which the table shows as 160.
    QCOMPARE(two.texts.audioBitrate, QStringLiteral("160"));
    QCOMPARE(two.texts.fps, QStringLiteral("23.98"));
    QCOMPARE(two.texts.sampleRate, QStringLiteral("48000 Hz"));
    QCOMPARE(two.texts.title, QStringLiteral("Film CD2"));

    // A further part whose bit rate is unknown keeps the film's.
    KovaltMediaFacts unknown = facts();
    // Zero stands for unknown and must stay out of the mean, which would otherwise fall to 8,000.
    // The totals of the first part can be used again here because adding a part returns new totals
    // and leaves those passed in as they were.
    unknown.audioBitRate = 0;
    QCOMPARE(addMediaPart(one.totals, unknown, QStringLiteral("c.mkv"), AviLanguage::English).totals.byteRate,
             16000u);
}

// The field column says which one fact of the second part is changed. A part without sound has no
// error kind of its own: it counts as a different audio codec.
void tst_MediaInspection::incompatiblePart_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<AviError::Kind>("kind");
    QTest::newRow("video codec") << "video" << AviError::Kind::DifferentCodecs;
    QTest::newRow("width") << "width" << AviError::Kind::DifferentResolutions;
    QTest::newRow("height") << "height" << AviError::Kind::DifferentResolutions;
    QTest::newRow("audio codec") << "audio" << AviError::Kind::DifferentAudioCodecs;
    QTest::newRow("no sound") << "silent" << AviError::Kind::DifferentAudioCodecs;
    QTest::newRow("channels") << "channels" << AviError::Kind::DifferentAudioChannels;
}

void tst_MediaInspection::incompatiblePart() {
    QFETCH(QString, field);
    QFETCH(AviError::Kind, kind);
    const MediaResult one = addMediaPart({}, facts(), QStringLiteral("a.mkv"), AviLanguage::English);
    // The second part starts equal to the first and then gets a single change, so the refusal can
    // come from nothing else. For "silent" the codec name stays "aac" and hasAudio alone makes the
    // difference.
    KovaltMediaFacts f = facts();
    if (field == u"video")
        std::strcpy(f.videoCodec, "hevc");
    else if (field == u"width")
        f.width = 720;
    else if (field == u"height")
        f.height = 288;
    else if (field == u"audio")
        std::strcpy(f.audioCodec, "ac3");
    else if (field == u"silent")
        f.hasAudio = 0;
    else
        f.channels = 6;
    QCOMPARE(refusal(one.totals, f), kind);
    QCOMPARE(refusal(one.totals, facts()), AviError::Kind::ReadFailed); // the same film is accepted
}

// Each status of the module has its own error kind and its own sentence in both languages.
void tst_MediaInspection::failuresInTheWindowsWords_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<AviError::Kind>("kind");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("italian");
    QTest::newRow("no film") << int(KOVALT_MEDIA_NOT_FILM) << AviError::Kind::NotFilm
                             << "This file is no film"
                             << "Il file non è un film";
    QTest::newRow("damaged") << int(KOVALT_MEDIA_DAMAGED) << AviError::Kind::DamagedFilm
                             << "This film file is damaged"
                             << "Il file del film è danneggiato";
    QTest::newRow("too slow") << int(KOVALT_MEDIA_TOO_SLOW) << AviError::Kind::FilmTooSlow
                              << "This film file takes too long to read"
                              << "Il file del film richiede troppo tempo per la lettura";
}

void tst_MediaInspection::failuresInTheWindowsWords() {
    QFETCH(int, status);
    QFETCH(AviError::Kind, kind);
    QFETCH(QString, english);
    QFETCH(QString, italian);
    // A failed read has no film to describe, so the status and the detail are enough; the other
    // fields stay zero.
    KovaltMediaFacts f{};
    f.status = status;
    std::strcpy(f.detail, "moov atom not found");
    const AviError en = mediaFailure(f, AviLanguage::English);
    QCOMPARE(en.kind(), kind);
    QCOMPARE(en.message(), english);
    // The detail has no code here, so FFmpeg's own words are passed on as they are.
    QCOMPARE(en.detail(), QStringLiteral("moov atom not found"));
    QVERIFY(!en.isReadError()); // the window shows it as its own refusal and carries on
    QCOMPARE(mediaFailure(f, AviLanguage::Italian).message(), italian);
}

void tst_MediaInspection::realFiles_data() {
    QTest::addColumn<FilmWriter>("writer");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>(
        "expected"); // video codec, width, height, fps, audio codec, bit rate, sample rate
    // The writer's defaults give two seconds of H.264 in 320 x 240 at 25 frames a second with AAC
    // sound at 128k. The rows below set just what differs.
    FilmWriter w;
    QTest::newRow("Matroska, H.264 and AAC")
        << w << "Film.mkv" << QStringList{"H264", "320", "240", "25.00", "AAC", "128", "48000 Hz"};
    // A fresh writer for the next row: without it the codec, size and extra options of the row
    // before would carry over.
    w = FilmWriter();
    w.videoCodec = "libx265";
    w.size = "352x288";
    w.rate = "24000/1001";
    w.audioCodec = "eac3";
    // 192,000 / 8 = 24,000 bytes a second, or 187.5 in units of 1,024 bits, which the table shows
    // as 192.
    w.audioBitRate = "192k";
    w.extra = QStringList{"-x265-params", "log-level=error"};
    QTest::newRow("MP4, HEVC and E-AC-3")
        << w << "Film.MP4" << QStringList{"HEVC", "352", "288", "23.98", "EAC3", "192", "48000 Hz"};
    w = FilmWriter();
    w.videoCodec = "mpeg4";
    w.size = "256x144";
    w.rate = "30";
    w.audioCodec = "pcm_s16le";
    w.sampleRate = 44100;
    // 44,100 x 2 x 16 bits are 176,400 bytes a second: 1378 in the AVI's kbit of 1,024 bits.
    QTest::newRow("QuickTime, MPEG-4 and PCM")
        << w << "Film.mov" << QStringList{"MPEG4", "256", "144", "30.00", "PCM", "1378 Kbit/s", "44100 Hz"};
    w = FilmWriter();
    w.videoCodec = "libvpx-vp9";
    w.size = "320x180";
    w.rate = "30000/1001";
    w.audioCodec = "libopus";
    w.audioBitRate = "96k";
    // With -vbr off the Opus encoder keeps to a constant rate, so the text can be foretold: 12,000
    // bytes a second are 93.75, shown as 96.
    w.extra = QStringList{"-deadline", "realtime", "-cpu-used", "8", "-vbr", "off"};
    QTest::newRow("WebM, VP9 and Opus")
        << w << "Film.webm" << QStringList{"VP9", "320", "180", "29.97", "OPUS", "96", "48000 Hz"};
    w = FilmWriter();
    w.videoCodec = "mpeg2video";
    w.audioCodec = "ac3";
    // 48,000 x 8 / 1,024 = 375. The table has no entry for it, so the expected text is the figure
    // with its unit.
    w.audioBitRate = "384k";
    // Matroska gives no bit rate: the AC-3 packets give exactly 48,000 bytes a second.
    QTest::newRow("Matroska, MPEG-2 and AC-3")
        << w << "Film.mkv" << QStringList{"MPEG2", "320", "240", "25.00", "AC3", "375 Kbit/s", "48000 Hz"};
    w = FilmWriter();
    w.audioCodec = "libmp3lame";
    w.sampleRate = 44100;
    w.extra = QStringList{"-f", "mp4"}; // ffmpeg's own .m4v muxer takes no MP3
    QTest::newRow("M4V, H.264 and MP3")
        << w << "Film.m4v" << QStringList{"H264", "320", "240", "25.00", "MP3", "128", "44100 Hz"};
    w = FilmWriter();
    // An empty codec makes the writer leave the sound out, and the three audio texts are expected
    // empty.
    w.audioCodec.clear();
    QTest::newRow("Matroska without sound")
        << w << "Silent.mkv" << QStringList{"H264", "320", "240", "25.00", "", "", ""};
}

void tst_MediaInspection::realFiles() {
    QFETCH(FilmWriter, writer);
    QFETCH(QString, name);
    QFETCH(QStringList, expected);
    // This has to come first: the macro that writes the film uses the name ffmpeg from the
    // function around it.
    KOVALT_REQUIRE_TOOL(ffmpeg, "ffmpeg", "ffmpeg");
    // The folder and the film in it are deleted when dir goes out of scope, so dir has to live
    // until the last check.
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    KOVALT_WRITE_FILM_OR_SKIP(writer, path);
    const std::optional<MediaResult> r = inspectMedia({}, path, AviLanguage::English);
    // An empty result would mean that the file could not be opened; an error thrown by the
    // inspection is not caught here and fails the test.
    QVERIFY(r);
    const AviTexts& t = r->texts;
    // Compared as one list, in the order given in the data table, so that a failure names the
    // index of the first text that differs.
    QCOMPARE(
        (QStringList{t.videoCodec, t.width, t.height, t.fps, t.audioCodec, t.audioBitrate, t.sampleRate}),
        expected);
    QCOMPARE(t.duration, QStringLiteral("00:00:02"));
    QCOMPARE(t.parts, QStringLiteral("1"));
    QCOMPARE(t.title, QFileInfo(name).completeBaseName());
    QCOMPARE(r->totals.sizeTotal, quint64(QFileInfo(path).size()));
    // Index 4 is the audio codec's text: when it is empty the film has no sound, and the totals
    // must hold no channels.
    QCOMPARE(r->totals.channels, quint16(expected[4].isEmpty() ? 0 : writer.channels));
}

// Goes through inspectFilm, which takes AVI files as well and carries the totals of both families.
// The totals returned for one part are passed in with the next.
void tst_MediaInspection::twoPartFilm() {
    KOVALT_REQUIRE_TOOL(ffmpeg, "ffmpeg", "ffmpeg");
    QTemporaryDir dir;
    const QString one = dir.filePath(QStringLiteral("Film CD1.mp4"));
    const QString two = dir.filePath(QStringLiteral("Film CD2.MP4"));
    FilmWriter w;
    QVERIFY(w.write(ffmpeg, one));
    // The first part has the default two seconds, so the film lasts 2 + 3 = 5.
    w.seconds = 3;
    QVERIFY(w.write(ffmpeg, two));
    const std::optional<FilmResult> first = inspectFilm({}, one, AviLanguage::English);
    QVERIFY(first);
    const std::optional<FilmResult> second = inspectFilm(first->totals, two, AviLanguage::English);
    QVERIFY(second);
    QCOMPARE(second->texts.parts, QStringLiteral("2"));
    QCOMPARE(second->texts.duration, QStringLiteral("00:00:05"));
    QCOMPARE(second->texts.title, QStringLiteral("Film CD2"));
    QCOMPARE(second->totals.media.sizeTotal, quint64(QFileInfo(one).size() + QFileInfo(two).size()));
    // Both parts have the same rate, so the mean leaves the text at 128.
    QCOMPARE(second->texts.audioBitrate, QStringLiteral("128"));
    // The AVI totals are still untouched after two MP4 parts: these went into the media totals
    // alone.
    QVERIFY(second->totals.avi.firstPart);

    // A further part in another frame size is refused and changes nothing.
    const QString other = dir.filePath(QStringLiteral("Film CD3.mkv"));
    // The third part is a Matroska file after two MP4 files, yet the error expected is the one for
    // the frame size, not the one for files of different kinds.
    w.size = QStringLiteral("640x480");
    QVERIFY(w.write(ffmpeg, other));
    try {
        inspectFilm(second->totals, other, AviLanguage::Italian);
        QFAIL("a part of another frame size was accepted");
    } catch (const AviError& e) {
        QCOMPARE(e.kind(), AviError::Kind::DifferentResolutions);
        QCOMPARE(e.message(), QStringLiteral("Questo file ha una risoluzione diversa!"));
    }
}

void tst_MediaInspection::aviAndOtherContainersNeverMix() {
    KOVALT_REQUIRE_TOOL(ffmpeg, "ffmpeg", "ffmpeg");
    QTemporaryDir dir;
    const QString mkv = dir.filePath(QStringLiteral("Film.mkv"));
    QVERIFY(FilmWriter().write(ffmpeg, mkv));
    const QString avi = dir.filePath(QStringLiteral("Film.avi"));
    QVERIFY(AviWriter().write(avi));
    // Both orders are tried, because the first part decides which of the two totals is filled and
    // so which side has to notice the other kind.
    for (const auto& [first, second] : {std::pair{avi, mkv}, std::pair{mkv, avi}}) {
        const std::optional<FilmResult> one = inspectFilm({}, first, AviLanguage::English);
        QVERIFY(one);
        try {
            inspectFilm(one->totals, second, AviLanguage::English);
            QFAIL("an AVI and a Matroska file were taken for one film");
        } catch (const AviError& e) {
            QCOMPARE(e.kind(), AviError::Kind::DifferentKinds);
            QCOMPARE(e.message(), QStringLiteral("The parts are files of different kinds"));
        }
    }
}

// Each cut leaves a file whose description of its tracks is incomplete or gone, so no fields can
// be read from it. Files cut later, within the sound and picture data, belong to incompleteFile.
void tst_MediaInspection::damagedFile_data() {
    QTest::addColumn<FilmWriter>("writer");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("cut"); // where the file is cut
    FilmWriter w;
    QTest::newRow("Matroska cut in its header") << w << "Film.mkv"
                                                << "header";
    // With +faststart ffmpeg moves the moov box, the index of an MP4, in front of the media data,
    // where a cut can go through the middle of it.
    w.extra = QStringList{"-movflags", "+faststart"};
    QTest::newRow("MP4 cut in its header (moov first)") << w << "Film.mp4"
                                                        << "moov";
    // Without that option the moov box is written last, so cutting the file in half removes it
    // altogether.
    w.extra.clear();
    QTest::newRow("MP4 cut before its header (moov last)") << w << "Film.mp4"
                                                           << "half";
    w.videoCodec = "libvpx-vp9";
    w.audioCodec = "libopus";
    w.extra = QStringList{"-deadline", "realtime", "-cpu-used", "8"};
    QTest::newRow("WebM cut in its header") << w << "Film.webm"
                                            << "header";
}

void tst_MediaInspection::damagedFile() {
    QFETCH(FilmWriter, writer);
    QFETCH(QString, name);
    QFETCH(QString, cut);
    KOVALT_REQUIRE_TOOL(ffmpeg, "ffmpeg", "ffmpeg");
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    KOVALT_WRITE_FILM_OR_SKIP(writer, path);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    file.close();
    // The cut for "half"; the other two values replace it below.
    qint64 length = bytes.size() / 2;
    if (cut == u"header") {
        // Half of what comes before the first cluster, so the cut lies inside the header however
        // long the encoder made it.
        const qsizetype header = matroskaHeaderLength(bytes);
        QVERIFY(header > 0);
        length = header / 2;
    } else if (cut == u"moov") {
        // An MP4 box starts with its size in four bytes, followed by its type, so the box begins
        // four bytes before the word "moov".
        const qsizetype moov = bytes.indexOf("moov") - 4;
        // A word that is not found gives -1 - 4 = -5 and fails here. The second half of the
        // condition makes sure that the box really comes first, as the row wants it.
        QVERIFY(moov > 0 && moov < bytes.size() / 2);
        // The size is big-endian and counts the whole box. A box of 2,000 bytes at offset 32 would
        // be cut at 32 + 1,000 = 1,032.
        const quint32 size = qFromBigEndian<quint32>(bytes.constData() + moov);
        length = moov + size / 2;
    }
    QVERIFY(cutFile(path, length));
    QString detail;
    QCOMPARE(failureOf(path, &detail), AviError::Kind::DamagedFilm);
    // The detail is logged and not compared, since its wording can come from FFmpeg.
    qInfo("%s", qPrintable(detail));
}

void tst_MediaInspection::incompleteFile_data() {
    QTest::addColumn<FilmWriter>("writer");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("cut"); // "2000": the first 2,000 bytes; "half", "third": that share
    QTest::addColumn<bool>("italian");
    FilmWriter w;
    // Twelve seconds give the file enough picture and sound data for a cut at a half or a third to
    // fall well behind the header.
    w.seconds = 12;
    QTest::newRow("first 2,000 bytes of a 12-second Matroska film") << w << "Film.mkv" << "2000" << false;
    QTest::newRow("half a Matroska film") << w << "Film.mkv" << "half" << false;
    QTest::newRow("half a Matroska film, Italian") << w << "Film.mkv" << "half" << true;
    // The index has to come first here: with the index at the end, half a file would have none and
    // would count as damaged, as in damagedFile.
    w.extra = QStringList{"-movflags", "+faststart"};
    QTest::newRow("half an MP4 film, index first") << w << "Film.mp4" << "half" << false;
    QTest::newRow("half a QuickTime film, index first") << w << "Film.mov" << "half" << true;
    w.videoCodec = "libvpx-vp9";
    w.audioCodec = "libopus";
    w.extra = QStringList{"-deadline", "realtime", "-cpu-used", "8"};
    QTest::newRow("a third of a WebM film") << w << "Film.webm" << "third" << false;
}

// A film whose file ends before the data its headers describe (an interrupted download) is never
// taken as whole: it is called incomplete, with how much of it is there.
void tst_MediaInspection::incompleteFile() {
    QFETCH(FilmWriter, writer);
    QFETCH(QString, name);
    QFETCH(QString, cut);
    QFETCH(bool, italian);
    KOVALT_REQUIRE_TOOL(ffmpeg, "ffmpeg", "ffmpeg");
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    KOVALT_WRITE_FILM_OR_SKIP(writer, path);
    // Measured before the cut, as the shares are taken from the whole length.
    const qint64 whole = QFileInfo(path).size();
    const qint64 length = cut == u"2000" ? 2000 : cut == u"half" ? whole / 2 : whole / 3;
    QVERIFY(cutFile(path, length));
    const AviLanguage language = italian ? AviLanguage::Italian : AviLanguage::English;
    try {
        inspectMedia({}, path, language);
        QFAIL("a film cut short was taken as whole");
    } catch (const AviError& e) {
        QCOMPARE(e.kind(), AviError::Kind::IncompleteFilm);
        // Just the start and one word of the message are compared, because the amounts between
        // them depend on how large the encoder made the file.
        QVERIFY2(e.message().startsWith(italian ? QStringLiteral("Il file del film \u00e8 incompleto")
                                                : QStringLiteral("This film file is incomplete")),
                 qPrintable(e.message()));
        QVERIFY2(e.message().contains(italian ? QStringLiteral("presenti") : QStringLiteral("present")),
                 qPrintable(e.message()));
        // An English word in the Italian detail would mean that FFmpeg's text or the English
        // wording had been passed on untranslated.
        if (italian)
            QVERIFY2(!e.detail().contains(QStringLiteral("beyond")), qPrintable(e.detail()));
    }
}

void tst_MediaInspection::presentText_data() {
    QTest::addColumn<quint64>("present");
    QTest::addColumn<quint64>("expected");
    QTest::addColumn<bool>("italian");
    QTest::addColumn<QString>("text");
    // 2,000 / 1,024 = 1.95 and 254,000 / 1,024 = 248.05 are rounded to 2 and 248. The share is
    // 0.787 percent, cut down to 0.7; so small a share keeps one decimal.
    QTest::newRow("KB") << quint64(2000) << quint64(254000) << false << "2 KB of 248 KB present (0.7%)";
    // Separators are the system's regional ones (the C locale here), whatever the language.
    QTest::newRow("KB, Italian") << quint64(2000) << quint64(254000) << true << "presenti 2 KB su 248 KB (0.7%)";
    // 3 / 7 is 42.86 percent, cut down to 42 and not rounded to 43. Sizes in MB keep one decimal.
    QTest::newRow("MB") << quint64(3 << 20) << quint64(7 << 20) << false << "3.0 MB of 7.0 MB present (42%)";
    // One byte short is not a whole file: the share is cut down, never rounded up to 100.
    QTest::newRow("one byte short") << quint64(1000 * 1024 - 1) << quint64(1000 * 1024) << false
                                    << "1000 KB of 1000 KB present (99%)";
}

void tst_MediaInspection::presentText() {
    QFETCH(quint64, present);
    QFETCH(quint64, expected);
    QFETCH(bool, italian);
    QFETCH(QString, text);
    QCOMPARE(media::presentText(present, expected, italian ? AviLanguage::Italian : AviLanguage::English), text);
}

// The content decides, not the extension: each name ends in one that isMediaFile accepts. The WAVE
// row states its length of 44 because its bytes contain zeros, at which a C string would end.
void tst_MediaInspection::notAFilm_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes"); // empty: an MP4 with sound only, written by ffmpeg
    QTest::newRow("text named .mkv") << "notes.mkv" << QByteArray("These are no film.\n");
    QTest::newRow("empty file") << "empty.webm" << QByteArray();
    QTest::newRow("WAVE sound named .mp4")
        << "sound.mp4"
        << QByteArray(
               "RIFF\x24\0\0\0WAVEfmt \x10\0\0\0\1\0\1\0\x44\xAC\0\0\x88\x58\1\0\2\0\x10\0data\0\0\0\0", 44);
    // A complete AVI is refused as well, since this inspection reads the other containers and not
    // AVI.
    QTest::newRow("AVI named .mov") << "film.mov" << AviWriter().bytes();
    // A playlist would have FFmpeg fetch other files or addresses: its reader is never used.
    QTest::newRow("playlist named .mp4")
        << "playlist.mp4"
        << QByteArray("#EXTM3U\n#EXT-X-TARGETDURATION:10\n#EXTINF:10,\nhttp://example.invalid/a.ts\n"
                      "#EXT-X-ENDLIST\n");
    // The bytes "ffmpeg" are a marker and not content: notAFilm then has ffmpeg write an MP4
    // without pictures. Other values, the empty one included, are written to the file as they
    // stand.
    QTest::newRow("sound only") << "sound only.mp4" << QByteArray("ffmpeg");
}

void tst_MediaInspection::notAFilm() {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    if (bytes == "ffmpeg") {
        KOVALT_REQUIRE_TOOL(ffmpeg, "ffmpeg", "ffmpeg");
        FilmWriter w;
        // -vn leaves out the video, so a valid MP4 with a sound track remains.
        w.extra = QStringList{"-vn"};
        QVERIFY(w.write(ffmpeg, path));
    } else {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QCOMPARE(failureOf(path), AviError::Kind::NotFilm);
}

// A file that cannot be opened gives an empty result and throws nothing, which sets it apart from
// a file that was opened and refused. A folder with a film's name is treated like a missing file.
void tst_MediaInspection::fileThatCannotBeOpened() {
    QTemporaryDir dir;
    QVERIFY(!inspectMedia({}, dir.filePath(QStringLiteral("gone.mkv")), AviLanguage::English));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder.mp4")));
    QVERIFY(!inspectMedia({}, dir.filePath(QStringLiteral("folder.mp4")), AviLanguage::English));
}

void tst_MediaInspection::readBudgetEndsTheRead_data() {
    QTest::addColumn<qint64>("readBytes");
    QTest::addColumn<qint64>("timeLimitMicros");
    QTest::addColumn<QString>("english"); // the detail names the limit reached
    QTest::addColumn<QString>("italian");
    QTest::newRow("bytes") << qint64(3000) << qint64(5'000'000) << "reads more than 3000 bytes of headers"
                           << "legge più di 3000 byte di intestazioni";
    // The empty texts send this row down a path of its own in the test, where the program's limits
    // are put into words and no film is read.
    QTest::newRow("64 MB") << qint64(64 << 20) << qint64(5'000'000) << "" << "";
    // A limit of zero is used up at once, so the row does not depend on how fast the machine is.
    QTest::newRow("time") << qint64(64 << 20) << qint64(0) << "takes more than 0 seconds"
                          << "richiede più di 0 secondi";
}

void tst_MediaInspection::readBudgetEndsTheRead() {
    QFETCH(qint64, readBytes);
    QFETCH(qint64, timeLimitMicros);
    QFETCH(QString, english);
    QFETCH(QString, italian);
    KOVALT_REQUIRE_TOOL(ffmpeg, "ffmpeg", "ffmpeg");
    if (english.isEmpty()) {
        // The program's own budget, named as the user reads it.
        KovaltMediaFacts facts{};
        // The Italian detail is made from the code and the figure, not from the English text
        // below. A whole number of megabytes is named in MB, whereas the 3,000 of the first row is
        // named in bytes.
        facts.status = KOVALT_MEDIA_TOO_SLOW;
        facts.detailCode = KOVALT_DETAIL_READ_BYTES_SPENT;
        facts.detailFigure = mediaLimits().readBytes;
        std::strcpy(facts.detail, "reads more than 64 MB of headers");
        QCOMPARE(mediaFailure(facts, AviLanguage::Italian).detail(), QStringLiteral("legge più di 64 MB di intestazioni"));
        return;
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Film.mp4"));
    QVERIFY(FilmWriter().write(ffmpeg, path)); // its header at the end, past the budget
    // A copy of the program's limits in which two values are replaced; the rest stay as the
    // program uses them.
    KovaltMediaLimits limits = mediaLimits();
    limits.readBytes = readBytes;
    limits.timeLimitMicros = timeLimitMicros;
    KovaltMediaFacts facts{};
    // Kept in a variable because constData points into it, and both calls of the probe below use
    // that pointer.
    const QByteArray name = QFile::encodeName(path);
    // Calls the probe directly, since inspectMedia has no parameter for limits. The status comes
    // back as the return value, and the facts are filled for mediaFailure.
    QCOMPARE(mediaProbe(AviLanguage::English)(name.constData(), &limits, &facts), int(KOVALT_MEDIA_TOO_SLOW));
    QCOMPARE(mediaFailure(facts, AviLanguage::English).kind(), AviError::Kind::FilmTooSlow);
    QCOMPARE(mediaFailure(facts, AviLanguage::English).detail(), english);
    QCOMPARE(mediaFailure(facts, AviLanguage::Italian).detail(), italian);
    // With the program's budget the same file is read whole.
    limits = mediaLimits();
    // The same file succeeds here, so the refusal above came from the small limits and not from
    // the film.
    QCOMPARE(mediaProbe(AviLanguage::English)(name.constData(), &limits, &facts), int(KOVALT_MEDIA_OK));
}

// The count means megabytes for the attachments and a number of tags for the other rows.
void tst_MediaInspection::matroskaPartsNotReadForTheFields_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("count");
    QTest::newRow("150 MB of fonts attached") << "attachments" << 150;
    QTest::newRow("300,000 tags") << "tags" << 300'000;
    QTest::newRow("3,000 tags in 70 KB") << "tags" << 3'000;
}

// Fonts attached to a subtitled film can be hundreds of megabytes, and tags by the hundred thousand
// cost FFmpeg time that grows with the square of their number: neither is needed for the film's
// fields, so neither is read, and the film is read within its budget.
void tst_MediaInspection::matroskaPartsNotReadForTheFields() {
    QFETCH(QString, kind);
    QFETCH(int, count);
    KOVALT_REQUIRE_TOOL(ffmpeg, "ffmpeg", "ffmpeg");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Film.mkv"));
    if (kind == "attachments") {
        // The film is written plain first and then copied with the fonts added; -c copy takes its
        // streams over without encoding them again.
        const QString film = dir.filePath(QStringLiteral("plain.mkv"));
        QVERIFY(FilmWriter().write(ffmpeg, film));
        QStringList args{"-v", "error", "-y", "-i", film};
        for (int i = 0; i < 3; ++i) {
            const QString font = dir.filePath(QStringLiteral("font%1.ttf").arg(i));
            QFile file(font);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // Three files of 150 / 3 = 50 blocks of 1 MB, each file filled with a letter of its
            // own.
            const QByteArray megabyte(1 << 20, char('a' + i));
            for (int mb = 0; mb < count / 3; ++mb)
                QVERIFY(file.write(megabyte) == megabyte.size());
            // Closing writes out what is still buffered, so ffmpeg finds the font files complete.
            file.close();
            // The Matroska writer wants a MIME type for an attachment; s:t:0 to s:t:2 name the
            // attached streams in the order of the -attach options.
            args << "-attach" << font << QStringLiteral("-metadata:s:t:%1").arg(i) << "mimetype=application/x-truetype-font";
        }
        args << "-c" << "copy" << path;
        QProcess run;
        run.start(ffmpeg, args);
        // Two minutes, as the default of 30 seconds may be short for copying so much data on a
        // slow machine.
        QVERIFY(run.waitForFinished(120000) && run.exitCode() == 0);
        // Makes sure that the fonts are in the film. At more than 150 MB the file exceeds the read
        // limit of 64 MB, so reading the attachments would end the inspection.
        QVERIFY(QFileInfo(path).size() > qint64(count) << 20);
    } else {
        QString error;
        QVERIFY2(hostile::writeManyTagsFilm(path, count, &error), qPrintable(error));
    }
    const std::optional<MediaResult> r = inspectMedia({}, path, AviLanguage::English);
    // An inspection past its limits throws, so a result already shows that the budget was kept;
    // the two texts show that the fields were still found.
    QVERIFY(r);
    QCOMPARE(r->texts.videoCodec, QStringLiteral("H264"));
    QCOMPARE(r->texts.width, QStringLiteral("320"));
}

void tst_MediaInspection::tooManyTracksAreNamed() {
    KOVALT_REQUIRE_TOOL(ffmpeg, "ffmpeg", "ffmpeg");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Tracks.mp4"));
    QString error;
    // 101 tracks are one more than the 100 allowed, the smallest number that must be refused.
    QVERIFY2(hostile::writeSampleTableFilm(ffmpeg, path, 101, 1, &error), qPrintable(error));
    for (const AviLanguage language : {AviLanguage::English, AviLanguage::Italian}) {
        try {
            inspectMedia({}, path, language);
            QFAIL("a film of 101 tracks was read");
        } catch (const AviError& e) {
            // Too many tracks count as damage, and the detail gives the reason in the user's
            // language.
            QCOMPARE(e.kind(), AviError::Kind::DamagedFilm);
            // FFmpeg's own word for it would be "Cannot allocate memory".
            QCOMPARE(e.detail(), language == AviLanguage::English ? QStringLiteral("more than 100 tracks")
                                                                  : QStringLiteral("più di 100 tracce"));
        }
    }
}

// The guiless main creates a QCoreApplication, so these tests run without a display. The moc file
// is included below because the class with Q_OBJECT is declared in this source file and not in a
// header.
QTEST_GUILESS_MAIN(tst_MediaInspection)
#include "tst_mediainspection.moc"
