// The hold files that tell processes sharing a table apart: kept where only the user can write,
// never through a link another user planted, and a wait for another process's hold that ends when
// the busy wait does.
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/db/EngineError.h"
#include "platform/db/HoldFolder.h"
#include "platform/db/ProcessHold.h"

namespace {

QString holdName(const QString& table) {
    return QString::fromLatin1(QCryptographicHash::hash(table.toUtf8(), QCryptographicHash::Sha1).toHex()) + ".hold";
}

mode_t modeOf(const QString& path) {
    struct stat info {};
    ::lstat(QFile::encodeName(path).constData(), &info);
    return info.st_mode & 07777;
}

// Environment variables set for one test, as they were afterwards.
class Environment {
public:
    void set(const char* name, const QByteArray& value) {
        m_saved.append({name, qgetenv(name), qEnvironmentVariableIsSet(name)});
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    ~Environment() {
        for (auto it = m_saved.crbegin(); it != m_saved.crend(); ++it)
            it->wasSet ? qputenv(it->name, it->value) : qunsetenv(it->name);
    }

private:
    struct Saved {
        const char* name;
        QByteArray value;
        bool wasSet;
    };
    QList<Saved> m_saved;
};

} // namespace

class TstProcessHold : public QObject {
    Q_OBJECT
private slots:
    void foldersOthersCouldBendAreRefused_data();
    void foldersOthersCouldBendAreRefused();
    void runtimeFolderFirst();
    void plantedHoldLinkIsNotFollowed();
    void waitEndsWithTheBusyWait();
};

void TstProcessHold::foldersOthersCouldBendAreRefused_data() {
    QTest::addColumn<QString>("planted"); // what stands where the folder is to be
    QTest::addColumn<QString>("refusal"); // empty: taken
    QTest::newRow("nothing: made 0700") << "" << "";
    QTest::newRow("an older folder of ours, 0755: narrowed") << "0755" << "";
    QTest::newRow("a link to a folder elsewhere") << "link" << "it is a link";
    QTest::newRow("a folder anyone may write") << "0777" << "others may write in it";
    QTest::newRow("another user's folder") << "other" << "it belongs to another user";
    QTest::newRow("a file") << "file" << "it is not a folder";
}

// Without a runtime folder, the hold files live in kovalt-holds-<uid> under the temporary folder:
// whatever another user planted there first is refused, checked without following a link.
void TstProcessHold::foldersOthersCouldBendAreRefused() {
    QFETCH(QString, planted);
    QFETCH(QString, refusal);
    QTemporaryDir tmp, elsewhere;
    Environment env;
    env.set("XDG_RUNTIME_DIR", QByteArray());
    env.set("TMPDIR", QFile::encodeName(tmp.path()));
    const QString folder = tmp.filePath(QStringLiteral("kovalt-holds-%1").arg(::getuid()));
    QCOMPARE(db::processhold::holdFolderPath(), folder);
    const QByteArray name = QFile::encodeName(folder);
    if (planted == "link") {
        QVERIFY(QFile::link(elsewhere.path(), folder));
    } else if (planted == "file") {
        QFile file(folder);
        QVERIFY(file.open(QIODevice::WriteOnly));
    } else if (!planted.isEmpty()) {
        QVERIFY(::mkdir(name.constData(), 0700) == 0);
        QVERIFY(::chmod(name.constData(), planted == "other" ? 0700 : planted.toUInt(nullptr, 8)) == 0);
        if (planted == "other") {
            if (::getuid() != 0)
                QSKIP("giving a folder to another user needs root");
            QVERIFY(::chown(name.constData(), 65534, 65534) == 0);
        }
    }
    const QString table = tmp.filePath("Kovalt.DB");
    try {
        db::processhold::acquireShared(table);
        db::processhold::releaseShared(table);
        QVERIFY2(refusal.isEmpty(), "taken where it should be refused");
        QCOMPARE(modeOf(folder), mode_t(0700));
    } catch (const db::EngineError& e) {
        QVERIFY2(!refusal.isEmpty(), qPrintable(e.message()));
        QCOMPARE(e.message(), QStringLiteral("Cannot keep the catalogue's hold files in %1 (%2)").arg(folder, refusal));
    }
    QVERIFY(QDir(elsewhere.path()).isEmpty()); // nothing was made through the link
}

// A runtime folder of the user's own holds them, in a folder of its own.
void TstProcessHold::runtimeFolderFirst() {
    QTemporaryDir runtime, tmp;
    QVERIFY(::chmod(QFile::encodeName(runtime.path()).constData(), 0700) == 0);
    Environment env;
    env.set("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    env.set("TMPDIR", QFile::encodeName(tmp.path()));
    const QString table = tmp.filePath("Kovalt.DB");
    db::processhold::acquireShared(table);
    QVERIFY(QFileInfo::exists(runtime.filePath("kovalt/" + holdName(table))));
    db::processhold::releaseShared(table);
    QVERIFY(QDir(tmp.path()).isEmpty());
    // One anyone may write is no runtime folder: the temporary folder's is used.
    QVERIFY(::chmod(QFile::encodeName(runtime.path()).constData(), 0777) == 0);
    QCOMPARE(db::processhold::holdFolderPath(), tmp.filePath(QStringLiteral("kovalt-holds-%1").arg(::getuid())));
}

// A link standing for the hold file is never followed: the file it names is not made.
void TstProcessHold::plantedHoldLinkIsNotFollowed() {
    QTemporaryDir tmp, elsewhere;
    Environment env;
    env.set("XDG_RUNTIME_DIR", QByteArray());
    env.set("TMPDIR", QFile::encodeName(tmp.path()));
    const QString folder = db::processhold::holdFolderPath();
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0700) == 0);
    const QString table = tmp.filePath("Kovalt.DB");
    QVERIFY(QFile::link(elsewhere.filePath("made-by-the-hold"), folder + "/" + holdName(table)));
    db::processhold::acquireShared(table);
    db::processhold::releaseShared(table);
    QVERIFY(!QFileInfo::exists(elsewhere.filePath("made-by-the-hold")));
}

// Another process empties the table (its exclusive hold stands for it): taking the shared hold waits
// as long as the busy wait says, then fails as busy with the plain message.
void TstProcessHold::waitEndsWithTheBusyWait() {
    QTemporaryDir tmp;
    Environment env;
    env.set("XDG_RUNTIME_DIR", QByteArray());
    env.set("TMPDIR", QFile::encodeName(tmp.path()));
    env.set("KOVALT_BUSY_WAIT_MS", "300");
    const QString table = tmp.filePath("Kovalt.DB");
    const QString folder = db::processhold::holdFolderPath();
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0700) == 0);
    // A descriptor of its own is a lock of its own, as another process's would be.
    const int other = ::open(QFile::encodeName(folder + "/" + holdName(table)).constData(), O_RDWR | O_CREAT, 0600);
    QVERIFY(other >= 0);
    QVERIFY(::flock(other, LOCK_EX | LOCK_NB) == 0);
    try {
        db::processhold::acquireShared(table);
        QFAIL("the shared hold was taken beside an exclusive one");
    } catch (const db::EngineError& e) {
        QCOMPARE(e.kind(), db::EngineError::Kind::Busy);
        QCOMPARE(e.message(), QString::fromUtf8(db::kChangedElsewhere));
    }
    ::close(other);
    db::processhold::acquireShared(table); // let go: taken at once
    db::processhold::releaseShared(table);
}

QTEST_GUILESS_MAIN(TstProcessHold)
#include "tst_processhold.moc"
