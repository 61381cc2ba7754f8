#pragma once
// A throw-away engine set-up for one test: a QTemporaryDir holding
//   engine.ini      alias KOVALT -> <tmp>/catalogue, drive A -> <tmp>/A   (KOVALT_ENGINE_CONFIG points here)
//   catalogue/      empty "Kovalt.DB" (catalogue) and "Exchange.DB" (exchange table)
//   A/              empty folder: the floppy's root
// The previous KOVALT_ENGINE_CONFIG is restored on destruction. Include as "support/TempCatalogue.h".
//
//   TempCatalogue cat;                                   // QVERIFY(cat.isValid()) if you like
//   cat.addFilm({.title = "MATRIX", .kind = "SCI-FI", .saw = true});
//   cat.insertRecords(1000);                             // "FILM 0000001".. with cycling values
//   db::Table t; t.setDatabaseName("KOVALT"); t.setTableName("Kovalt.DB"); t.open();

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

struct Film {
    QString title = {};
    QString kind = {};
    QString lenght = {};
    QVariant filesize = {}; // double, or null
    QString actors = {};
    QString rate = {};
    QString ncd = {};
    QString vcodec = {};
    QString videoformat = {};
    QString acodec = {};
    bool saw = false;
    QString trama = {};
    QString cover = {};
    QString id = {};
};

class TempCatalogue {
public:
    TempCatalogue();
    ~TempCatalogue();
    TempCatalogue(const TempCatalogue&) = delete;
    TempCatalogue& operator=(const TempCatalogue&) = delete;

    bool isValid() const { return m_valid; }
    QString root() const { return m_dir.path(); }
    QString configPath() const;
    QString catalogueFolder() const; // what the alias KOVALT names
    QString driveA() const;          // what drive A names
    QString catalogueFile() const;
    QString exchangeFile() const;
    QString floppyFile() const; // <tmp>/A/Kovalt.DB (not created)

    // Posts one record through the engine (strings as given, cut to their sizes; an empty string is
    // left unwritten, so it stays null, except the title, whose empty key is stored as empty text).
    void addFilm(const Film& film);
    // Fast bulk fill of n records in one transaction, numbered from `from`: title "FILM %07d",
    // Kind "KIND %02d" (n % 100, so each kind is 1%), Actors "ACTOR %02d" (n % 50), Rate "%d STARS"
    // (n % 5), Lenght "hh:mm:ss", Filesize 700 + n % 700, Saw every other record, Id "%07d".
    void insertRecords(int n, int from = 1);
    // Same fill into any table file with the catalogue's fields (e.g. a floppy copy).
    static void insertRecordsInto(const QString& tableFile, int n, int from = 1);
    int count() const; // records in the catalogue
    // The titles of a table under the alias KOVALT (Kovalt.DB, Exchange.DB), read through a cursor in
    // the order of `index` (the key's order when empty).
    static QStringList titles(const QString& tableFile, const QString& index = QString());

private:
    QTemporaryDir m_dir;
    QByteArray m_previousConfig;
    bool m_hadConfig = false;
    bool m_valid = false;
};
