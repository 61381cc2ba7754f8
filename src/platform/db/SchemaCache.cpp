#include "platform/db/SchemaCache.h"

#include <QHash>
#include <QMutex>

#include "platform/FileStamp.h"
#include "platform/db/Sqlite.h"

namespace db::sql {

namespace {

struct Remembered {
    FileStamp stamp;
    TableDef def;
};

} // namespace

TableDef readSchemaCached(sqlite3* db, const QString& path) {
    static QMutex mutex;
    static QHash<QString, Remembered> remembered;
    const std::optional<FileStamp> before = FileStamp::of(path);
    if (before) {
        const QMutexLocker lock(&mutex);
        const auto it = remembered.constFind(path);
        if (it != remembered.constEnd() && it->stamp == *before)
            return it->def;
    }
    TableDef def = readSchema(db, path); // throws for a file that is not a table of this engine
    const QMutexLocker lock(&mutex);
    if (before && before->settled() && FileStamp::of(path) == before)
        remembered.insert(path, Remembered{*before, def});
    else
        remembered.remove(path);
    return def;
}

} // namespace db::sql
