#pragma once
// The title entry window reads and writes its pick lists beside the program. So that no test touches
// the lists of the build tree (or another test's), the test program copies itself into a temporary
// folder with an empty TxtFiles folder and runs the tests from there; the copy is removed afterwards.
// The FFmpeg module and the film-reading helper, which the program finds in its own folder, go along.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace relocated {

inline const char* marker = "KOVALT_TEST_RELOCATED";

inline int runFromCopy(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString self = QCoreApplication::applicationFilePath();
    const QString copy = dir.filePath(QFileInfo(self).fileName());
    if (!dir.isValid() || !QFile::copy(self, copy) || !QDir(dir.path()).mkpath(QStringLiteral("TxtFiles"))) {
        qCritical("cannot copy the test program into %s", qPrintable(dir.path()));
        return 1;
    }
    QFile::setPermissions(copy, QFile::permissions(self));
    const QString module = QStringLiteral("kovalt_media_ffmpeg.so");
    QFile::copy(QFileInfo(self).dir().filePath(module), dir.filePath(module));
    // The film-reading helper, which the program starts from its own folder, too.
    const QString helper = QStringLiteral("kovalt-probe");
    QFile::copy(QFileInfo(self).dir().filePath(helper), dir.filePath(helper));
    QFile::setPermissions(dir.filePath(helper), QFile::permissions(QFileInfo(self).dir().filePath(helper)));
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(marker), QStringLiteral("1"));
    child.setProcessEnvironment(env);
    child.start(copy, QCoreApplication::arguments().mid(1));
    if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit)
        return 1;
    return child.exitCode();
}

// The folder the windows read their pick lists from while the tests run.
inline QString listFolder() {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/TxtFiles");
}

} // namespace relocated

#define KOVALT_RELOCATED_TEST_MAIN(TestObject)                                                               \
    int main(int argc, char** argv) {                                                                        \
        if (!qEnvironmentVariableIsSet(relocated::marker))                                                   \
            return relocated::runFromCopy(argc, argv);                                                       \
        QApplication app(argc, argv);                                                                        \
        TestObject tc;                                                                                       \
        return QTest::qExec(&tc, argc, argv);                                                                \
    }
