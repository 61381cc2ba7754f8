#pragma once
// CSV as RFC 4180 writes it: fields separated by commas, records by CR LF, a field quoted when it
// holds a comma, a double quote, CR or LF, with its quotes doubled. The reader also takes LF alone
// as a record end and reads bytes, so any UTF-8 passes through whole; decoding is the caller's.

#include <QByteArray>
#include <QIODevice>
#include <QList>
#include <QString>

#include "platform/Error.h"

namespace admin::csv {

// A malformed record: `line` is the input line where the problem was found (1-based).
class CsvError : public KovaltError {
public:
    CsvError(int line, QString reason) : KovaltError(std::move(reason)), m_line(line) {}
    int line() const { return m_line; }

private:
    int m_line;
};

class Reader {
public:
    explicit Reader(QIODevice* input);
    // The next record's fields, raw bytes without quoting; false at the end of the input.
    bool next(QList<QByteArray>& fields);
    int recordLine() const { return m_recordLine; } // where the record last read began

private:
    int get(); // next byte, -1 at the end
    int peek();
    QIODevice* m_input;
    QByteArray m_buffer;
    qsizetype m_at = 0;
    int m_line = 1;
    int m_recordLine = 1;
};

// One record as a CSV line, CR LF included.
QByteArray formatRecord(const QList<QString>& fields);

} // namespace admin::csv
