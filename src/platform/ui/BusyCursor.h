#pragma once
// The wait cursor while a read or write of the catalogue waits for another program's change to end:
// shown once a wait lasts long enough to be seen, and taken away as soon as the event loop runs
// again (before a message box about the wait is answered), so a short wait never flickers it.

namespace ui {

// Installs the wait cursor as the process's notice of a long wait (see platform/BusyWait.h). Call
// once after the QApplication exists; calling again changes nothing.
void showWaitCursorWhileBusy();

} // namespace ui
