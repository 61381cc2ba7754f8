#pragma once
// A table file through a connection of its own, with the engine's collation, as a SQL user would open
// it: the benchmarks time the same work through it as the floor the engine is measured against.

#include <sqlite3.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QVariantList>

#include "platform/db/TextOrder.h"

struct PlainSql {
    sqlite3* db = nullptr;

    explicit PlainSql(const QString& path, int openFlags = SQLITE_OPEN_READWRITE) {
        sqlite3_open_v2(QFile::encodeName(path).constData(), &db, openFlags, nullptr);
        db::sql::registerCollation(db);
    }
    ~PlainSql() { sqlite3_close(db); }
    PlainSql(const PlainSql&) = delete;
    PlainSql& operator=(const PlainSql&) = delete;

    void exec(const QByteArray& sql) { sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr); }

    // Steps through every row, touching each column like a reader would; returns the rows.
    int rows(const char* text, const QVariantList& binds = {}) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, text, -1, &st, nullptr);
        for (int i = 0; i < binds.size(); ++i) {
            const QByteArray value = binds[i].toString().toUtf8();
            sqlite3_bind_text(st, i + 1, value.constData(), int(value.size()), SQLITE_TRANSIENT);
        }
        int n = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(st); ++c)
                sqlite3_column_text(st, c);
            ++n;
        }
        sqlite3_finalize(st);
        return n;
    }

    // The records of the main table.
    int count() {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM main.records", -1, &st, nullptr);
        sqlite3_step(st);
        const int n = sqlite3_column_int(st, 0);
        sqlite3_finalize(st);
        return n;
    }
};
