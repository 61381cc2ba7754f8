#pragma once
// The table engine's configuration, kept outside the program: alias -> folder, drive letter -> folder.
// File: $KOVALT_ENGINE_CONFIG, else $XDG_CONFIG_HOME/kovalt/engine.ini (XDG default ~/.config).
// kovalt-admin writes it; the program writes only drive A, when the floppy prompt's "Choose folder..."
// maps it (mapDrive).

#include <QChar>
#include <QMap>
#include <QString>

class EngineConfig {
public:
    static QString defaultPath();
    // Reads the file; a missing file gives an empty configuration (every lookup then fails clearly).
    // The file is read again only when it has changed since (a stat tells).
    static EngineConfig load(const QString& path = defaultPath());
    // Written beside and renamed over, so a failed save keeps the former file. Throws KovaltError.
    void save(const QString& path = defaultPath()) const;

    // Empty string when not configured. Alias names compare without regard to case.
    QString aliasFolder(const QString& alias) const;
    void setAlias(const QString& alias, const QString& folder);
    QMap<QString, QString> aliases() const { return m_aliases; }

    // Empty string when the letter is not mapped. Letters compare without regard to case.
    QString driveFolder(QChar letter) const;
    void setDrive(QChar letter, const QString& folder);
    QMap<QChar, QString> drives() const { return m_drives; }

    // Maps drive `letter` to `folder` (made absolute) in the configuration file at `path`, keeping
    // everything else in it, and saves it as save() does. Both kovalt-admin's "drive" command and the
    // program's own floppy prompt go through here. A folder that does not exist, or a file, is refused
    // naming it and the system's reason, the file left as it was. Returns the absolute folder; throws
    // KovaltError.
    static QString mapDrive(QChar letter, const QString& folder, const QString& path = defaultPath());

private:
    static EngineConfig read(const QString& path);

    QMap<QString, QString> m_aliases; // key upper case
    QMap<QChar, QString> m_drives;    // key upper case
};
