#pragma once
// A window's sound component, bound to one WAV file named relative to the current working directory
// (Windows-style literal such as "Sounds\02.wav"). Play hands it to the program's one voice and returns
// at once; a new sound cuts the one playing; a missing file or device is silence, never a message.

#include <QObject>
#include <QString>

class SoundPlayer : public QObject {
    Q_OBJECT
public:
    SoundPlayer(const QString& fileLiteral, QObject* parent);
    QString fileName() const { return m_literal; }
    void Play();
    void Stop();

private:
    QString m_literal;
};
