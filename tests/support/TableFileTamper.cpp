/*
 * Runs raw statements on a private SQLite connection and turns failures into test failures.
 */
#include "support/TableFileTamper.h"

#include <sqlite3.h>

#include <QFile>
#include <QtTest>

#include "platform/db/TextOrder.h"

namespace support {

RawTableFile::RawTableFile(const QString& path) {
    QCOMPARE(sqlite3_open(QFile::encodeName(path).constData(), &m_db), SQLITE_OK);
    db::sql::registerCollation(m_db);
}

RawTableFile::~RawTableFile() {
    sqlite3_close(m_db);
}

void RawTableFile::run(const QString& sqlText) {
    char* error = nullptr;
    const int rc = sqlite3_exec(m_db, sqlText.toUtf8().constData(), nullptr, nullptr, &error);
    // The text belongs to SQLite, so it is copied before being freed, and the check comes last
    // because a failing QVERIFY2 returns at once.
    const QString message = QString::fromUtf8(error ? error : "");
    sqlite3_free(error);
    QVERIFY2(rc == SQLITE_OK, qPrintable(message));
}

void tamper(const QString& path, const QString& sqlText) {
    RawTableFile(path).run(sqlText);
}

} // namespace support
