#pragma once
// Scratch table files a process writes beside a table, named ".<name>.<pid>.partial" (the backup's
// new copy before it is renamed over the old one, the exchange's list while it is gathered). A
// process killed half way leaves its file and journal behind; the next one removes them.

#include <QString>

namespace db::scratch {

// The scratch file for `name` in `folder` of the process `pid`.
QString path(const QString& folder, const QString& name, qint64 pid);

// True while the process `pid` runs (this one included): its scratch files are still in use.
bool stillRunning(qint64 pid);

// Removes the scratch files for `name` in `folder` (and their journals) of processes that no longer
// run; those of running processes, this one included, stay.
void removeAbandoned(const QString& folder, const QString& name);

} // namespace db::scratch
