// A window's sound component: resolves its literal against the current directory at each play.
#include "platform/sound/SoundPlayer.h"

#include "platform/EngineConfig.h"
#include "platform/WinPath.h"
#include "platform/sound/SoundDevice.h"

SoundPlayer::SoundPlayer(const QString& fileLiteral, QObject* parent)
    : QObject(parent), m_literal(fileLiteral) {}

void SoundPlayer::Play() {
    // Sound paths never carry a drive letter, so the engine configuration is not consulted.
    QString path;
    try {
        path = winpath::resolve(m_literal, QString(), EngineConfig());
    } catch (...) {
        return; // an unplayable name is silence, never a message
    }
    soundDevice().play(path);
}

void SoundPlayer::Stop() {
    soundDevice().stop();
}
