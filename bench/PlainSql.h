#pragma once
// A table file through a connection of its own, with the engine's collation, as a SQL user would open
// it: the benchmarks time the same work through it as the floor the engine is measured against.

#include <sqlite3.h>

#include <cstdio>
#include <functional>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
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

    // Runs statements; a failure is printed, so a floor that did not do its work is not believed.
    void exec(const QByteArray& sql) {
        char* error = nullptr;
        if (sqlite3_exec(db, sql.constData(), nullptr, nullptr, &error) != SQLITE_OK) {
            std::printf("  (plain SQL failed: %s)\n", error ? error : "?");
            sqlite3_free(error);
        }
    }
    void exec(const QString& sql) { exec(sql.toUtf8()); }
    void exec(const char* sql) { exec(QByteArray(sql)); }

    // Steps through every row, touching each column like a reader would (or handing the row to
    // `row`); returns the rows.
    int rows(const char* text, const QVariantList& binds = {},
             const std::function<void(sqlite3_stmt*)>& row = {}) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, text, -1, &st, nullptr);
        for (int i = 0; i < binds.size(); ++i) {
            const QByteArray value = binds[i].toString().toUtf8();
            sqlite3_bind_text(st, i + 1, value.constData(), int(value.size()), SQLITE_TRANSIENT);
        }
        int n = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            if (row)
                row(st);
            else
                for (int c = 0; c < sqlite3_column_count(st); ++c)
                    sqlite3_column_text(st, c);
            ++n;
        }
        sqlite3_finalize(st);
        return n;
    }

    // Append-update from the table file `from`, as a batch move does: each record's title looked up
    // in the main table, the record updated when found, inserted otherwise; `columns` in order, the
    // title first. One transaction.
    void appendUpdateByTitle(const QString& from, const QStringList& columns) {
        exec("ATTACH DATABASE '" + QFile::encodeName(from) + "' AS f");
        exec("BEGIN IMMEDIATE");
        QStringList sets, marks;
        for (int i = 0; i < columns.size(); ++i) {
            sets << QStringLiteral("%1=?%2").arg(columns[i]).arg(i + 1);
            marks << QStringLiteral("?");
        }
        const QString list = columns.join(u',');
        sqlite3_stmt *src = nullptr, *find = nullptr, *upd = nullptr, *ins = nullptr;
        prepare(QStringLiteral("SELECT %1 FROM f.records").arg(list), &src);
        prepare(QStringLiteral("SELECT rowid FROM main.records WHERE Title COLLATE KOVALT_TITLE = ?"), &find);
        prepare(QStringLiteral("UPDATE main.records SET %1 WHERE rowid=?%2").arg(sets.join(u',')).arg(columns.size() + 1),
                &upd);
        prepare(QStringLiteral("INSERT INTO main.records(%1) VALUES(%2)").arg(list, marks.join(u',')), &ins);
        while (sqlite3_step(src) == SQLITE_ROW) {
            sqlite3_bind_value(find, 1, sqlite3_column_value(src, 0));
            const bool found = sqlite3_step(find) == SQLITE_ROW;
            const sqlite3_int64 rowid = found ? sqlite3_column_int64(find, 0) : 0;
            sqlite3_reset(find);
            sqlite3_stmt* st = found ? upd : ins;
            for (int i = 0; i < columns.size(); ++i)
                sqlite3_bind_value(st, i + 1, sqlite3_column_value(src, i));
            if (found)
                sqlite3_bind_int64(st, int(columns.size()) + 1, rowid);
            sqlite3_step(st);
            sqlite3_reset(st);
        }
        for (sqlite3_stmt* st : {src, find, upd, ins})
            sqlite3_finalize(st);
        exec("COMMIT");
        exec("DETACH DATABASE f");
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

private:
    void prepare(const QString& text, sqlite3_stmt** st) {
        sqlite3_prepare_v2(db, text.toUtf8().constData(), -1, st, nullptr);
    }
};
