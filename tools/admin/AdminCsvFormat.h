#pragma once
// CSV as RFC 4180 writes it: fields separated by commas, records by CR LF, a field quoted when it
// holds a comma, a double quote, CR or LF, with its quotes doubled. The reader also takes LF alone
// as a record end and reads bytes, so any UTF-8 passes through whole; decoding is the caller's.

#include <QByteArray>
#include <QByteArrayView>
#include <QIODevice>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

#include "AdminCsvUtf16.h"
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

// The reader holds one record at a time, and at most these many bytes and fields of it, so memory
// stays flat whatever the input (a runaway field, /dev/zero): past a bound the record is refused.
struct Limits {
    qsizetype recordBytes = 0;
    int fields = 0;
};

class Reader {
public:
    Reader(QIODevice* input, Limits limits);
    // The next record's fields, raw bytes without quoting nor a formula's guard (unguardedField);
    // false at the end of the input. A NUL byte is refused where it is met: no text the program
    // stores holds one.
    bool next(QList<QByteArray>& fields);
    void setLimits(Limits limits) { m_limits = limits; }
    // Names fields in the refusals (by position); "field N" beyond them.
    void setFieldNames(const QStringList& names) { m_names = names; }
    int recordLine() const { return m_recordLine; } // where the record last read began
    // The input is UTF-16 and is read as UTF-8. Set before the first record; otherwise UTF-16 input
    // is refused at line 1, named as such.
    void setUtf16() { m_utf16.emplace(); }

private:
    int get(); // next byte, -1 at the end
    int peek();
    QByteArray readChunk();
    void append(QByteArray& field, char c, qsizetype fieldIndex);
    QIODevice* m_input;
    std::optional<Utf16ToUtf8> m_utf16;
    bool m_started = false; // the first chunk has been read
    bool m_ended = false;
    bool m_brokenText = false; // the UTF-16 text stops where the buffer ends
    int m_quoteOpened = 0;     // the line of the quote of the field being read, 0 outside one
    Limits m_limits;
    QStringList m_names;
    qsizetype m_recordBytes = 0;
    QByteArray m_buffer;
    qsizetype m_at = 0;
    int m_line = 1;
    int m_recordLine = 1;
};

// One field's UTF-8 bytes appended to a CSV line, guarded against formulas (below) and quoted when it
// must be: every field written goes through here, the header's and the records' alike.
void appendField(QByteArray& line, QByteArrayView bytes);
// One record as a CSV line, CR LF included.
QByteArray formatRecord(const QList<QString>& fields);

// A spreadsheet runs a cell that begins with '=', '+', '-', '@', TAB or CR as a formula. Such a field
// is written with one leading apostrophe, which spreadsheets show as text; so that the reading stays
// exact, a field of apostrophes followed by one of those characters gets one more ("'=" is written
// "''="). unguardedField takes exactly that one apostrophe off again: export then import gives the
// same bytes back.
QByteArray unguardedField(const QByteArray& field);

} // namespace admin::csv
