// The sound player: literals resolved against the current directory, one voice for the program,
// and silence (never an error or a wait) when the file or the audio device is missing.
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "platform/sound/qt/QtSoundDevice.h"
#include "platform/sound/SoundDevice.h"
#include "platform/sound/SoundPlayer.h"

namespace {

// A short 16-bit mono PCM tone.
void writeWav(const QString& path, int milliseconds = 300) {
    const quint32 rate = 22050;
    const quint32 samples = rate * quint32(milliseconds) / 1000;
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QDataStream out(&file);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    out << quint32(36 + samples * 2);
    out.writeRawData("WAVEfmt ", 8);
    out << quint32(16) << quint16(1) << quint16(1) << rate << quint32(rate * 2) << quint16(2) << quint16(16);
    out.writeRawData("data", 4);
    out << quint32(samples * 2);
    for (quint32 i = 0; i < samples; ++i)
        out << qint16((i / 25) % 2 ? 3000 : -3000);
}

// Runs a test from inside a folder and goes back to the former current directory afterwards.
class CurrentDirectory {
public:
    explicit CurrentDirectory(const QString& path) : m_before(QDir::currentPath()) { QDir::setCurrent(path); }
    ~CurrentDirectory() { QDir::setCurrent(m_before); }

private:
    QString m_before;
};

} // namespace

class TestSound : public QObject {
    Q_OBJECT
    QTemporaryDir m_withSounds;
    QTemporaryDir m_withoutSounds;

private slots:
    void initTestCase() {
        QVERIFY(QDir(m_withSounds.path()).mkdir("Sounds"));
        for (const char* name : {"01.wav", "02.wav", "05.wav"})
            writeWav(m_withSounds.filePath(QStringLiteral("Sounds/") + name));
    }

    void literalResolvedAgainstCurrentDirectory_data() {
        QTest::addColumn<QString>("literal");
        QTest::addColumn<QString>("resolved"); // relative to the folder holding Sounds
        QTest::newRow("forward slash") << "Sounds/01.wav"
                                       << "Sounds/01.wav";
        QTest::newRow("backslash") << "Sounds\\02.wav"
                                   << "Sounds/02.wav";
        QTest::newRow("folder in lower case") << "sounds\\02.wav"
                                              << "Sounds/02.wav";
        QTest::newRow("missing file keeps its name") << "Sounds\\04.wav"
                                                     << "Sounds/04.wav";
    }
    void literalResolvedAgainstCurrentDirectory() {
        QFETCH(QString, literal);
        QFETCH(QString, resolved);
        RecordingSoundDevice device;
        CurrentDirectory inside(m_withSounds.path());
        SoundPlayer player(literal, nullptr);
        player.Play();
        QCOMPARE(device.played, QStringList{m_withSounds.filePath(resolved)});
    }

    // A new sound from any window takes the voice; Stop from any player silences whatever plays.
    void oneVoiceForTheWholeProgram() {
        RecordingSoundDevice device;
        CurrentDirectory inside(m_withSounds.path());
        QObject menu, browse;
        SoundPlayer hover("Sounds/01.wav", &menu), click("Sounds/02.wav", &menu);
        SoundPlayer sting("Sounds\\05.wav", &browse);
        hover.Play();
        click.Play();
        QCOMPARE(device.playing, m_withSounds.filePath("Sounds/02.wav"));
        sting.Play();
        QCOMPARE(device.playing, m_withSounds.filePath("Sounds/05.wav"));
        click.Stop();
        QCOMPARE(device.playing, QString());
        QCOMPARE(device.stops, 1);
        QCOMPARE(device.played.size(), 3);
    }

    void realDeviceCutsTheSoundPlaying() {
        QtSoundDevice device;
        const QString first = m_withSounds.filePath("Sounds/01.wav");
        const QString second = m_withSounds.filePath("Sounds/02.wav");
        device.play(first);
        QTest::qWait(50);
        device.play(second);
        QCOMPARE(device.current(), second);
        QVERIFY(device.effectFor(first));
        QVERIFY(!device.effectFor(first)->isPlaying());
        device.stop();
        QCOMPARE(device.current(), QString());
        QVERIFY(!device.effectFor(second)->isPlaying());
    }

    // Whatever the machine has for audio (offscreen tests usually have none), nothing throws or waits.
    void missingSoundsFolderIsSilence_data() {
        QTest::addColumn<bool>("real");
        QTest::newRow("recording device") << false;
        QTest::newRow("real device") << true;
    }
    void missingSoundsFolderIsSilence() {
        QFETCH(bool, real);
        std::optional<RecordingSoundDevice> recording;
        if (!real)
            recording.emplace();
        CurrentDirectory inside(m_withoutSounds.path());
        SoundPlayer player("Sounds/02.wav", nullptr);
        player.Play();
        player.Play();
        player.Stop();
        QTest::qWait(100); // lets an asynchronous load report whatever it would
        QVERIFY(!QFileInfo::exists(m_withoutSounds.filePath("Sounds")));
        if (recording) {
            QCOMPARE(recording->played.size(), 2);
            QCOMPARE(recording->playing, QString());
        } else {
            // The real voice is the sound module beside the executable, loaded by the first play.
            QFile maps(QStringLiteral("/proc/self/maps"));
            QVERIFY(maps.open(QIODevice::ReadOnly));
            QVERIFY(maps.readAll().contains("kovalt_sound_qt.so"));
        }
    }

    void realDeviceIgnoresUnplayableFiles() {
        QtSoundDevice device;
        const QString missing = m_withoutSounds.filePath("Sounds/02.wav");
        const QString notWav = m_withoutSounds.filePath("not.wav");
        QFile junk(notWav);
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write("this is not a sound");
        junk.close();
        device.play(missing);
        QCOMPARE(device.current(), QString());
        QVERIFY(!device.effectFor(missing));
        device.play(notWav);
        QTest::qWait(100);
        device.stop();
        QCOMPARE(device.current(), QString());
    }
};

QTEST_GUILESS_MAIN(TestSound)
#include "tst_sound.moc"
