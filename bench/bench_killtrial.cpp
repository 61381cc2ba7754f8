// The worker scripts/kill-trials.sh kills: one catalogue operation per run, on the engine set-up named
// by KOVALT_ENGINE_CONFIG (alias KOVALT, drive A), and the verification run after each kill.
//   bench_killtrial fill N          N records in one transaction ("FILM 0000001".., Id the number)
//   bench_killtrial posts N         N records posted one by one ("POST <pid> 0000001"..)
//   bench_killtrial backup          the catalogue copied whole to A:\Kovalt.DB
//   bench_killtrial restore [DIR]   A:\Kovalt.DB (or DIR's Kovalt.DB) merged into the catalogue
//   bench_killtrial empty           every record removed
//   bench_killtrial verify          integrity check, then "records N half H" on stdout; exit 1 when damaged
// A half record is one whose fields were not all written together: every operation above writes
// Title, Kind, Lenght, Actors, Rate, Saw and Id at once, and Id is the last seven characters of Title.

#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>

#include <sqlite3.h>

#include "platform/EngineConfig.h"
#include "platform/db/BatchMove.h"
#include "platform/db/Sqlite.h"
#include "platform/db/Table.h"
#include "store/CatalogueTables.h"
#include "support/TempCatalogue.h"

namespace {

void nameCatalogue(db::Table& t) {
    t.setDatabaseName(store::kAlias);
    t.setTableName(store::kCatalogueFile);
}

QString catalogueFile() {
    return EngineConfig::load().aliasFolder(store::kAlias) + u'/' + store::kCatalogueFile;
}

void posts(int n) {
    db::Table t;
    nameCatalogue(t);
    t.open();
    const qint64 pid = QCoreApplication::applicationPid();
    for (int i = 1; i <= n; ++i) {
        const QString id = QStringLiteral("%1").arg(i, 7, 10, QLatin1Char('0'));
        t.append();
        t.setValue(store::field::Title, QStringLiteral("POST %1 %2").arg(pid).arg(id));
        t.setValue(store::field::Kind, QStringLiteral("KIND %1").arg(i % 100, 2, 10, QLatin1Char('0')));
        t.setValue(store::field::Lenght, QStringLiteral("01:30:00"));
        t.setValue(store::field::Filesize, 700.0);
        t.setValue(store::field::Actors, QStringLiteral("ACTOR %1").arg(i % 50, 2, 10, QLatin1Char('0')));
        t.setValue(store::field::Rate, QStringLiteral("%1 STARS").arg(i % 5));
        t.setValue(store::field::Saw, i % 2 == 0);
        t.setValue(store::field::Id, id);
        t.post();
    }
}

void move(db::BatchMode mode, const QString& sourceFolder) {
    db::Table catalogue, floppy;
    nameCatalogue(catalogue);
    floppy.setDatabaseName(sourceFolder.isEmpty() ? store::kFloppyFolder : sourceFolder);
    floppy.setTableName(store::kFloppyFile);
    db::BatchMove m;
    m.setMode(mode);
    if (mode == db::BatchMode::Copy) {
        m.setSource(&catalogue);
        m.setDestination(&floppy);
    } else {
        floppy.setReadOnly(true);
        m.setSource(&floppy);
        m.setDestination(&catalogue);
    }
    m.execute();
}

int verify(QTextStream& out) {
    const QString file = catalogueFile();
    try {
        db::Table::check(file); // rolls back what a killed writer left in its journal
    } catch (const KovaltError& e) {
        out << "damaged " << e.message() << '\n';
        return 1;
    }
    sqlite3* raw = nullptr;
    sqlite3_open_v2(QFile::encodeName(file).constData(), &raw, SQLITE_OPEN_READONLY, nullptr);
    db::sql::Connection conn(raw);
    db::sql::Statement st(
        raw,
        QStringLiteral("SELECT COUNT(*), SUM(Kind IS NULL OR Lenght IS NULL OR Actors IS NULL OR Rate IS NULL "
                       "OR Saw IS NULL OR Id IS NULL OR substr(Title, -7) <> Id) FROM records"),
        file);
    st.step();
    out << "records " << st.column(0).toLongLong() << " half " << st.column(1).toLongLong() << '\n';
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    QTextStream out(stdout);
    const QString op = args.value(0);
    try {
        if (op == QLatin1String("fill"))
            TempCatalogue::insertRecordsInto(catalogueFile(), args.value(1).toInt());
        else if (op == QLatin1String("posts"))
            posts(args.value(1).toInt());
        else if (op == QLatin1String("backup"))
            move(db::BatchMode::Copy, QString());
        else if (op == QLatin1String("restore"))
            move(db::BatchMode::AppendUpdate, args.value(1));
        else if (op == QLatin1String("empty")) {
            db::Table t;
            nameCatalogue(t);
            t.emptyTable();
        } else if (op == QLatin1String("verify"))
            return verify(out);
        else {
            out << "usage: bench_killtrial fill N | posts N | backup | restore [DIR] | empty | verify\n";
            return 2;
        }
    } catch (const KovaltError& e) {
        out << "error " << e.message() << '\n';
        return 1;
    }
    return 0;
}
