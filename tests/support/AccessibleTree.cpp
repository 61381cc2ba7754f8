/*
 * Flattens the accessibility tree below a window into a list of roles, names and paths, and
 * reports the entries without a name. The walk records a control before its children, so the list
 * runs depth first, and the report filters that same list.
 */
#include "support/AccessibleTree.h"

namespace {

void walk(QAccessibleInterface* face, const QString& path, QList<AccessibleEntry>& out, int depth) {
    // The first call passes depth 0, so at most 13 levels are recorded.
    if (!face || !face->isValid() || depth > 12)
        return;
    // Returning here skips the children of an invisible control as well.
    if (face->state().invisible)
        return;
    QObject* object = face->object();
    const QString here = path + QLatin1Char('/') +
                         (object && !object->objectName().isEmpty() ? object->objectName()
                          : object ? QString::fromLatin1(object->metaObject()->className())
                                   : QStringLiteral("?"));
    QString name = face->text(QAccessible::Name);
    // Screen readers here read a control without a name of its own by the label that names it.
    if (name.isEmpty()) {
        // With several labels, the last one's name wins.
        for (const auto& [label, relation] : face->relations(QAccessible::Labelled))
            name = label->text(QAccessible::Name);
    }
    out.append({face->role(), name, here});
    // The cells and headers of the toolkit's item views are read by their contents.
    if (face->role() == QAccessible::Table || face->role() == QAccessible::List)
        return;
    for (int i = 0; i < face->childCount(); ++i)
        walk(face->child(i), here, out, depth + 1);
}

} // namespace

QList<AccessibleEntry> accessibleTree(QWidget* window) {
    QList<AccessibleEntry> entries;
    QAccessibleInterface* root = QAccessible::queryAccessibleInterface(window);
    if (!root)
        return entries;
    // The window itself gets no entry; its object name only starts the paths.
    for (int i = 0; i < root->childCount(); ++i)
        walk(root->child(i), window->objectName(), entries, 0);
    return entries;
}

QStringList unnamedAccessibles(QWidget* window) {
    QStringList unnamed;
    for (const AccessibleEntry& entry : accessibleTree(window)) {
        // Trimming makes a name of blanks count as missing.
        if (entry.name.trimmed().isEmpty())
            unnamed << QStringLiteral("%1 (role %2)").arg(entry.path).arg(int(entry.role));
    }
    return unnamed;
}
