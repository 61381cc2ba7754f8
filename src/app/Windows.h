#pragma once
// Start-up's window set: the eighteen windows created once, hidden, in their fixed order with the
// main menu first, each reachable through its global reference.

#include <QList>
#include <QStringList>

class QWidget;

namespace app {

// Creates the windows in order and assigns their global references. When a window cannot be
// created (the statistics window's catalogue table does not open), the error appears in the
// standard error box, the windows already made are destroyed and the result is false.
// `arguments` is the command line; the title entry window inspects its first argument.
bool createWindows(const QStringList& arguments);

// The program's start: the main menu first, the other windows right after its first paint.
// Before the menu exists, the statistics window's catalogue table is opened (an unreachable
// catalogue is reported as by createWindows and the result is false) and a file named on the command
// line is inspected by the title entry window, created for it with the window before it. The other
// windows follow in their fixed order once the menu has been painted, or at once when the user reaches
// for the menu (a click or a key) before then. A window that fails then ends the program with status 1.
bool createMenuFirst(const QStringList& arguments);

// Creates at once whatever createMenuFirst left for later; false (error shown, windows destroyed)
// when a window cannot be created. Nothing to do after createWindows.
bool createRemainingWindows();

// True while createMenuFirst has windows left to create.
bool windowsPending();

// The windows in creation order (empty before createWindows and after destroyWindows).
QList<QWidget*> windows();

// Destroys every window in reverse order and clears the global references.
void destroyWindows();

} // namespace app
