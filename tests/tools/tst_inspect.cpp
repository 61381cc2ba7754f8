// kovalt-inspect run as the user runs it: the texts of a film in lines or JSON, parts, each file a
// film of its own (--each), languages, the regional format, the window's messages and the exit codes.

#include "support/AviWriter.h"
#include "support/FilmWriter.h"
#include "support/HostileFilms.h"
#include "support/RequiredTool.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// Runs the built kovalt-inspect as a child process on small films made for each case and compares
// its exit code, standard output and standard error with the texts expected. Qt Test calls
// initTestCase first, which locates the program beside the test binary and checks the temporary
// folder. The tests then write their input, mostly with file() or FilmWriter, and pass the paths
// to inspect(), which hands back a Result. A function ending in _data fills the rows that its
// namesake fetches, one run to a row. The program's path and the folder are shared by all tests,
// so a test that reuses a name such as good.avi writes that file again first.
class TstInspect : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void linesOfOneFilm();
    void jsonOfTwoParts();
    void regionalFormat_data();
    void regionalFormat();
    void failures_data();
    void failures();
    void eachFileItsOwnFilm();
    void eachReportsFailuresAndGoesOn();
    void filmsInOtherContainers();
    void fileTheHelperFailsOnCostsThatFile();
    void folderIsNamedAsAFolder_data();
    void folderIsNamedAsAFolder();
    void controlCharactersInNamesAreEscaped();

private:
    // The code is -1 when the program did not end by itself in time or crashed. No test expects
    // that value, so such a run fails at the comparison of the code.
    struct Result {
        int code;
        QString out;
        QString err;
    };
    // The default locale keeps numbers and system messages in one form whatever the machine is set
    // to; only regionalFormat passes another.
    Result inspect(const QStringList& arguments, const QString& locale = QStringLiteral("C.UTF-8"));
    QString file(const QString& name, const AviWriter& w = AviWriter());
    QString m_program;
    // Lives as long as the test object and takes its files with it when destroyed. No test may
    // write missing.avi here, since two of them rely on its absence.
    QTemporaryDir m_dir;
};

void TstInspect::initTestCase() {
    m_program = QCoreApplication::applicationDirPath() + QStringLiteral("/kovalt-inspect");
    // Stops here with a plain reason when the program is not built; otherwise every later test
    // would fail with code -1 and no output.
    QVERIFY2(QFileInfo(m_program).isExecutable(), "build the kovalt-inspect target first");
    QVERIFY(m_dir.isValid());
}

// Starts the program and waits for it to end, then reads both streams whole. The streams are kept
// apart, so a test can demand that one of them is empty.
TstInspect::Result TstInspect::inspect(const QStringList& arguments, const QString& locale) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // LC_ALL overrides LANG and the other LC_ variables, so the caller's own settings cannot
    // change the texts compared.
    env.insert(QStringLiteral("LC_ALL"), locale);
    // The path lies in the test's own folder, and no test here writes an engine.ini there.
    env.insert(QStringLiteral("KOVALT_ENGINE_CONFIG"), m_dir.filePath(QStringLiteral("engine.ini")));
    process.setProcessEnvironment(env);
    process.start(m_program, arguments);
    // False both when the program could not be started and when it runs past 30 seconds. The limit
    // must stay above the 7 seconds that fileTheHelperFailsOnCostsThatFile allows for a single
    // film.
    if (!process.waitForFinished(30000))
        return {-1, {}, {}};
    // exitCode() means something only after a normal exit, so a crash is turned into -1 rather
    // than passed on as a number that might match.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

// Gives the full path of the film written, or an empty string when writing failed. Most callers
// don't check for that: the program then gets an empty argument and the comparison that follows
// fails.
QString TstInspect::file(const QString& name, const AviWriter& w) {
    const QString path = m_dir.filePath(name);
    return w.write(path) ? path : QString();
}

void TstInspect::linesOfOneFilm() {
    AviWriter w;
    w.handler = "cvid";
    // 734,003,200 / 1,048,576 = 700, the size_mb expected below.
    w.riffSize = 734'003'200;
    w.frames = 97'725; // 01:05:09 at 25 fps
    // 0x77 is 119 in decimal, the form the audio_tag line shows. The program has no name for this
    // tag, which brings out the word for an unknown codec in both languages.
    w.audioTag = 0x77;
    // 40000 bytes a second are 320,000 bits; divided by 1024 that is 312.5, and the line expected
    // shows 312 with the fraction dropped.
    w.byteRate = 40000;
    w.sampleRate = 22050;
    // The title is the file's name without its extension, in capitals; the accented letter shows
    // that capitals are not limited to ASCII.
    const Result r = inspect({file(QStringLiteral("Città aperta.avi"), w)});
    QCOMPARE(r.code, 0);
    QCOMPARE(r.err, QString());
    QCOMPARE(r.out, QStringLiteral("title: CITTÀ APERTA\n"
                                   "size_mb: 700\n"
                                   "duration: 01:05:09\n"
                                   "parts: 1\n"
                                   "video_codec: CINEPAK\n"
                                   "width: 640\n"
                                   "height: 272\n"
                                   "fps: 25.00\n"
                                   "audio_tag: 119\n"
                                   "audio_codec: Unknown\n"
                                   "audio_bitrate: 312 KBIT/S\n"
                                   "sample_rate: 22050 HZ\n"));
    // The same film in Italian: the field names stay as they are, and the word for the unknown
    // codec is translated.
    QVERIFY(inspect({"--lang", "it", file(QStringLiteral("x.avi"), w)})
                .out.contains("audio_codec: Sconosciuto\n"));
}

// Two files without --each are parts of one film: sizes and durations are added, while the title
// is that of the last part. Here 700 + 700 gives 1400 MB, and 90,000 frames at 25 a second are one
// hour each, so 02:00:00.
void TstInspect::jsonOfTwoParts() {
    AviWriter a;
    a.riffSize = 700u << 20;
    a.frames = 90'000;
    a.byteRate = 16001;
    AviWriter b = a;
    // One byte a second less than the first part. The 128 expected is 16000 x 8 / 1000, where
    // dividing by 1024, as fits the 312 in linesOfOneFilm, would give 125.
    b.byteRate = 16000;
    // The option stands between the two files on purpose: its place among the arguments must not
    // matter.
    const Result r = inspect(
        {file(QStringLiteral("Film \"CD1\".avi"), a), "--json", file(QStringLiteral("Film CD2.avi"), b)});
    QCOMPARE(r.code, 0);
    QJsonParseError error;
    const QJsonObject o = QJsonDocument::fromJson(r.out.toUtf8(), &error).object();
    QCOMPARE(error.error, QJsonParseError::NoError);
    // The same twelve fields as the lines of linesOfOneFilm.
    QCOMPARE(o.size(), 12);
    QCOMPARE(o["title"].toString(), QStringLiteral("FILM CD2"));
    QCOMPARE(o["size_mb"].toString(), QStringLiteral("1400"));
    QCOMPARE(o["duration"].toString(), QStringLiteral("02:00:00"));
    QCOMPARE(o["parts"].toString(), QStringLiteral("2"));
    QCOMPARE(o["audio_bitrate"].toString(), QStringLiteral("128"));
    // Checked on the raw text, because a parsed QJsonObject does not keep the order in which the
    // fields were written.
    QVERIFY(r.out.startsWith(QStringLiteral("{\"title\": ")));
    // A quote in a title is escaped.
    const Result quoted = inspect({"--json", file(QStringLiteral("Film \"CD1\".avi"), a)});
    QCOMPARE(QJsonDocument::fromJson(quoted.out.toUtf8()).object()["title"].toString(),
             QStringLiteral("FILM \"CD1\""));
}

void TstInspect::regionalFormat_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("fps");
    QTest::newRow("en_US") << "en_US.UTF-8"
                           << "fps: 1,563.00\n";
    QTest::newRow("it_IT") << "it_IT.UTF-8"
                           << "fps: 1.563,00\n";
    QTest::newRow("de_DE") << "de_DE.UTF-8"
                           << "fps: 1.563,00\n";
}

void TstInspect::regionalFormat() {
    QFETCH(QString, locale);
    QFETCH(QString, fps);
    AviWriter w;
    // 1,000,000 / 640 = 1562.5, which is expected rounded to 1563 and then shown with two
    // decimals. A rate above a thousand is needed to bring out the thousands separator as well as
    // the decimal one.
    w.microSecPerFrame = 640; // 1562.5 frames per second
    const Result r = inspect({file(QStringLiteral("fast.avi"), w)}, locale);
    QCOMPARE(r.code, 0);
    QVERIFY2(r.out.contains(fps), qPrintable(r.out));
}

// The files are written once, before the first row runs, and shared by the rows. Exit code 1
// stands for a file that cannot be used, 2 for a command line that makes no sense.
void TstInspect::failures_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    const QString good = file(QStringLiteral("good.avi"));
    AviWriter wave;
    wave.formType = "WAVE";
    const QString notAvi = file(QStringLiteral("song.wav"), wave);
    AviWriter pal;
    pal.width = 720;
    pal.height = 576;
    const QString other = file(QStringLiteral("pal.avi"), pal);
    const QString shortFile = m_dir.filePath(QStringLiteral("short.avi"));
    QFile f(shortFile);
    if (f.open(QIODevice::WriteOnly))
        f.write(AviWriter().bytes().left(100));
    f.close();
    const QString missing = m_dir.filePath(QStringLiteral("missing.avi"));

    QTest::newRow("not an avi") << QStringList{notAvi} << 1 << "This file is no avi";
    QTest::newRow("not an avi, italian")
        << QStringList{"--lang", "it", notAvi} << 1 << "Il file non è un Avi";
    QTest::newRow("different resolution")
        << QStringList{good, other} << 1 << "Files have different resolutions";
    QTest::newRow("different resolution, italian")
        << QStringList{"--lang=it", good, other} << 1 << "Questo file ha una risoluzione diversa!";
    // The good file comes first, and failures() still demands an empty standard output: nothing of
    // a film is printed until all its parts have been read.
    QTest::newRow("short file") << QStringList{good, shortFile} << 1 << "Read beyond end of file";
    QTest::newRow("missing file") << QStringList{missing} << 1 << "cannot be opened (No such file or directory)";
    // After "--" a word that looks like an option is a file's name, help included.
    QTest::newRow("a file named -h") << QStringList{"--", "-h"} << 1 << "-h: cannot be opened";
    QTest::newRow("no file") << QStringList{} << 2 << "usage: kovalt-inspect";
    QTest::newRow("only options") << QStringList{"--json", "--lang", "it"} << 2 << "usage: kovalt-inspect";
    QTest::newRow("unknown option") << QStringList{"--xml", good} << 2 << "unknown option --xml";
    QTest::newRow("unknown language") << QStringList{"--lang", "fr", good} << 2 << "--lang takes en or it";
    QTest::newRow("language missing") << QStringList{good, "--lang"} << 2 << "--lang takes en or it";
}

void TstInspect::failures() {
    QFETCH(QStringList, arguments);
    QFETCH(int, code);
    QFETCH(QString, message);
    const Result r = inspect(arguments);
    QCOMPARE(r.code, code);
    // A failure leaves nothing on standard output, so a script reading it never gets half a
    // result.
    QCOMPARE(r.out, QString());
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
}

// --each: every file a film of its own, one result per file in the order given; the totals of one
// never reach the next.
void TstInspect::eachFileItsOwnFilm() {
    AviWriter a;
    a.riffSize = 700u << 20;
    a.frames = 90'000;
    AviWriter b;
    b.width = 720; // a different resolution is no error between separate films
    b.height = 576;
    b.riffSize = 100u << 20;
    const QString first = file(QStringLiteral("Alien.avi"), a);
    const QString second = file(QStringLiteral("Brazil.avi"), b);

    // The first film is given twice, with another between. If totals ran on, the sizes would be
    // 700, 800 and 1500 and the parts 1, 2 and 3; a repeated file is also neither skipped nor
    // merged.
    const Result json = inspect({"--each", "--json", first, second, first});
    QCOMPARE(json.code, 0);
    QCOMPARE(json.err, QString());
    const QStringList lines = json.out.split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 3);
    QStringList files, titles, parts, sizes, widths;
    for (const QString& line : lines) {
        QJsonParseError error;
        const QJsonObject o = QJsonDocument::fromJson(line.toUtf8(), &error).object();
        QCOMPARE(error.error, QJsonParseError::NoError);
        // The twelve fields of a single film and the file's name.
        QCOMPARE(o.size(), 13);
        files << o["file"].toString();
        titles << o["title"].toString();
        parts << o["parts"].toString();
        sizes << o["size_mb"].toString();
        widths << o["width"].toString();
    }
    QCOMPARE(files, (QStringList{first, second, first}));
    QVERIFY(lines.first().startsWith("{\"file\": "));
    QCOMPARE(titles, (QStringList{"ALIEN", "BRAZIL", "ALIEN"}));
    QCOMPARE(parts, (QStringList{"1", "1", "1"}));
    QCOMPARE(sizes, (QStringList{"700", "100", "700"}));
    QCOMPARE(widths, (QStringList{"640", "720", "640"}));

    // In lines, each film's block as a single file prints it after a line naming the file, a blank
    // line between two.
    const Result lines2 = inspect({first, "--each", second});
    // Given after the first file, --each still applies to that file too.
    QCOMPARE(lines2.code, 0);
    QCOMPARE(lines2.out, "file: " + first + "\n" + inspect({first}).out + "\nfile: " + second + "\n" +
                             inspect({second}).out);
}

// A file that fails is named on stderr with its message; the others are still printed and the exit
// status is 1.
void TstInspect::eachReportsFailuresAndGoesOn() {
    const QString good = file(QStringLiteral("good.avi"));
    AviWriter wave;
    wave.formType = "WAVE";
    const QString notAvi = file(QStringLiteral("song.wav"), wave);
    const QString missing = m_dir.filePath(QStringLiteral("missing.avi"));

    const Result r = inspect({"--each", "--json", notAvi, good, missing, good});
    QCOMPARE(r.code, 1);
    QCOMPARE(r.out.count(u'\n'), 2);
    const QStringList results = r.out.split(u'\n', Qt::SkipEmptyParts);
    // Builds the expected line from a run without --each: mid(1) drops the opening brace, so that
    // {"title": ... becomes {"file": "...", "title": ... with the rest unchanged.
    QCOMPARE(results.first(),
             "{\"file\": \"" + good + "\", " + inspect({"--json", good}).out.trimmed().mid(1));
    // The good file after the missing one gives the same line as before it, so a failure leaves
    // nothing behind in the next result.
    QCOMPARE(results.last(), results.first());
    const QStringList errors = r.err.split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(errors.size(), 2);
    QVERIFY2(errors.at(0).contains(notAvi) && errors.at(0).contains("This file is no avi"),
             qPrintable(r.err));
    QVERIFY2(errors.at(1).contains(missing) && errors.at(1).contains("cannot be opened"), qPrintable(r.err));

    const Result italian = inspect({"--each", "--lang", "it", notAvi});
    QCOMPARE(italian.code, 1);
    QCOMPARE(italian.out, QString());
    QVERIFY2(italian.err.contains("Il file non è un Avi"), qPrintable(italian.err));
}

// Matroska, WebM and MP4 films beside an AVI: the same fields, a film in two MP4 parts, --each over
// a mixed collection, and the reading library's words after the message of a file that is no film.
void TstInspect::filmsInOtherContainers() {
    KOVALT_REQUIRE_TOOL(ffmpeg, "ffmpeg", "ffmpeg");
    const QString mkv = m_dir.filePath(QStringLiteral("Heat.mkv"));
    const QString cd1 = m_dir.filePath(QStringLiteral("Ran CD1.mp4"));
    const QString cd2 = m_dir.filePath(QStringLiteral("Ran CD2.mp4"));
    const QString webm = m_dir.filePath(QStringLiteral("Zelig.WEBM"));
    FilmWriter w;
    QVERIFY(w.write(ffmpeg, mkv));
    // The writer keeps its settings from one write to the next: the MP4 parts and the WebM film
    // have this size, the Matroska film written before has the default one.
    w.size = QStringLiteral("640x272");
    QVERIFY(w.write(ffmpeg, cd1));
    QVERIFY(w.write(ffmpeg, cd2));
    w.videoCodec = QStringLiteral("libvpx-vp9");
    w.audioCodec = QStringLiteral("libopus");
    w.audioBitRate = QStringLiteral("96k");
    // The first two options make the VP9 encoder fast. Turning variable bit rate off holds Opus to
    // a constant rate, which the 96 expected below depends on.
    w.extra = QStringList{"-deadline", "realtime", "-cpu-used", "8", "-vbr", "off"};
    QVERIFY(w.write(ffmpeg, webm));

    const Result parts = inspect({cd1, cd2});
    QCOMPARE(parts.code, 0);
    QVERIFY2(parts.out.contains("title: RAN CD2\nsize_mb: 0\nduration: 00:00:04\nparts: 2\n"
                                "video_codec: H264\nwidth: 640\nheight: 272\nfps: 25.00\naudio_tag: \n"
                                "audio_codec: AAC\naudio_bitrate: 128\nsample_rate: 48000 HZ\n"),
             qPrintable(parts.out));

    const QString avi = file(QStringLiteral("Alien.avi"));
    const Result each = inspect({"--each", "--json", mkv, avi, webm});
    QCOMPARE(each.code, 0);
    QCOMPARE(each.err, QString());
    QStringList seen;
    for (const QString& line : each.out.split(u'\n', Qt::SkipEmptyParts)) {
        const QJsonObject o = QJsonDocument::fromJson(line.toUtf8()).object();
        seen << o["title"].toString() + u' ' + o["video_codec"].toString() + u' ' +
                    o["audio_codec"].toString() + u' ' + o["audio_bitrate"].toString();
    }
    QCOMPARE(seen, (QStringList{"HEAT H264 AAC 128", "ALIEN XVID MP3 128", "ZELIG VP9 OPUS 96"}));

    const QString notFilm = m_dir.filePath(QStringLiteral("notes.mov"));
    QFile notes(notFilm);
    QVERIFY(notes.open(QIODevice::WriteOnly));
    notes.write("no film here\n");
    // QFile buffers what is written; without closing, the program could find the file empty.
    notes.close();
    const Result refused = inspect({"--each", notFilm, mkv});
    QCOMPARE(refused.code, 1);
    QVERIFY2(refused.err.startsWith("kovalt-inspect: " + notFilm + ": This file is no film ("),
             qPrintable(refused.err));
    // The refused file came first, yet the output begins with the next film, with no heading or
    // blank line left for the one that failed.
    QVERIFY(refused.out.startsWith("file: " + mkv + "\n"));

    // The detail is in the language chosen, as the message is.
    const Result italian = inspect({"--lang", "it", notFilm});
    QCOMPARE(italian.code, 1);
    QVERIFY2(italian.err.contains(QStringLiteral("Il file non \u00e8 un film (non \u00e8 un file Matroska, WebM, MP4 o QuickTime)")),
             qPrintable(italian.err));
    // The spaces around the word matter: the message also carries the path, and notes.mov begins
    // with the same three letters.
    QVERIFY2(!italian.err.contains(QStringLiteral(" not ")), qPrintable(italian.err));

    // A film cut short (half of it) is refused as incomplete, with how much of it is there.
    const QString cut = m_dir.filePath(QStringLiteral("Cut.mkv"));
    QVERIFY(QFile::copy(mkv, cut));
    QVERIFY(QFile::resize(cut, QFileInfo(mkv).size() / 2));
    const Result incomplete = inspect({cut});
    QCOMPARE(incomplete.code, 1);
    QCOMPARE(incomplete.out, QString());
    QVERIFY2(incomplete.err.contains(QStringLiteral("This film file is incomplete")), qPrintable(incomplete.err));
    QVERIFY2(incomplete.err.contains(QStringLiteral("present")), qPrintable(incomplete.err));
}

void TstInspect::fileTheHelperFailsOnCostsThatFile() {
    KOVALT_REQUIRE_TOOL(ffmpeg, "ffmpeg", "ffmpeg");
    // Sample tables claiming 10 million samples in each of 99 tracks: FFmpeg builds their index for
    // far longer than the helper's processor-time limit, which ends that file alone.
    const QString crafted = m_dir.filePath(QStringLiteral("crafted.mp4"));
    QString error;
    QVERIFY2(hostile::writeSampleTableFilm(ffmpeg, crafted, 99, 10'000'000, &error), qPrintable(error));
    const QString good = m_dir.filePath(QStringLiteral("Good.mkv"));
    QVERIFY(FilmWriter().write(ffmpeg, good));
    const Result r = inspect({"--each", "--json", crafted, good});
    QCOMPARE(r.code, 1);
    // The helper's processor-time limit, or the wall-clock limit on a machine too loaded to give the
    // helper most of a processor.
    const QString said = "kovalt-inspect: " + crafted + ": This film file could not be read (";
    // The whole of standard error is compared, so the good film must not add a word to it; either
    // limit may be the one that ends the helper.
    QVERIFY2(r.err == said + "takes more than 6 seconds of processor time)\n" ||
                 r.err == said + "no answer within 7 seconds)\n",
             qPrintable(r.err));
    QCOMPARE(r.out.count(QLatin1Char('\n')), 1);
    QVERIFY(r.out.contains(QStringLiteral("\"title\": \"GOOD\"")));
}

void TstInspect::folderIsNamedAsAFolder_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("said");
    QTest::newRow("mkv") << "d.mkv" << "en" << "This is a folder, not a film file";
    QTest::newRow("mkv, Italian") << "d.mkv" << "it" << "Questa è una cartella, non un file di film";
    QTest::newRow("avi") << "d.avi" << "en" << "This is a folder, not a film file";
}

void TstInspect::folderIsNamedAsAFolder() {
    QFETCH(QString, name);
    QFETCH(QString, language);
    QFETCH(QString, said);
    // A new folder for each row: two rows make d.mkv, and mkdir fails on a name that is already
    // there.
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(name));
    const Result r = inspect({"--lang", language, dir.filePath(name)});
    QCOMPARE(r.code, 1);
    QCOMPARE(r.err, "kovalt-inspect: " + dir.filePath(name) + ": " + said + '\n');
    QVERIFY(r.out.isEmpty());
}

// A file name that would retitle the terminal and clear it, with a line break: the title keeps none
// of its control characters, the lines show the name escaped (one field to a line), JSON escapes them.
void TstInspect::controlCharactersInNamesAreEscaped() {
    // The last two bytes before .avi are the UTF-8 form of U+009B, a control character beyond
    // ASCII, so a check for codes below 32 alone would let it through.
    const QString hostile = file(QString::fromUtf8("\x1b]0;owned\x07\x1b[2JHeat\nFake: line\xc2\x9b.avi"));
    QVERIFY(!hostile.isEmpty());
    const Result lines = inspect({"--each", hostile});
    QCOMPARE(lines.code, 0);
    const QStringList shown = lines.out.split(u'\n', Qt::SkipEmptyParts);
    // Escapes are octal for each byte, so U+009B appears as its two UTF-8 bytes \302\233, while
    // bell and line break take their short forms \a and \n.
    QCOMPARE(shown.value(0), "file: " + m_dir.path() + "/\\033]0;owned\\a\\033[2JHeat\\nFake: line\\302\\233.avi");
    // The line break becomes a space, so the words on both sides stay apart; the other control
    // characters vanish and the printable rest of the sequences remains.
    QCOMPARE(shown.value(1), QStringLiteral("title: ]0;OWNED[2JHEAT FAKE: LINE"));
    const Result json = inspect({"--each", "--json", hostile});
    QCOMPARE(json.code, 0);
    // trimmed() takes off the line break that ends the output itself, which is the only one
    // allowed.
    for (const char16_t control : {u'\x1b', u'\x07', u'\n', u'\x9b'})
        QVERIFY(!json.out.trimmed().contains(QChar(control)));
    // Read back, the JSON gives the exact name, so a script can still open the file.
    QCOMPARE(QJsonDocument::fromJson(json.out.toUtf8()).object()["file"].toString(), hostile);
    // The name does not exist, which sends it through the error message instead; that too must
    // stay on one line and free of escape characters.
    const Result failed = inspect({hostile + "-missing"});
    QCOMPARE(failed.code, 1);
    QVERIFY2(!failed.err.contains(QChar(0x1b)) && failed.err.count(u'\n') == 1, qPrintable(failed.err));
}

// The tests need no window, only the QCoreApplication that applicationDirPath() in initTestCase
// relies on.
QTEST_GUILESS_MAIN(TstInspect)
#include "tst_inspect.moc"
