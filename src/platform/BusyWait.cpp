// The process's bound on waits for another program's change, and the notice of a long wait.

#include "platform/BusyWait.h"

#include <QByteArray>
#include <QtGlobal>

#include <atomic>
#include <utility>

namespace busywait {

namespace {
// Set at start-up; read by every thread whose statement waits (local SQL runs queries side by side).
std::atomic<std::chrono::milliseconds::rep> processBound = kWindows.count();
std::function<void()> longWaitNotice;
std::function<void()> ranOutNotice;
std::atomic<bool> refusing = false;
} // namespace

void setBound(std::chrono::milliseconds bound) {
    processBound = bound.count();
}

std::chrono::milliseconds bound() {
    bool ok = false;
    const int fromEnvironment = qEnvironmentVariableIntValue("KOVALT_BUSY_WAIT_MS", &ok);
    if (ok && fromEnvironment >= 0)
        return std::chrono::milliseconds(fromEnvironment);
    return std::chrono::milliseconds(processBound.load());
}

void setWaitNotice(std::function<void()> notice) {
    longWaitNotice = std::move(notice);
}

void waitIsLong() {
    if (longWaitNotice)
        longWaitNotice();
}

void setRanOutNotice(std::function<void()> notice) {
    ranOutNotice = std::move(notice);
}

void waitRanOut() {
    if (ranOutNotice)
        ranOutNotice();
}

void setRefusingAtOnce(bool on) {
    refusing = on;
}

bool refusingAtOnce() {
    return refusing;
}

} // namespace busywait
