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

// The windows in creation order (empty before createWindows and after destroyWindows).
QList<QWidget*> windows();

// Destroys every window in reverse order and clears the global references.
void destroyWindows();

} // namespace app
