#pragma once
// The wait cursor while a read or write of the catalogue waits for another program's change to end:
// shown once a wait lasts long enough to be seen, and taken away as soon as the event loop runs
// again (before a message box about the wait is answered), so a short wait never flickers it. Once a
// wait ran out, the other reads until the event loop runs again give up at once: a handler that reads
// several records (a paint of the grid) keeps the window frozen for one wait, not one per record.

namespace ui {

// Installs the wait cursor as the process's notice of a long wait (see platform/BusyWait.h). Call
// once after the QApplication exists; calling again changes nothing.
void showWaitCursorWhileBusy();

} // namespace ui
