// The film-reading helper seen from the program: the test build of the helper (kovalt-probe-test)
// misbehaves on marker files as a hostile film could make FFmpeg misbehave; each misdeed costs that
// one file with its reason named, the next file is read by a new helper, and what the filter forbids
// never happens. A crafted MP4 whose sample tables claim millions of samples is read by the real helper.
#include "entry/MediaInspection.h"
#include "entry/ProbeClient.h"
#include "support/FilmWriter.h"
#include "support/HostileFilms.h"
#include "support/RequiredTool.h"
#include "../tools/probe/Sanitized.h"

#include <QDir>
#include <QMap>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/wait.h>

Q_DECLARE_METATYPE(AviLanguage)

namespace {

// Short limits, so a helper that spins or sleeps is stopped within seconds: the read's own half
// second, two seconds of processor time, three of waiting.
KovaltMediaLimits shortLimits() {
    KovaltMediaLimits limits = mediaLimits();
    limits.timeLimitMicros = 500'000;
    return limits;
}

QString testHelper() {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/kovalt-probe-test");
}

QString marked(const QTemporaryDir& dir, const QString& name, const QByteArray& command) {
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write("KOVALT-PROBE-TEST " + command + '\n') < 0)
        return QString();
    return path;
}

// The helper's failure on `path`; an error of kind ReadFailed stands for "no failure".
AviError failureOf(ProbeClient& client, const QString& path, AviLanguage language = AviLanguage::English) {
    try {
        client.probe(QFile::encodeName(path), shortLimits(), language);
    } catch (const AviError& e) {
        return e;
    }
    return AviError(AviError::Kind::ReadFailed, QString());
}

} // namespace

class tst_ProbeHelper : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void misbehaviourCostsOneFile_data();
    void misbehaviourCostsOneFile();
    void forbiddenCallsAreRefused();
    void helperKilledBetweenFilesIsReplaced();
    void missingHelperIsAReadError();
    void craftedSampleTablesCostOneFile();
    void expectedFilmsAreAnsweredInTurn_data();
    void expectedFilmsAreAnsweredInTurn();

private:
    QString m_film; // a real Matroska film, read after each failure
    QString m_wide; // a real MP4 film of another frame size, so an answer shows whose it is
    QTemporaryDir m_dir;
};

void tst_ProbeHelper::initTestCase() {
    QVERIFY2(QFileInfo(testHelper()).isExecutable(), "build the kovalt-probe-test target first");
    KOVALT_REQUIRE_TOOL(ffmpeg, "ffmpeg", "ffmpeg");
    m_film = m_dir.filePath(QStringLiteral("Film.mkv"));
    QVERIFY(FilmWriter().write(ffmpeg, m_film));
    m_wide = m_dir.filePath(QStringLiteral("Wide.mp4"));
    FilmWriter wide;
    wide.size = QStringLiteral("480x200");
    QVERIFY(wide.write(ffmpeg, m_wide));
}

void tst_ProbeHelper::misbehaviourCostsOneFile_data() {
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<AviLanguage>("language");
    QTest::addColumn<QStringList>("reasons"); // any one of them
    // A helper that spins is ended by its processor-time limit; on a machine so loaded that it gets
    // less than two thirds of a processor, the program's wall-clock limit comes first.
    // AddressSanitizer catches the fault itself and ends the helper its own way (an exit status, or
    // SIGABRT with abort_on_error): only the start of the reason is the same.
    QTest::newRow("crash") << QByteArray("crash") << AviLanguage::English
                           << QStringList{KOVALT_PROBE_ASAN ? "the reading process "
                                                            : "the reading process crashed (signal 11, Segmentation fault)"};
    QTest::newRow("loop") << QByteArray("loop") << AviLanguage::English
                          << QStringList{"takes more than 2 seconds of processor time", "no answer within 3 seconds"};
    QTest::newRow("loop, Italian") << QByteArray("loop") << AviLanguage::Italian
                                   << QStringList{"richiede più di 2 secondi di processore",
                                                  "nessuna risposta entro 3 secondi"};
    QTest::newRow("sleep") << QByteArray("sleep") << AviLanguage::English << QStringList{"no answer within 3 seconds"};
    QTest::newRow("allocate") << QByteArray("allocate") << AviLanguage::English
                              << QStringList{"needs more than 512 MB of memory"};
}

void tst_ProbeHelper::misbehaviourCostsOneFile() {
    QFETCH(QByteArray, command);
    QFETCH(AviLanguage, language);
    QFETCH(QStringList, reasons);
    QTemporaryDir dir;
    const QString hostile = marked(dir, QStringLiteral("hostile.mkv"), command);
    QVERIFY(!hostile.isEmpty());
    ProbeClient client(testHelper());
    QCOMPARE(client.probe(QFile::encodeName(m_film), shortLimits(), language).status, int(KOVALT_MEDIA_OK));
    const pid_t first = client.helperPid();

    const AviError e = failureOf(client, hostile, language);
    QCOMPARE(e.kind(), AviError::Kind::FilmUnreadable);
    QVERIFY(!e.isReadError()); // the window shows it and goes on
    QCOMPARE(e.message(), language == AviLanguage::English ? QStringLiteral("This film file could not be read")
                                                           : QStringLiteral("Impossibile leggere il file del film"));
    if (KOVALT_PROBE_ASAN && command == "crash")
        QVERIFY2(e.detail().startsWith(reasons.first()), qPrintable(e.detail()));
    else
        QVERIFY2(reasons.contains(e.detail()), qPrintable(e.detail()));
    // The failed helper is gone (reaped, its group killed), and the next file is read by a new one.
    QCOMPARE(client.helperPid(), -1);
    QCOMPARE(::kill(first, 0), -1);
    const KovaltMediaFacts next = client.probe(QFile::encodeName(m_film), shortLimits(), language);
    QCOMPARE(next.status, int(KOVALT_MEDIA_OK));
    QCOMPARE(QByteArray(next.videoCodec), QByteArray("h264"));
    QVERIFY(client.helperPid() > 0);
    QVERIFY(client.helperPid() != first);
}

void tst_ProbeHelper::forbiddenCallsAreRefused() {
    QTemporaryDir dir;
    const QString prefix = dir.filePath(QStringLiteral("escaped"));
    const QString hostile = marked(dir, QStringLiteral("hostile.mp4"), "escape " + QFile::encodeName(prefix));
    ProbeClient client(testHelper());
    const KovaltMediaFacts facts = client.probe(QFile::encodeName(hostile), shortLimits(), AviLanguage::English);
    QVERIFY(client.filtered());
    // Each call failed with the filter's EPERM, and nothing it would have made exists.
    QCOMPARE(QByteArray(facts.detail), QByteArray("socket refused; write refused; exec refused; cpu hard = soft; "
                                                  "setrlimit refused; prlimit refused"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
             QStringList{QStringLiteral("hostile.mp4")});
    // The same helper reads on.
    const pid_t helper = client.helperPid();
    QCOMPARE(client.probe(QFile::encodeName(m_film), shortLimits(), AviLanguage::English).status, int(KOVALT_MEDIA_OK));
    QCOMPARE(client.helperPid(), helper);
}

void tst_ProbeHelper::helperKilledBetweenFilesIsReplaced() {
    ProbeClient client(testHelper());
    QCOMPARE(client.probe(QFile::encodeName(m_film), shortLimits(), AviLanguage::English).status, int(KOVALT_MEDIA_OK));
    const pid_t first = client.helperPid();
    QCOMPARE(::kill(first, SIGKILL), 0);
    QTest::qWait(50);
    QCOMPARE(client.probe(QFile::encodeName(m_film), shortLimits(), AviLanguage::English).status, int(KOVALT_MEDIA_OK));
    QVERIFY(client.helperPid() != first);
}

void tst_ProbeHelper::missingHelperIsAReadError() {
    QTemporaryDir dir;
    ProbeClient client(dir.filePath(QStringLiteral("kovalt-probe")));
    for (const AviLanguage language : {AviLanguage::English, AviLanguage::Italian}) {
        try {
            inspectMedia({}, m_film, language, client);
            QFAIL("a missing helper read the film");
        } catch (const AviError& e) {
            QCOMPARE(e.kind(), AviError::Kind::FilmModuleMissing);
            QVERIFY(e.isReadError());
            QCOMPARE(e.message(), language == AviLanguage::English
                                      ? QStringLiteral("The film-reading helper kovalt-probe is missing beside the program")
                                      : QStringLiteral("Manca accanto al programma kovalt-probe, che legge i file dei film"));
        }
    }
}

void tst_ProbeHelper::craftedSampleTablesCostOneFile() {
    KOVALT_REQUIRE_TOOL(ffmpeg, "ffmpeg", "ffmpeg");
    QTemporaryDir dir;
    // 60 tracks of 2 million samples each: FFmpeg builds their index between two reads, where the
    // read's own clock is never looked at; the helper's processor-time limit stops it.
    const QString crafted = dir.filePath(QStringLiteral("crafted.mp4"));
    QString error;
    QVERIFY2(hostile::writeSampleTableFilm(ffmpeg, crafted, 60, 2'000'000, &error), qPrintable(error));
    ProbeClient client; // the real helper
    const AviError e = failureOf(client, crafted);
    QCOMPARE(e.kind(), AviError::Kind::FilmUnreadable);
    // The processor-time limit, or on a loaded machine the wall-clock limit (see above).
    QVERIFY2(e.detail() == QStringLiteral("takes more than 2 seconds of processor time") ||
                 e.detail() == QStringLiteral("no answer within 3 seconds"),
             qPrintable(e.detail()));
    QCOMPARE(client.probe(QFile::encodeName(m_film), shortLimits(), AviLanguage::English).status, int(KOVALT_MEDIA_OK));
}

void tst_ProbeHelper::expectedFilmsAreAnsweredInTurn_data() {
    // Films named by letter: f = Film.mkv (320 wide), w = Wide.mp4 (480 wide), c = a file on which
    // the helper crashes, s = one on which it sleeps past the wait. `expected` is what the caller said
    // it would ask for; `asked` what it then asked, in order; `outcomes` the width read, or 0 for a
    // file the helper failed on.
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("asked");
    QTest::addColumn<QList<int>>("outcomes");
    QTest::newRow("as expected") << "fwfwfw" << "fwfwfw" << QList<int>{320, 480, 320, 480, 320, 480};
    QTest::newRow("a crash costs its own file") << "fcwf" << "fcwf" << QList<int>{320, 0, 480, 320};
    QTest::newRow("a helper that sleeps costs its own file") << "fswf" << "fswf" << QList<int>{320, 0, 480, 320};
    QTest::newRow("asked out of turn") << "fwfw" << "wff" << QList<int>{480, 320, 320};
    QTest::newRow("expected and never asked") << "wwww" << "f" << QList<int>{320};
    QTest::newRow("asked beyond what was expected") << "f" << "fwf" << QList<int>{320, 480, 320};
}

void tst_ProbeHelper::expectedFilmsAreAnsweredInTurn() {
    QFETCH(QString, expected);
    QFETCH(QString, asked);
    QFETCH(QList<int>, outcomes);
    QTemporaryDir dir;
    const QMap<QChar, QString> files{{u'f', m_film},
                                     {u'w', m_wide},
                                     {u'c', marked(dir, QStringLiteral("crash.mkv"), "crash")},
                                     {u's', marked(dir, QStringLiteral("sleep.mkv"), "sleep")}};
    ProbeClient client(testHelper());
    QList<QByteArray> paths;
    for (const QChar film : expected)
        paths << QFile::encodeName(files.value(film));
    client.expect(paths, shortLimits());
    for (qsizetype i = 0; i < asked.size(); ++i) {
        const QString path = files.value(asked.at(i));
        if (outcomes.at(i) == 0) {
            QCOMPARE(failureOf(client, path).kind(), AviError::Kind::FilmUnreadable);
            continue;
        }
        const KovaltMediaFacts facts = client.probe(QFile::encodeName(path), shortLimits(), AviLanguage::English);
        QCOMPARE(facts.status, int(KOVALT_MEDIA_OK));
        QCOMPARE(facts.width, outcomes.at(i));
    }
}

QTEST_GUILESS_MAIN(tst_ProbeHelper)
#include "tst_probehelper.moc"
