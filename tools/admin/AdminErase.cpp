// Erasing the catalogue on the command line, through the same emptying as the erase dialog.

#include "AdminErase.h"

#include <cstdio>
#include <unistd.h>

#include <QTextStream>

#include "platform/db/Table.h"
#include "store/CatalogueTables.h"

namespace admin {

namespace {

// One answer line from the terminal; "yes" or "y" in any letter case goes on.
bool userAgrees(QTextStream& out) {
    out << "Erase the whole database? Type yes to go on: ";
    out.flush();
    QTextStream in(stdin);
    const QString answer = in.readLine().trimmed().toLower();
    return answer == QLatin1String("yes") || answer == QLatin1String("y");
}

} // namespace

int erase(bool confirmed, QTextStream& out, QTextStream& err) {
    // A script that forgot --yes must not hang on a question nobody reads, nor erase unasked.
    if (!confirmed && !::isatty(STDIN_FILENO)) {
        err << "erase: standard input is not a terminal; give --yes to erase without asking\n";
        return 2;
    }
    db::Table catalogue;
    catalogue.setDatabaseName(store::kAlias);
    catalogue.setTableName(store::kCatalogueFile);
    catalogue.open();
    const int count = catalogue.recordCount();
    const QString file = catalogue.filePath();
    catalogue.close();
    if (!confirmed) {
        out << file << ": " << count << " records\n";
        if (!userAgrees(out)) {
            out << "nothing erased\n";
            return 1;
        }
    }
    catalogue.emptyTable();
    out << "erased " << count << " records from " << file << '\n';
    return 0;
}

} // namespace admin
