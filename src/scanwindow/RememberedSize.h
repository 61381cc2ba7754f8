#pragma once
// The size a user gave a resizable window, kept between runs in windows.ini beside the engine's
// configuration file ($XDG_CONFIG_HOME/kovalt/): one [window] group per window, by its object name.

#include <QSize>
#include <QString>

namespace windowsize {

// The size last remembered for `window`, or `fallback` when none (or the file cannot be read).
QSize remembered(const QString& window, QSize fallback);
// Remembers `size` for `window`; a file that cannot be written is passed over (the size is a comfort,
// not data).
void remember(const QString& window, QSize size);

} // namespace windowsize
