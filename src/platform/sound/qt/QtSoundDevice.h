#pragma once
// The real voice: one QSoundEffect per file, created on first use and kept, so a repeated sound
// starts without reloading. Playing stops the effect that holds the voice first.

#include <QHash>
#include <QPointer>
#include <QSoundEffect>

#include "platform/sound/SoundDevice.h"

class QtSoundDevice : public SoundDevice {
public:
    void play(const QString& resolvedPath) override;
    void stop() override;
    // The file that holds the voice now; empty after stop() or a file that could not be played.
    QString current() const { return m_current; }
    // The effect loaded for a file, or nullptr: lets tests see that a cut sound really stopped.
    QSoundEffect* effectFor(const QString& resolvedPath) const { return m_effects.value(resolvedPath); }

private:
    QHash<QString, QPointer<QSoundEffect>> m_effects;
    QString m_current;
};
