#include "ProgressLine.h"

#include <QStringList>
#include <string_view>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace admin {

namespace {

// A terminal that can take a carriage return and an erase-line sequence.
bool stderrIsTerminal() {
    const char* term = std::getenv("TERM");
    return ::isatty(STDERR_FILENO) == 1 && !(term && std::string_view(term) == "dumb");
}

void draw(const QString& line) {
    // \r to the line's start, \033[K erases what a longer earlier line left.
    const QByteArray bytes = "\r" + line.toLocal8Bit() + "\033[K";
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fflush(stderr);
}

} // namespace

ProgressLine::ProgressLine(const QString& label, qint64 total, const QString& unit)
    : m_label(label), m_unit(unit), m_total(total) {
    if (stderrIsTerminal())
        m_ticker = std::thread([this] { tick(); });
}

ProgressLine::~ProgressLine() {
    if (!m_ticker.joinable())
        return;
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    m_ticker.join();
    draw(QString()); // wiped: the command's own output follows on a clean line
}

QString ProgressLine::text(const QString& label, qint64 done, qint64 total, qint64 count, const QString& unit,
                           qint64 seconds) {
    QStringList parts;
    if (total > 0)
        parts << QStringLiteral("%1%").arg(qBound<qint64>(0, done * 100 / total, qint64(100)));
    if (count >= 0)
        parts << QStringLiteral("%1 %2").arg(count).arg(unit);
    parts << QStringLiteral("%1 s").arg(seconds);
    return label + QStringLiteral(": ") + parts.join(QStringLiteral(" \u00b7 "));
}

void ProgressLine::tick() {
    const auto start = std::chrono::steady_clock::now();
    std::unique_lock lock(m_mutex);
    // The first line after a moment: a command that ends at once draws nothing.
    while (!m_wake.wait_for(lock, std::chrono::milliseconds(100), [this] { return m_stop; })) {
        const auto elapsed = std::chrono::steady_clock::now() - start;
        if (elapsed < std::chrono::milliseconds(300))
            continue;
        draw(text(m_label, m_done.load(std::memory_order_relaxed), m_total,
                  m_count.load(std::memory_order_relaxed), m_unit,
                  std::chrono::duration_cast<std::chrono::seconds>(elapsed).count()));
    }
}

} // namespace admin
