// The real voice over Qt Multimedia: asynchronous, never looping, silent when it cannot play.
#include "platform/sound/qt/QtSoundDevice.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QUrl>

void QtSoundDevice::play(const QString& resolvedPath) {
    stop();
    // A missing file is silence: no effect is made for it, so Qt Multimedia has nothing to complain of.
    const QFileInfo info(resolvedPath);
    if (!info.isFile() || !info.isReadable())
        return;
    QSoundEffect* effect = m_effects.value(resolvedPath);
    if (!effect) {
        // Parented to the application, so the effects go before the multimedia backend at exit.
        effect = new QSoundEffect(QCoreApplication::instance());
        effect->setLoopCount(1);
        effect->setSource(QUrl::fromLocalFile(info.absoluteFilePath()));
        m_effects.insert(resolvedPath, effect);
    }
    m_current = resolvedPath;
    // Loading is asynchronous; play() before the file is loaded starts it once loaded. Without an
    // audio device the effect simply stays silent.
    effect->play();
}

void QtSoundDevice::stop() {
    if (QSoundEffect* effect = m_effects.value(m_current))
        effect->stop();
    m_current.clear();
}
