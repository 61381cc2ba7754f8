// The exchange for scripts. The list is gathered in a scratch table beside the exchange table, so a
// folder without a readable copy leaves the exchange table untouched; only a complete list replaces
// its contents, in one transaction, so a failure or a kill at any point leaves the former list.

#include "AdminExchange.h"
#include "ProgressLine.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include "platform/EngineConfig.h"
#include "platform/WinPath.h"
#include "platform/db/BatchMove.h"
#include "platform/db/ScratchFiles.h"
#include "platform/db/TableLayout.h"
#include "platform/db/Table.h"
#include "store/CatalogueTables.h"

namespace admin {

namespace {

void move(db::Table& source, db::Table& destination, db::BatchMode mode) {
    db::BatchMove batch;
    batch.setSource(&source);
    batch.setDestination(&destination);
    batch.setMode(mode);
    batch.execute();
}

// The scratch table's file, removed again however the command ends; those of killed exchanges are
// removed before it is made.
class Scratch {
public:
    explicit Scratch(const QString& folder)
        : m_path(db::scratch::path(folder, store::kExchangeScratch, QCoreApplication::applicationPid())) {
        db::scratch::removeAbandoned(folder, store::kExchangeScratch);
        remove();
        db::Table::create(m_path, store::exchangeDef());
        m_table.setDatabaseName(folder);
        m_table.setTableName(QFileInfo(m_path).fileName());
    }
    ~Scratch() {
        m_table.close();
        remove();
    }
    db::Table& table() { return m_table; }
    QString path() const { return m_path; }

private:
    void remove() {
        QFile::remove(m_path);
        QFile::remove(m_path + QStringLiteral("-journal"));
    }
    QString m_path;
    db::Table m_table;
};

// The exchange table's rows replaced by the scratch table's in one transaction. Returns the count.
qint64 replaceList(const QString& listPath, const QString& scratchPath) {
    db::sql::Connection list = db::sql::open(listPath, db::sql::OpenMode::ReadWrite);
    const db::TableDef def = db::sql::readSchema(list.get(), listPath);
    if (def.fields.size() != 1)
        throw db::EngineError(QStringLiteral("Not an exchange table: %1").arg(listPath));
    db::sql::Connection gathered = db::sql::open(scratchPath, db::sql::OpenMode::ReadOnly);
    const QString records = QLatin1String(db::sql::kRecords);
    const QString field = db::sql::quoted(def.fields[0].name);
    db::sql::Transaction tx(list.get(), listPath);
    db::sql::exec(list.get(), QStringLiteral("DELETE FROM %1").arg(records), listPath);
    db::sql::Statement read(gathered.get(), QStringLiteral("SELECT %1 FROM %2").arg(field, records), scratchPath);
    db::sql::Statement insert(list.get(), QStringLiteral("INSERT INTO %1(%2) VALUES(?)").arg(records, field),
                              listPath);
    qint64 count = 0;
    while (read.step()) {
        insert.bind(1, read.column(0));
        insert.step();
        insert.reset();
        ++count;
    }
    db::sql::recount(list.get(), listPath);
    tx.commit();
    return count;
}

} // namespace

int exchange(const QStringList& folders, QTextStream& out, QTextStream& err) {
    const EngineConfig config = EngineConfig::load();
    const QString catalogueFolder = config.aliasFolder(store::kAlias);
    if (catalogueFolder.isEmpty())
        throw KovaltError(QStringLiteral("Alias not configured: %1").arg(store::kAlias));

    const QStringList sources = folders.isEmpty() ? QStringList{store::kFloppyFolder} : folders;
    try {
        // Steps: each friend's copy gathered, the catalogue's titles taken out, the list replaced.
        ProgressLine progress(QStringLiteral("exchange"), sources.size() + 2);
        int step = 0;
        const auto stepDone = [&] {
            ++step;
            progress.setDone(step);
        };
        Scratch scratch(catalogueFolder);
        for (const QString& folder : sources) {
            db::Table copy;
            copy.setDatabaseName(folder);
            copy.setTableName(store::kFloppyFile);
            copy.setReadOnly(true); // a friend's file: opened defensively and checked before it is read
            copy.setAcceptedDefinitions(store::floppyDefs()); // only what a backup writes, as the window
            try {
                move(copy, scratch.table(), db::BatchMode::AppendUpdate);
            } catch (const db::EngineError& e) {
                if (e.kind() == db::EngineError::Kind::DiskFull)
                    throw;
                err << "No readable catalogue copy in " << folder << ": " << e.message() << '\n';
                return 1;
            }
            stepDone();
        }

        db::Table catalogue;
        catalogue.setDatabaseName(store::kAlias);
        catalogue.setTableName(store::kCatalogueFile);
        move(catalogue, scratch.table(), db::BatchMode::Delete);
        stepDone();
        scratch.table().close();
        const qint64 result = replaceList(winpath::resolve(store::kExchangeFile, catalogueFolder, config), scratch.path());
        stepDone();
        out << result << '\n';
        return 0;
    } catch (const db::EngineError& e) {
        if (e.kind() != db::EngineError::Kind::DiskFull)
            throw;
        err << "The disk is full; the exchange list is as it was: " << e.message() << '\n';
        return 1;
    }
}

} // namespace admin
