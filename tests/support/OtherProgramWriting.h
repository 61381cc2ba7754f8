#pragma once
// Another program in the middle of a long write on a catalogue: it holds the file's exclusive lock,
// so every reader and writer of this process meets a busy file, until finish() commits its change or
// the object goes, which drops it. Include as "support/OtherProgramWriting.h".
//
//   support::OtherProgramWriting other(cat.catalogueFile(), "UPDATE records SET Kind = 'HELD'");
//   ... a window or command refused while it writes ...
//   other.finish();

#include <QString>

#include "platform/db/Sqlite.h"

namespace support {

class OtherProgramWriting {
public:
    explicit OtherProgramWriting(const QString& file, const QString& change = {})
        : m_file(file), m_conn(db::sql::open(file, db::sql::OpenMode::ReadWrite)) {
        db::sql::exec(m_conn.get(), QStringLiteral("BEGIN EXCLUSIVE"), file);
        if (!change.isEmpty())
            db::sql::exec(m_conn.get(), change, file);
    }
    void finish() { db::sql::exec(m_conn.get(), QStringLiteral("COMMIT"), m_file); }

private:
    QString m_file;
    db::sql::Connection m_conn;
};

} // namespace support
