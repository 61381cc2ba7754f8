// The program's one voice: the real device unless a test installed another.
#include "platform/sound/SoundDevice.h"

#include <QCoreApplication>
#include <QLibrary>

#include <memory>

namespace {

SoundDevice* installed = nullptr;

// The real voice lives in a module beside the executable, loaded at the first sound: Qt Multimedia
// and the twenty-odd libraries it brings stay out of start-up. No module, or no application yet:
// silence, as for a machine without audio.
class ModuleSoundDevice : public SoundDevice {
public:
    void play(const QString& resolvedPath) override {
        if (SoundDevice* device = loaded())
            device->play(resolvedPath);
    }
    void stop() override {
        if (m_device)
            m_device->stop();
    }

private:
    SoundDevice* loaded() {
        if (m_tried || !QCoreApplication::instance())
            return m_device.get();
        m_tried = true;
        QLibrary module(QCoreApplication::applicationDirPath() + QStringLiteral("/kovalt_sound_qt"));
        using Factory = SoundDevice* (*)();
        if (const auto create = reinterpret_cast<Factory>(module.resolve("kovalt_create_sound_device")))
            m_device.reset(create());
        else
            qWarning("kovalt: no sound: %s", qPrintable(module.errorString()));
        return m_device.get(); // the module stays loaded for the program's life (QLibrary never unloads here)
    }

    bool m_tried = false;
    std::unique_ptr<SoundDevice> m_device;
};

} // namespace

SoundDevice& soundDevice() {
    static ModuleSoundDevice real;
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
