// The cursors open per table file in this process, by canonical path, so emptying a table or
// rebuilding its indexes can ask for exclusive use of the file (see registry in TableImpl.h).

#include <QFileInfo>
#include <QHash>

#include "platform/db/ProcessHold.h"
#include "platform/db/TableImpl.h"

namespace db {

namespace registry {

namespace {
QHash<QString, QList<const Table*>>& cursors() {
    static QHash<QString, QList<const Table*>> map;
    return map;
}
QString canonical(const QString& path) {
    const QString c = QFileInfo(path).canonicalFilePath();
    return c.isEmpty() ? QFileInfo(path).absoluteFilePath() : c;
}
} // namespace

void add(const QString& path, const Table* cursor) {
    const QString key = canonical(path);
    QList<const Table*>& open = cursors()[key];
    if (open.isEmpty())
        processhold::acquireShared(key);
    open.append(cursor);
}

void remove(const QString& path, const Table* cursor) {
    const QString key = canonical(path);
    auto it = cursors().find(key);
    if (it == cursors().end())
        return;
    it->removeOne(cursor);
    if (it->isEmpty()) {
        cursors().erase(it);
        processhold::releaseShared(key);
    }
}

bool usedByOthers(const QString& path, const Table* cursor) {
    const QList<const Table*> open = cursors().value(canonical(path));
    return std::any_of(open.cbegin(), open.cend(), [cursor](const Table* t) { return t != cursor; });
}

processhold::Exclusive exclusiveUse(const QString& path, const Table* cursor) {
    if (usedByOthers(path, cursor))
        throw EngineError(QStringLiteral("Table is in use: %1").arg(path), EngineError::Kind::InUse);
    return processhold::Exclusive(canonical(path));
}

} // namespace registry

} // namespace db
