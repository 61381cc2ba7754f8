// The CSV reader and writer of kovalt-admin's export and import.

#include "AdminCsvFormat.h"

namespace admin::csv {

namespace {
constexpr qint64 kChunk = 1 << 20;
}

Reader::Reader(QIODevice* input, Limits limits) : m_input(input), m_limits(limits) {}

void Reader::append(QByteArray& field, char c, qsizetype fieldIndex) {
    if (c == '\0') {
        const QString name = fieldIndex < m_names.size() ? m_names[fieldIndex]
                                                         : QStringLiteral("Field %1").arg(fieldIndex + 1);
        throw CsvError(m_line, QStringLiteral("%1 holds a NUL character").arg(name));
    }
    if (++m_recordBytes > m_limits.recordBytes)
        throw CsvError(m_recordLine,
                       QStringLiteral("the record is longer than %1 bytes").arg(m_limits.recordBytes));
    field.append(c);
}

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
    m_recordBytes = 0;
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
                append(field, char(c), fields.size());
            }
            c = peek();
            if (c != ',' && c != '\r' && c != '\n' && c >= 0)
                throw CsvError(m_line, QStringLiteral("text after the closing quote of a field"));
        } else {
            while ((c = peek()) >= 0 && c != ',' && c != '\r' && c != '\n') {
                if (c == '"')
                    throw CsvError(m_line, QStringLiteral("quote inside a field that is not quoted"));
                append(field, char(get()), fields.size());
            }
        }
        fields << field;
        field.clear();
        c = get();
        if (c == ',') {
            if (fields.size() >= m_limits.fields)
                throw CsvError(m_recordLine, QStringLiteral("more than %1 fields").arg(m_limits.fields));
            continue;
        }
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
