// The wait cursor for waits on another program: set when a wait is told, restored at the next turn
// of the event loop. The UI thread is blocked inside the wait, so nothing can be drawn meanwhile; the
// cursor is the one sign the window gives.

#include "platform/ui/BusyCursor.h"

#include <QApplication>
#include <QCursor>
#include <QThread>
#include <QTimer>

#include "platform/BusyWait.h"

namespace ui {

namespace {

bool cursorShown = false;

// A statement of local SQL waits on a thread of its own while the windows' thread waits for it: only
// the windows' thread touches the cursor and the event loop.
bool onTheWindowsThread() {
    return qApp && QThread::currentThread() == qApp->thread();
}

void showUntilTheEventLoopRuns() {
    if (cursorShown || !onTheWindowsThread())
        return;
    cursorShown = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QTimer::singleShot(0, qApp, [] {
        QApplication::restoreOverrideCursor();
        cursorShown = false;
    });
}

void refuseUntilTheEventLoopRuns() {
    if (busywait::refusingAtOnce() || !onTheWindowsThread())
        return;
    busywait::setRefusingAtOnce(true);
    QTimer::singleShot(0, qApp, [] { busywait::setRefusingAtOnce(false); });
}

} // namespace

void showWaitCursorWhileBusy() {
    busywait::setWaitNotice(&showUntilTheEventLoopRuns);
    busywait::setRanOutNotice(&refuseUntilTheEventLoopRuns);
}

} // namespace ui
