#pragma once
// The benchmarks' clock readings (elapsed milliseconds, the median of repeated runs: the middle run,
// so one run disturbed by the machine does not move the figure) and the record counts they run at.

#include <algorithm>
#include <functional>

#include <QElapsedTimer>
#include <QList>
#include <QStringList>

inline double ms(const QElapsedTimer& timer) {
    return double(timer.nsecsElapsed()) / 1e6;
}

inline double median(QList<double> values) {
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values[values.size() / 2];
}

// The median, in milliseconds, of `runs` runs of `work`.
inline double medianMs(int runs, const std::function<void()>& work) {
    QList<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        times << ms(timer);
    }
    return median(times);
}

// The record counts a benchmark runs at: the numbers on its command line (after the program's
// name), else `defaults`.
inline QList<int> recordCounts(const QStringList& arguments, const QList<int>& defaults) {
    QList<int> counts;
    for (const QString& argument : arguments.mid(1))
        counts << argument.toInt();
    return counts.isEmpty() ? defaults : counts;
}
