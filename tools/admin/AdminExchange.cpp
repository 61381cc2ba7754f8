// The exchange for scripts. The list is gathered in a scratch table beside the exchange table, so a
// folder without a readable copy leaves the exchange table untouched; only a complete list replaces
// its contents.

#include "AdminExchange.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/EngineConfig.h"
#include "platform/db/BatchMove.h"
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

// The scratch table's file, removed again however the command ends.
class Scratch {
public:
    explicit Scratch(const QString& folder)
        : m_folder(folder),
          m_file(QStringLiteral(".exchange.%1.partial").arg(QCoreApplication::applicationPid())) {
        remove();
        db::Table::create(path(), store::exchangeDef());
        m_table.setDatabaseName(m_folder);
        m_table.setTableName(m_file);
    }
    ~Scratch() {
        m_table.close();
        remove();
    }
    db::Table& table() { return m_table; }

private:
    QString path() const { return m_folder + u'/' + m_file; }
    void remove() {
        QFile::remove(path());
        QFile::remove(path() + QStringLiteral("-journal"));
    }
    QString m_folder;
    QString m_file;
    db::Table m_table;
};

} // namespace

int exchange(const QStringList& folders, QTextStream& out, QTextStream& err) {
    const EngineConfig config = EngineConfig::load();
    const QString catalogueFolder = config.aliasFolder(store::kAlias);
    if (catalogueFolder.isEmpty())
        throw KovaltError(QStringLiteral("Alias not configured: %1").arg(store::kAlias));

    const QStringList sources = folders.isEmpty() ? QStringList{store::kFloppyFolder} : folders;
    Scratch scratch(catalogueFolder);
    for (const QString& folder : sources) {
        db::Table copy;
        copy.setDatabaseName(folder);
        copy.setTableName(store::kFloppyFile);
        copy.setReadOnly(true); // a friend's file: opened defensively and checked before it is read
        try {
            move(copy, scratch.table(), db::BatchMode::AppendUpdate);
        } catch (const KovaltError& e) {
            err << "No readable catalogue copy in " << folder << ": " << e.message() << '\n';
            return 1;
        }
    }

    db::Table catalogue;
    catalogue.setDatabaseName(store::kAlias);
    catalogue.setTableName(store::kCatalogueFile);
    move(catalogue, scratch.table(), db::BatchMode::Delete);

    db::Table list;
    list.setDatabaseName(store::kAlias);
    list.setTableName(store::kExchangeFile);
    list.emptyTable();
    move(scratch.table(), list, db::BatchMode::AppendUpdate);
    list.open();
    out << list.recordCount() << '\n';
    return 0;
}

} // namespace admin
