#pragma once
// SIGINT and SIGTERM asking a long command to stop: the handler only notes the signal, and the
// command, asking between pages, stops there and removes what it had begun to write.

namespace reportcli {

// From here on SIGINT and SIGTERM are noted instead of ending the program at once.
void noteStopSignals();
// Whether one of them came, and which (0: none).
bool stopRequested();
int stopSignal();

} // namespace reportcli
