/*
 * Turns SIGINT and SIGTERM into a number that ordinary code polls; before noteStopSignals() both
 * keep their earlier action.
 */
#include "StopSignals.h"

#include <csignal>

namespace reportcli {
namespace {

volatile std::sig_atomic_t noted = 0;

extern "C" void noteSignal(int signal) {
    // A later signal overwrites an earlier one.
    noted = signal;
}

} // namespace

void noteStopSignals() {
    struct sigaction action {};
    action.sa_handler = noteSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

bool stopRequested() {
    return noted != 0;
}

int stopSignal() {
    return noted;
}

} // namespace reportcli
