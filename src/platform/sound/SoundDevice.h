#pragma once
// The one voice of the program. The real device plays through Qt Multimedia, in a module loaded at
// the first sound; tests install a recording stand-in. Only one sound plays at a time: play() cuts whatever is playing.

#include <QString>
#include <QStringList>

class SoundDevice {
public:
    virtual ~SoundDevice() = default;
    virtual void play(const QString& resolvedPath) = 0; // asynchronous; unplayable file: silence
    virtual void stop() = 0;
};

SoundDevice& soundDevice();
void setSoundDevice(SoundDevice* device); // nullptr restores the real device; not owned

// Test stand-in: records every call, installs itself for its lifetime.
class RecordingSoundDevice : public SoundDevice {
public:
    RecordingSoundDevice();
    ~RecordingSoundDevice() override;
    void play(const QString& resolvedPath) override;
    void stop() override;
    QStringList played; // resolved paths, in order
    int stops = 0;
    QString playing;    // what the one voice holds now ("" after stop)
};
