#pragma once
// Paths written the Windows way ("Sounds\02.wav", "TxtFiles\Kinds.txt", "A:\Kovalt.DB") turned into
// paths of this system: backslashes become '/', a drive letter maps through the engine configuration,
// and a component that does not exist with its exact case is matched case-insensitively in its folder.

#include <QString>

class EngineConfig;

namespace winpath {

// Resolves `path` against `base` (a folder; the current directory when empty). A drive-letter path
// ("A:\x") uses the configuration's drive map; an unmapped drive throws KovaltError naming the drive.
// Components that exist in no case are kept as written, so the caller's open fails on the real name.
QString resolve(const QString& path, const QString& base, const EngineConfig& config);
QString resolve(const QString& path, const QString& base = QString()); // loads the default configuration

// True when `path` starts with a drive letter and a colon.
bool hasDriveLetter(const QString& path);

// The folder of the running executable followed by the literal, resolved: where the pick lists live.
QString besideProgram(const QString& literal);

} // namespace winpath
