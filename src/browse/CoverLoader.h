#pragma once
// The rule every window uses to show a film's cover: the stored path's picture decoded at the size
// it is drawn, or the placeholder cover when the path is empty or the picture cannot be loaded.

#include <QImage>
#include <QSize>
#include <QString>

class EngineConfig;

namespace cover {

// The placeholder cover picture (265 x 345).
QImage placeholder();

// Never throws and never reports: any failure (no file, a folder, unreadable, corrupt, truncated,
// too large, an unmapped drive letter) gives the placeholder. The stored path is written the
// Windows way and found whatever the case of its components.
QImage load(const QString& storedPath, QSize bounds, const EngineConfig& config);

// True when load() would show the file itself rather than the placeholder.
bool loadable(const QString& storedPath, QSize bounds, const EngineConfig& config);

} // namespace cover
