#pragma once
// The benchmarks' clock readings: elapsed milliseconds, and the median of repeated runs (the
// middle run, so one run disturbed by the machine does not move the figure).

#include <algorithm>
#include <functional>

#include <QElapsedTimer>
#include <QList>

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
