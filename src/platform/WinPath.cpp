// Turns Windows-style paths into paths of this system (see WinPath.h).

#include "platform/WinPath.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "platform/EngineConfig.h"
#include "platform/Error.h"

namespace winpath {

namespace {

// The entry of `folder` that matches `name` exactly, else one that matches without regard to case.
QString matchComponent(const QString& folder, const QString& name) {
    const QDir dir(folder);
    // An exact match wins over entries differing only in case, and spares listing the folder.
    if (QFileInfo::exists(dir.filePath(name)))
        return name;
    // Hidden and system entries are listed too, and the order by name decides which of several
    // case variants is taken.
    const QStringList entries =
        dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return entry;
    }
    return QString();
}

} // namespace

bool hasDriveLetter(const QString& path) {
    return path.size() >= 2 && path[0].isLetter() && path[0].unicode() < 128 && path[1] == u':';
}

// Walks the path one component at a time, since each folder must be known in its real case before
// the next name can be looked up in it. With base "/opt/k", "Sounds\02.wav" becomes
// "/opt/k/sounds/02.WAV" if the disk holds those names.
QString resolve(const QString& path, const QString& base, const EngineConfig& config) {
    QString rest = path;
    rest.replace(u'\\', u'/');
    QString start;
    if (hasDriveLetter(rest)) {
        const QChar letter = rest[0].toUpper();
        start = config.driveFolder(letter);
        if (start.isEmpty())
            throw KovaltError(QStringLiteral("Drive not configured: %1:").arg(letter));
        // Empty parts are skipped below, so "A:\x" and "A:x" both resolve to x in the drive's
        // folder.
        rest = rest.mid(2);
    } else if (rest.startsWith(u'/')) {
        start = QStringLiteral("/");
    } else {
        start = base.isEmpty() ? QDir::currentPath() : base;
    }
    QString current = QDir::cleanPath(start);
    bool matching = true; // once a component is missing, the rest cannot exist either
    const QStringList parts = rest.split(u'/', Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        if (part == QLatin1String("."))
            continue;
        if (part == QLatin1String("..")) {
            // The parent is found in the text alone, so after a symbolic link this returns to the
            // folder holding the link, not to the parent of its target.
            current = QDir::cleanPath(current + QStringLiteral("/.."));
            continue;
        }
        QString name = part;
        if (matching) {
            const QString found = matchComponent(current, part);
            if (found.isEmpty())
                matching = false;
            else
                name = found;
        }
        // The root already ends in a slash, so adding another would give "//name".
        current = current == QLatin1String("/") ? current + name : current + u'/' + name;
    }
    return current;
}

QString resolve(const QString& path, const QString& base) {
    return resolve(path, base, EngineConfig::load());
}

QString besideProgram(const QString& literal) {
    return resolve(literal, QCoreApplication::applicationDirPath());
}

} // namespace winpath
