// The process's bound on waits for another program's change, and the notice of a long wait.

#include "platform/BusyWait.h"

#include <QByteArray>
#include <QtGlobal>

#include <utility>

namespace busywait {

namespace {
std::chrono::milliseconds processBound = kWindows;
std::function<void()> longWaitNotice;
std::function<void()> ranOutNotice;
bool refusing = false;
} // namespace

void setBound(std::chrono::milliseconds bound) {
    processBound = bound;
}

std::chrono::milliseconds bound() {
    bool ok = false;
    const int fromEnvironment = qEnvironmentVariableIntValue("KOVALT_BUSY_WAIT_MS", &ok);
    if (ok && fromEnvironment >= 0)
        return std::chrono::milliseconds(fromEnvironment);
    return processBound;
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
