// The entry point of the sound module: the program loads it at its first sound (see SoundDevice.cpp).
#include <QtGlobal>

#include "platform/sound/qt/QtSoundDevice.h"

extern "C" Q_DECL_EXPORT SoundDevice* kovalt_create_sound_device() {
    return new QtSoundDevice;
}
