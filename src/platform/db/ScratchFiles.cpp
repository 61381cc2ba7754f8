// Scratch table files and the removal of those killed processes left (see ScratchFiles.h).

#include "platform/db/ScratchFiles.h"

#include <cerrno>
#include <signal.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace db::scratch {

QString path(const QString& folder, const QString& name, qint64 pid) {
    return QDir(folder).absoluteFilePath(QStringLiteral(".%1.%2.partial").arg(name).arg(pid));
}

bool stillRunning(qint64 pid) {
    // Signal 0 delivers nothing and only asks whether the process exists. EPERM means that it
    // does, under another user.
    return pid == QCoreApplication::applicationPid() || ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

void removeAbandoned(const QString& folder, const QString& name) {
    const QString prefix = u'.' + name + u'.';
    const QDir dir(folder);
    // The names begin with a dot, so only QDir::Hidden lists them.
    const QStringList leftovers = dir.entryList(
        {prefix + QStringLiteral("*.partial"), prefix + QStringLiteral("*.partial-journal")},
        QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& file : leftovers) {
        // ".Films.812.partial-journal" becomes "812.partial-journal" here, then "812".
        QString pidText = file.mid(prefix.size());
        pidText.truncate(pidText.indexOf(QLatin1String(".partial")));
        bool ok = false;
        const qint64 pid = pidText.toLongLong(&ok);
        // kill() takes zero and negative numbers as process groups, so only a positive number may
        // reach stillRunning().
        if (!ok || pid <= 0)
            continue;
        if (!stillRunning(pid))
            QFile::remove(dir.filePath(file));
    }
}

} // namespace db::scratch
