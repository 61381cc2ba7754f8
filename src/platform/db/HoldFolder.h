#pragma once
// Where the hold files of ProcessHold live: a folder only this user can write, so no other user can
// plant a link or a file of their own in it. $XDG_RUNTIME_DIR/kovalt when the session has a runtime
// folder (the user's alone, made by the login manager), else kovalt-holds-<uid> in the temporary
// folder, made with mode 0700.

#include <QString>

namespace db::processhold {

// A descriptor of the folder (O_DIRECTORY, close-on-exec), for openat(); the caller closes it. Throws
// EngineError when the folder cannot be made, or is a link, not a folder, another user's, or
// writable by others (checked with lstat, then on the folder opened). A folder of this user's own
// that others may only read (an older one, made 0755) is narrowed to 0700.
int openHoldFolder();

// The folder openHoldFolder opens.
QString holdFolderPath();

} // namespace db::processhold
