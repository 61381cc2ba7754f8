#pragma once
// Turns a table file made by the engine into one made before the current text order: its key and
// named indexes rebuilt in the old collation, as catalogues of earlier versions have them.

#include <QString>

#include "platform/db/Sqlite.h"
#include "platform/db/TextOrder.h"

inline void makeOldOrder(const QString& file) {
    using namespace db::sql;
    Connection conn = open(file, OpenMode::ReadWrite);
    QList<QPair<QString, QString>> indexes; // name, SQL
    {
        Statement st(
            conn.get(),
            QStringLiteral("SELECT name, sql FROM sqlite_schema WHERE type = 'index' AND sql IS NOT NULL"),
            file);
        while (st.step())
            indexes << qMakePair(st.column(0).toString(), st.column(1).toString());
    }
    Transaction tx(conn.get(), file);
    for (auto [name, text] : indexes) {
        exec(conn.get(), QStringLiteral("DROP INDEX %1").arg(quoted(name)), file);
        text.replace(QStringLiteral(" COLLATE %1").arg(QLatin1String(kCollation)),
                     QStringLiteral(" COLLATE %1").arg(QLatin1String(kOldCollation)));
        exec(conn.get(), text, file);
    }
    tx.commit();
}
