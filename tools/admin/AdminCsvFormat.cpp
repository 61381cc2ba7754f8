// The CSV reader and writer of kovalt-admin's export and import.

#include "AdminCsvFormat.h"

namespace admin::csv {

namespace {
constexpr qint64 kChunk = 1 << 20;
}

Reader::Reader(QIODevice* input) : m_input(input) {}

int Reader::peek() {
    if (m_at >= m_buffer.size()) {
        m_buffer = m_input->read(kChunk);
        m_at = 0;
        if (m_buffer.isEmpty())
            return -1;
    }
    return static_cast<unsigned char>(m_buffer[m_at]);
}

int Reader::get() {
    const int c = peek();
    if (c >= 0)
        ++m_at;
    if (c == '\n')
        ++m_line;
    return c;
}

bool Reader::next(QList<QByteArray>& fields) {
    fields.clear();
    m_recordLine = m_line;
    if (peek() < 0)
        return false;
    QByteArray field;
    for (;;) {
        int c = peek();
        if (c == '"') {
            // A quoted field: everything up to the lone closing quote, line breaks included.
            get();
            const int opened = m_line;
            for (;;) {
                c = get();
                if (c < 0)
                    throw CsvError(opened, QStringLiteral("quoted field not closed"));
                if (c == '"') {
                    if (peek() != '"')
                        break;
                    get();
                }
                field.append(char(c));
            }
            c = peek();
            if (c != ',' && c != '\r' && c != '\n' && c >= 0)
                throw CsvError(m_line, QStringLiteral("text after the closing quote of a field"));
        } else {
            while ((c = peek()) >= 0 && c != ',' && c != '\r' && c != '\n') {
                if (c == '"')
                    throw CsvError(m_line, QStringLiteral("quote inside a field that is not quoted"));
                field.append(char(get()));
            }
        }
        fields << field;
        field.clear();
        c = get();
        if (c == ',')
            continue;
        if (c == '\r' && peek() == '\n')
            get();
        return true; // CR LF, LF, a lone CR, or the end of the input ends the record
    }
}

QByteArray formatRecord(const QList<QString>& fields) {
    QByteArray line;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            line += ',';
        const QByteArray bytes = fields[i].toUtf8();
        const bool quote = bytes.contains(',') || bytes.contains('"') || bytes.contains('\r') ||
                           bytes.contains('\n');
        if (!quote) {
            line += bytes;
            continue;
        }
        line += '"';
        for (char c : bytes) {
            if (c == '"')
                line += '"';
            line += c;
        }
        line += '"';
    }
    line += "\r\n";
    return line;
}

} // namespace admin::csv
