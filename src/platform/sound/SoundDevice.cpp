// The program's one voice: the real device unless a test installed another.
#include "platform/sound/SoundDevice.h"

#include "platform/sound/QtSoundDevice.h"

namespace {
SoundDevice* installed = nullptr;
} // namespace

SoundDevice& soundDevice() {
    static QtSoundDevice real;
    return installed ? *installed : real;
}

void setSoundDevice(SoundDevice* device) {
    installed = device;
}

RecordingSoundDevice::RecordingSoundDevice() {
    setSoundDevice(this);
}

RecordingSoundDevice::~RecordingSoundDevice() {
    if (&soundDevice() == this)
        setSoundDevice(nullptr);
}

void RecordingSoundDevice::play(const QString& resolvedPath) {
    played << resolvedPath;
    playing = resolvedPath; // the new sound takes the one voice from whatever held it
}

void RecordingSoundDevice::stop() {
    ++stops;
    playing.clear();
}
