// Window sizes in an INI file beside the engine's configuration.
#include "scanwindow/RememberedSize.h"

#include <QFileInfo>
#include <QSettings>

#include "platform/EngineConfig.h"

namespace windowsize {

namespace {

QString settingsPath() {
    return QFileInfo(EngineConfig::defaultPath()).absolutePath() + QStringLiteral("/windows.ini");
}

} // namespace

QSize remembered(const QString& window, QSize fallback) {
    const QSettings settings(settingsPath(), QSettings::IniFormat);
    // A missing key yields a default QSize of -1 by -1, which the next line rejects.
    const QSize size = settings.value(window + QStringLiteral("/size")).toSize();
    // A zero width or height is refused too: 0 by 400 is valid to Qt but empty, so the fallback is
    // used.
    return size.isValid() && !size.isEmpty() ? size : fallback;
}

void remember(const QString& window, QSize size) {
    QSettings settings(settingsPath(), QSettings::IniFormat);
    // The key must match the one remembered() reads.
    settings.setValue(window + QStringLiteral("/size"), size);
}

} // namespace windowsize
