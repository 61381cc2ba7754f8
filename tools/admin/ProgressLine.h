#pragma once
// A progress line on standard error for kovalt-admin's long commands (import, export, backup,
// restore, exchange, reindex, scan). Shown only when standard error is a terminal, so scripts and
// tests see exactly the output they always saw. The command only moves counters; a ticker thread
// redraws the line at most ten times a second, and the line is wiped when the command ends, however
// it ends, before its result or error is printed.
//
//   ProgressLine progress("import", fileSize);   // the total of what percent is counted in; 0: none
//   progress.setDone(bytesRead);                  // percent
//   progress.setCount(records);                   // "records" shown beside it

#include <QString>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace admin {

class ProgressLine {
public:
    // `unit` names what setCount counts ("records", "films").
    explicit ProgressLine(const QString& label, qint64 total = 0, const QString& unit = QStringLiteral("records"));
    ~ProgressLine();
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    void setDone(qint64 done) { m_done.store(done, std::memory_order_relaxed); }
    void setCount(qint64 count) { m_count.store(count, std::memory_order_relaxed); }

    // The text drawn for these figures: "import: 45% · 123456 records · 12 s". Apart for its test.
    static QString text(const QString& label, qint64 done, qint64 total, qint64 count, const QString& unit,
                        qint64 seconds);

private:
    void tick();

    const QString m_label;
    const QString m_unit;
    const qint64 m_total;
    std::atomic<qint64> m_done{0};
    std::atomic<qint64> m_count{-1};
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stop = false;
    std::thread m_ticker; // not started when standard error is no terminal
};

} // namespace admin
