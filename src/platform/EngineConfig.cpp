// Reads and writes the engine configuration file: an [aliases] and a [drives] section of NAME=folder.

#include "platform/EngineConfig.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <optional>

#include "platform/Error.h"
#include "platform/FileStampCache.h"
#include "platform/FileReplace.h"
#include "platform/FolderAccess.h"

// A variable that is set but empty counts as unset. With neither variable set and the home folder
// /home/u, the result is /home/u/.config/kovalt/engine.ini.
QString EngineConfig::defaultPath() {
    const QString explicitPath = qEnvironmentVariable("KOVALT_ENGINE_CONFIG");
    if (!explicitPath.isEmpty())
        return explicitPath;
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/kovalt/engine.ini");
}

// The configuration is read once per change of the file: opening a table asks for it every time.
EngineConfig EngineConfig::load(const QString& path) {
    // One cache serves the whole process. Callers get a configuration by value, so changing it
    // affects neither the cache nor the file until save().
    static FileStampCache<EngineConfig> cache;
    return cache.get(path, [](const QString& file) { return read(file); });
}

// Lines that fit no rule are skipped without an error, as are entries before the first section
// header or in an unknown section. When a name occurs twice, the later line wins, because the
// setters replace.
EngineConfig EngineConfig::read(const QString& path) {
    EngineConfig config;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return config;
    QTextStream in(&file);
    QString section;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            section = line.mid(1, line.size() - 2).trimmed().toLower();
            continue;
        }
        // Splits at the first '=', so a folder may contain one: "A=/mnt/x=y" gives A and /mnt/x=y.
        // A line with no '=' or with nothing before it is skipped.
        const qsizetype eq = line.indexOf(u'=');
        if (eq <= 0)
            continue;
        const QString name = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1).trimmed();
        if (section == QLatin1String("aliases"))
            config.setAlias(name, value);
        else if (section == QLatin1String("drives") && name.size() == 1 && name[0].isLetter())
            config.setDrive(name[0], value);
    }
    return config;
}

// The folders are checked before anything is written. A line break inside one would end its entry
// early, and read() would take the rest for a line of its own.
void EngineConfig::save(const QString& path) const {
    for (const QString& folder : m_aliases) {
        if (folder.contains(u'\n') || folder.contains(u'\r'))
            throw KovaltError(QStringLiteral("Folder name holds a line break: %1").arg(folder));
    }
    for (const QString& folder : m_drives) {
        if (folder.contains(u'\n') || folder.contains(u'\r'))
            throw KovaltError(QStringLiteral("Folder name holds a line break: %1").arg(folder));
    }
    // The result isn't tested: if the folder can't be made, replaceContents() fails below and
    // reports why.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QByteArray text = "[aliases]\n";
    for (auto it = m_aliases.cbegin(); it != m_aliases.cend(); ++it)
        text += it.key().toUtf8() + '=' + it.value().toUtf8() + '\n';
    text += "\n[drives]\n";
    for (auto it = m_drives.cbegin(); it != m_drives.cend(); ++it)
        text += QString(it.key()).toUtf8() + '=' + it.value().toUtf8() + '\n';
    // An empty string means success; otherwise it is the reason, which goes into the error.
    const QString failure = filereplace::replaceContents(path, text);
    if (!failure.isEmpty())
        throw KovaltError(
            QStringLiteral("Cannot write the engine configuration: %1 (%2)").arg(path, failure));
}

QString EngineConfig::mapDrive(QChar letter, const QString& folder, const QString& path) {
    // A relative folder is resolved against the current directory now, since a later run may start
    // elsewhere.
    const QString absolute = QFileInfo(folder).absoluteFilePath();
    // A drive that is a file or a missing folder would only fail later, at the next backup or load.
    if (const QString why = folderaccess::whyNotAFolder(absolute); !why.isEmpty())
        throw KovaltError(QStringLiteral("Cannot map drive %1: to %2: %3").arg(QString(letter.toUpper()), absolute, why));
    // Starts from the file's present content and changes one letter, so the aliases and the other
    // drives are written back.
    EngineConfig config = load(path);
    config.setDrive(letter, absolute);
    config.save(path);
    return absolute;
}

// Trims and upper-cases just as setAlias() does; the two must agree or stored names wouldn't be
// found.
QString EngineConfig::aliasFolder(const QString& alias) const {
    return m_aliases.value(alias.trimmed().toUpper());
}

void EngineConfig::setAlias(const QString& alias, const QString& folder) {
    m_aliases.insert(alias.trimmed().toUpper(), folder);
}

QString EngineConfig::driveFolder(QChar letter) const {
    return m_drives.value(letter.toUpper());
}

void EngineConfig::setDrive(QChar letter, const QString& folder) {
    m_drives.insert(letter.toUpper(), folder);
}
