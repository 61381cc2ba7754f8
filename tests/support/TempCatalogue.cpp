// The temporary engine configuration and catalogue for tests (see TempCatalogue.h).

#include "TempCatalogue.h"

#include <sqlite3.h>

#include <QDir>

#include "platform/EngineConfig.h"
#include "platform/db/TableLayout.h"
#include "platform/db/Table.h"
#include "store/CatalogueTables.h"

TempCatalogue::TempCatalogue() {
    // Whether the variable was set is kept apart from its value, so the destructor can tell a
    // variable that was empty from one that was absent.
    m_hadConfig = qEnvironmentVariableIsSet("KOVALT_ENGINE_CONFIG");
    m_previousConfig = qgetenv("KOVALT_ENGINE_CONFIG");
    // Without a folder nothing is set up: the object stays invalid, and the destructor only puts
    // back a value that never changed.
    if (!m_dir.isValid())
        return;
    QDir(m_dir.path()).mkpath(QStringLiteral("catalogue"));
    QDir(m_dir.path()).mkpath(QStringLiteral("A"));
    EngineConfig config;
    config.setAlias(store::kAlias, catalogueFolder());
    config.setDrive(u'A', driveA());
    config.save(configPath());
    // Set only after the save, so the variable never names a file that is not there yet. Objects
    // that overlap must go in reverse order of creation, or the last destructor restores the path
    // of a folder already removed.
    qputenv("KOVALT_ENGINE_CONFIG", configPath().toLocal8Bit());
    db::Table::create(catalogueFile(), store::catalogueDef());
    db::Table::create(exchangeFile(), store::exchangeDef());
    m_valid = true;
}

// Runs before m_dir is destroyed, so the variable stops naming engine.ini before the folder is
// deleted.
TempCatalogue::~TempCatalogue() {
    if (m_hadConfig)
        qputenv("KOVALT_ENGINE_CONFIG", m_previousConfig);
    else
        qunsetenv("KOVALT_ENGINE_CONFIG");
}

QString TempCatalogue::configPath() const {
    return m_dir.filePath(QStringLiteral("engine.ini"));
}
QString TempCatalogue::catalogueFolder() const {
    return m_dir.filePath(QStringLiteral("catalogue"));
}
QString TempCatalogue::driveA() const {
    return m_dir.filePath(QStringLiteral("A"));
}
QString TempCatalogue::catalogueFile() const {
    return catalogueFolder() + u'/' + store::kCatalogueFile;
}
QString TempCatalogue::exchangeFile() const {
    return catalogueFolder() + u'/' + store::kExchangeFile;
}
QString TempCatalogue::floppyFile() const {
    return driveA() + u'/' + store::kFloppyFile;
}

void TempCatalogue::addFilm(const Film& film) {
    using namespace store::field;
    // The table is addressed by alias, not by catalogueFile(), so the film goes where the
    // configuration in force points.
    db::Table table;
    table.setDatabaseName(store::kAlias);
    table.setTableName(store::kCatalogueFile);
    table.open();
    table.append();
    // An empty text is left unwritten, so the field stays null as a field never filled in.
    const std::pair<const QString&, const QString&> texts[] = {
        {Title, film.title},   {Kind, film.kind},           {Lenght, film.lenght}, {Actors, film.actors},
        {Rate, film.rate},     {Ncd, film.ncd},             {Vcodec, film.vcodec}, {Videoformat, film.videoformat},
        {Acodec, film.acodec}, {Trama, film.trama},         {Cover, film.cover},   {Id, film.id},
    };
    for (const auto& [field, text] : texts) {
        if (!text.isEmpty())
            table.setFieldText(field, text);
    }
    // These two are written even when left at their defaults: a null size and false.
    table.setValue(Filesize, film.filesize);
    table.setValue(Saw, film.saw);
    table.post();
}

void TempCatalogue::insertRecords(int n, int from) {
    insertRecordsInto(catalogueFile(), n, from);
}

// Works on a file path with SQL of its own, so it needs no alias. The INSERT names no columns, so
// the table must have fourteen in the order bound below. Overlapping number ranges repeat titles,
// which are the key.
void TempCatalogue::insertRecordsInto(const QString& tableFile, int n, int from) {
    db::sql::Connection conn = db::sql::open(tableFile, db::sql::OpenMode::ReadWrite);
    db::sql::Transaction tx(conn.get(), tableFile);
    db::sql::Statement st(
        conn.get(), QStringLiteral("INSERT INTO records VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?)"), tableFile);
    for (int i = from; i < from + n; ++i) {
        // Lengths run from 01:00:00 to 02:59:59. Record 100 gives 3600 + 3700 = 7300 seconds,
        // written 02:01:40.
        const int seconds = 3600 + (i * 37) % 7200;
        // Record 250 becomes FILM 0000250, KIND 50, size 950, ACTOR 00, 1 STARS and seen. The zero
        // padding makes titles sort in numeric order up to seven digits.
        st.bind(1, QStringLiteral("FILM %1").arg(i, 7, 10, QLatin1Char('0')))
            .bind(2, QStringLiteral("KIND %1").arg(i % 100, 2, 10, QLatin1Char('0')))
            .bind(3, QStringLiteral("%1:%2:%3")
                         .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
                         .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
                         .arg(seconds % 60, 2, 10, QLatin1Char('0')))
            .bind(4, double(700 + i % 700))
            .bind(5, QStringLiteral("ACTOR %1").arg(i % 50, 2, 10, QLatin1Char('0')))
            .bind(6, QStringLiteral("%1 STARS").arg(i % 5 + 1))
            .bind(7, QStringLiteral("1"))
            .bind(8, QStringLiteral("XVID"))
            .bind(9, QStringLiteral("640x272"))
            .bind(10, QStringLiteral("MP3 128k 48000HZ"))
            .bind(11, i % 2 == 0)
            .bind(12, QStringLiteral("Plot of film %1").arg(i))
            .bind(13, QVariant())
            .bind(14, QStringLiteral("%1").arg(i % 10000000, 7, 10, QLatin1Char('0')));
        st.step();
        // Makes the prepared statement ready to run again with the next record's values.
        st.reset();
    }
    // Done before the commit, so its result and the new rows are committed together.
    db::sql::recount(conn.get(), tableFile);
    tx.commit();
}

int TempCatalogue::count() const {
    db::sql::Connection conn = db::sql::open(catalogueFile(), db::sql::OpenMode::ReadWrite);
    db::sql::Statement st(conn.get(), QStringLiteral("SELECT COUNT(*) FROM records"), catalogueFile());
    // An empty catalogue gives 0, so -1 can only mean that the query returned no row.
    return st.step() ? int(st.column(0).toLongLong()) : -1;
}

// Although static, it resolves the alias through the engine configuration, so a TempCatalogue must
// be alive when it is called.
QStringList TempCatalogue::titles(const QString& tableFile, const QString& index) {
    db::Table table;
    table.setDatabaseName(store::kAlias);
    table.setTableName(tableFile);
    if (!index.isEmpty())
        table.setIndexName(index);
    table.open();
    QStringList out;
    for (int i = 0; i < table.recordCount(); ++i)
        out << table.valueAt(i, store::field::Title).toString();
    return out;
}
