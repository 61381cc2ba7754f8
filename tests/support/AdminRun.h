#pragma once
// Runs the kovalt-admin built beside the test program, with the test's environment (which carries
// the temporary catalogue's KOVALT_ENGINE_CONFIG), and gives back its exit code and output.
// Include as "support/AdminRun.h".
//
//   const support::AdminResult r = support::admin({"check"});
//   support::admin({"import", "-"}, csvBytes);            // standard input
//   support::admin({"exchange"}, {}, "it_IT.UTF-8");      // under another language

#include <QByteArray>
#include <QCoreApplication>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace support {

struct AdminResult {
    int code;
    QString out;
    QString err;
};

inline AdminResult admin(const QStringList& arguments, const QByteArray& input = {}, const QString& lang = {}) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!lang.isEmpty()) {
        env.insert(QStringLiteral("LANG"), lang);
        env.insert(QStringLiteral("LC_ALL"), lang);
    }
    process.setProcessEnvironment(env);
    process.start(QCoreApplication::applicationDirPath() + QStringLiteral("/kovalt-admin"), arguments);
    process.waitForStarted();
    process.write(input);
    process.closeWriteChannel();
    process.waitForFinished(60000);
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

} // namespace support
