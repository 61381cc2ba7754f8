// A cursor that follows other writers (the browse window's): what asking SQLite's data version before
// every move costs, beside the same moves without asking, and what the first move after another
// connection's commit costs (the view read again on the same record). Figures are printed, never
// asserted.
//   bench_otherwriters [records...]   (default: 1000000)

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

#include <algorithm>
#include <functional>

#include "platform/db/Table.h"
#include "store/CatalogueTables.h"
#include "support/TempCatalogue.h"

#include "Timing.h"

using namespace store::field;

namespace {

QTextStream out(stdout);

void openCatalogue(db::Table& table, bool follows) {
    table.setDatabaseName(store::kAlias);
    table.setTableName(store::kCatalogueFile);
    table.setIndexName(store::indexes::ByTitle);
    table.setFollowsOtherWriters(follows);
    table.open();
}

// `moves` steps forward then back again, reading the title at each, as the window shows it.
void walk(db::Table& table, int moves) {
    for (int i = 0; i < moves; ++i) {
        table.next();
        table.value(Title);
    }
    for (int i = 0; i < moves; ++i) {
        table.prior();
        table.value(Title);
    }
}

void run(int records) {
    TempCatalogue cat;
    cat.insertRecords(records);
    out << records << " records, index by title\n";
    constexpr int kMoves = 5000;
    for (bool follows : {false, true}) {
        db::Table table;
        openCatalogue(table, follows);
        table.moveTo(records / 2);
        walk(table, kMoves); // warm: the stretch is read and cached
        const double ms = medianMs(7, [&] { walk(table, kMoves); });
        out << QStringLiteral("  %1 %2 moves: %3 ms, %4 us per move\n")
                   .arg(follows ? QStringLiteral("following other writers:") : QStringLiteral("not following:         "))
                   .arg(2 * kMoves)
                   .arg(ms, 8, 'f', 2)
                   .arg(ms * 1000 / (2 * kMoves), 6, 'f', 2);
    }
    // Another connection commits one record; the next move reads the view again on the same record.
    db::Table table;
    openCatalogue(table, true);
    table.moveTo(records / 2);
    int added = 0;
    QList<double> times;
    for (int i = 0; i < 5; ++i) {
        TempCatalogue::insertRecordsInto(cat.catalogueFile(), 1, records + 1 + added++);
        QElapsedTimer timer;
        timer.start();
        table.next();
        times << timer.nsecsElapsed() / 1e6;
    }
    std::sort(times.begin(), times.end());
    out << QStringLiteral("  first move after another connection's commit: median %1 ms (min %2, max %3), on %4\n")
               .arg(times[2], 0, 'f', 2)
               .arg(times.first(), 0, 'f', 2)
               .arg(times.last(), 0, 'f', 2)
               .arg(table.value(Title).toString());
    out.flush();
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QList<int> sizes = recordCounts(app.arguments(), {1000000});
    for (int records : sizes)
        run(records);
    return 0;
}
