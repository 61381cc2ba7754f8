#pragma once
// The benchmarks' memory readings: a size line of /proc/self/status such as "VmRSS:" (resident now)
// or "VmHWM:" (the peak), in kilobytes; -1 when it cannot be read.

#include <QByteArray>
#include <QFile>

inline long statusKb(const char* key) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(int(qstrlen(key))).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}
