#pragma once
// What the program does besides its normal start: writing its icon for the desktop entry, and a
// tour that photographs every window it can reach (for the documentation).

#include <QStringList>
#include <optional>

namespace app {

// "--write-icon <file.png>" writes the application icon and returns the exit status; otherwise
// nothing happens and the result is empty.
std::optional<int> runToolOptions(const QStringList& arguments);

// When KOVALT_SCREENSHOT_DIR is set: once the menu is up, shows each reachable window in turn,
// saves it there as a PNG and quits. Needs the windows created.
void startScreenshotTourIfAsked();

// When KOVALT_QUIT_WHEN_SHOWN is set: as soon as the menu has been painted on screen, writes
// "menu shown" on the standard output, then "windows made" once every window exists, and quits
// (start-up is measured this way). Set to "menu", it quits right after the menu is shown.
void quitWhenMenuShownIfAsked();

} // namespace app
