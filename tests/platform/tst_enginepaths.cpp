// The engine configuration file and Windows-style path resolution.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "platform/EngineConfig.h"
#include "platform/Error.h"
#include "platform/WinPath.h"

// Checks that engine settings survive being saved and loaded, and that paths written with
// backslashes, drive letters or the wrong case lead to the real files. An EngineConfig holds
// folders for aliases and drives, and winpath::resolve() consults it for paths that begin with a
// drive letter, while other paths start from a base folder. The tests work in temporary folders,
// and the one that changes environment variables puts them back at its end.
class TstEnginePaths : public QObject {
    Q_OBJECT
private slots:
    void configRoundTrip();
    void defaultPathFollowsTheEnvironment();
    void resolve_data();
    void resolve();
    void unmappedDrive();
};

void TstEnginePaths::configRoundTrip() {
    QTemporaryDir dir;
    // The folder "sub" doesn't exist yet, so save() has to create it.
    const QString path = dir.filePath(QStringLiteral("sub/engine.ini"));
    EngineConfig config;
    // The value holds spaces and an equals sign, so reading must split a line at its first "=" and
    // keep the rest whole. Alias and drive are also set in lower case and looked up in other cases
    // below.
    config.setAlias(QStringLiteral("kovalt"), QStringLiteral("/data/my films = best"));
    config.setDrive(u'a', QStringLiteral("/media/floppy"));
    config.save(path);
    const EngineConfig loaded = EngineConfig::load(path);
    QCOMPARE(loaded.aliasFolder(QStringLiteral("KOVALT")), QStringLiteral("/data/my films = best"));
    QCOMPARE(loaded.aliasFolder(QStringLiteral("Kovalt")), QStringLiteral("/data/my films = best"));
    QCOMPARE(loaded.driveFolder(u'A'), QStringLiteral("/media/floppy"));
    QCOMPARE(loaded.aliasFolder(QStringLiteral("OTHER")), QString());
    QCOMPARE(loaded.driveFolder(u'B'), QString());
    // A folder name that would break the file is refused and the former file kept.
    config.setAlias(QStringLiteral("BAD"), QStringLiteral("/x\n[drives]\nB=/evil"));
    QVERIFY_THROWS_EXCEPTION(KovaltError, config.save(path));
    QCOMPARE(EngineConfig::load(path).driveFolder(u'B'), QString());
    // A missing file is an empty configuration.
    QCOMPARE(EngineConfig::load(dir.filePath(QStringLiteral("none.ini"))).aliases().size(), 0);
}

void TstEnginePaths::defaultPathFollowsTheEnvironment() {
    const QByteArray previous = qgetenv("KOVALT_ENGINE_CONFIG");
    const QByteArray previousXdg = qgetenv("XDG_CONFIG_HOME");
    qputenv("KOVALT_ENGINE_CONFIG", "/somewhere/engine.ini");
    QCOMPARE(EngineConfig::defaultPath(), QStringLiteral("/somewhere/engine.ini"));
    // The variable naming the file has to go before the folder from XDG_CONFIG_HOME can be seen to
    // take effect.
    qunsetenv("KOVALT_ENGINE_CONFIG");
    qputenv("XDG_CONFIG_HOME", "/xdg");
    QCOMPARE(EngineConfig::defaultPath(), QStringLiteral("/xdg/kovalt/engine.ini"));
    qputenv("KOVALT_ENGINE_CONFIG", previous);
    qputenv("XDG_CONFIG_HOME", previousXdg);
    // qputenv with an empty value may leave a variable that is set but empty, so one that was
    // absent before is removed again.
    if (previous.isEmpty())
        qunsetenv("KOVALT_ENGINE_CONFIG");
    if (previousXdg.isEmpty())
        qunsetenv("XDG_CONFIG_HOME");
}

void TstEnginePaths::resolve_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected"); // relative to the temporary folder
    QTest::newRow("exact case") << "Sounds\\02.wav"
                                << "Sounds/02.wav";
    QTest::newRow("other case") << "sounds\\02.WAV"
                                << "Sounds/02.wav";
    QTest::newRow("pick list") << "TxtFiles\\Kinds.txt"
                               << "TxtFiles/Kinds.txt";
    QTest::newRow("forward slashes") << "txtfiles/kinds.txt"
                                     << "TxtFiles/Kinds.txt";
    QTest::newRow("missing kept as written") << "TxtFiles\\Missing.txt"
                                             << "TxtFiles/Missing.txt";
    // Once a folder isn't found there is nothing to match the rest against, so even a file name
    // known elsewhere stays as written.
    QTest::newRow("missing folder kept") << "Nope\\Kinds.txt"
                                         << "Nope/Kinds.txt";
    QTest::newRow("drive root") << "A:\\"
                                << "floppy";
    QTest::newRow("drive file, other case") << "a:\\kovalt.db"
                                            << "floppy/Kovalt.DB";
}

void TstEnginePaths::resolve() {
    QFETCH(QString, path);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    // The files can stay empty, since resolving looks at names alone. The "floppy" folder doubles
    // as drive A below.
    for (const char* file : {"Sounds/02.wav", "TxtFiles/Kinds.txt", "floppy/Kovalt.DB"}) {
        const QString full = dir.filePath(QString::fromLatin1(file));
        QDir().mkpath(QFileInfo(full).absolutePath());
        QFile f(full);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    EngineConfig config;
    config.setDrive(u'A', dir.filePath(QStringLiteral("floppy")));
    QCOMPARE(winpath::resolve(path, dir.path(), config), dir.filePath(expected));
}

void TstEnginePaths::unmappedDrive() {
    try {
        // The mapping is empty, so drive B must raise an error instead of falling back to some
        // folder.
        winpath::resolve(QStringLiteral("B:\\x"), QString(), EngineConfig());
        QFAIL("an unmapped drive resolved");
    } catch (const KovaltError& e) {
        QCOMPARE(e.message(), QStringLiteral("Drive not configured: B:"));
    }
    QVERIFY(winpath::hasDriveLetter(QStringLiteral("a:\\")));
    QVERIFY(!winpath::hasDriveLetter(QStringLiteral("Sounds\\02.wav")));
}

// Nothing here opens a window, so the test needs no display.
QTEST_GUILESS_MAIN(TstEnginePaths)
#include "tst_enginepaths.moc"
