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
    if (++m_recordBytes > m_limits.recordBytes) {
        // A quote left open swallows the lines after it: the fault is where it opened.
        if (m_quoteOpened != 0 && m_line > m_quoteOpened)
            throw CsvError(m_quoteOpened, QStringLiteral("quoted field not closed (the record is longer than "
                                                         "%1 bytes by line %2)")
                                              .arg(m_limits.recordBytes)
                                              .arg(m_line));
        throw CsvError(m_recordLine,
                       QStringLiteral("the record is longer than %1 bytes").arg(m_limits.recordBytes));
    }
    field.append(c);
}

QByteArray Reader::readChunk() {
    QByteArray raw = m_input->read(kChunk);
    if (!m_started) {
        m_started = true;
        if (!m_utf16 && looksLikeUtf16(raw))
            throw CsvError(1, QStringLiteral("is UTF-16 text; save it as UTF-8 or give --encoding utf-16"));
    }
    if (!m_utf16) {
        m_ended = raw.isEmpty();
        return raw;
    }
    Utf16ToUtf8::Result text = m_utf16->convert(raw, raw.isEmpty());
    m_brokenText = text.broken;
    m_ended = raw.isEmpty() && text.utf8.isEmpty();
    return std::move(text.utf8);
}

int Reader::peek() {
    while (m_at >= m_buffer.size()) {
        // Everything before the broken character has been read: the fault is on this line.
        if (m_brokenText)
            throw CsvError(m_line, QStringLiteral("the text is not UTF-16 here (a broken character)"));
        if (m_ended)
            return -1;
        m_buffer = readChunk();
        m_at = 0;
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
            m_quoteOpened = opened;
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
            m_quoteOpened = 0;
            c = peek();
            if (c != ',' && c != '\r' && c != '\n' && c >= 0) {
                // A field whose quote was closed lines later, by text that follows, is most likely a
                // quote left open where it began: that line is the one to mend.
                if (m_line > opened)
                    throw CsvError(opened, QStringLiteral("quoted field not closed (its quote runs on to line %1)")
                                               .arg(m_line));
                throw CsvError(m_line, QStringLiteral("text after the closing quote of a field"));
            }
        } else {
            while ((c = peek()) >= 0 && c != ',' && c != '\r' && c != '\n') {
                if (c == '"')
                    throw CsvError(m_line, QStringLiteral("quote inside a field that is not quoted"));
                append(field, char(get()), fields.size());
            }
        }
        fields << unguardedField(field);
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

namespace {

// Apostrophes and then a character a spreadsheet starts a formula with: the field needs the guard
// (when written) or carries it (when read, with at least one apostrophe).
bool formulaAfterApostrophes(QByteArrayView field, qsizetype atLeast) {
    qsizetype at = 0;
    while (at < field.size() && field[at] == '\'')
        ++at;
    if (at < atLeast || at >= field.size())
        return false;
    const char c = field[at];
    return c == '=' || c == '+' || c == '-' || c == '@' || c == '\t' || c == '\r';
}

} // namespace

QByteArray unguardedField(const QByteArray& field) {
    return formulaAfterApostrophes(field, 1) ? field.mid(1) : field;
}

void appendField(QByteArray& line, QByteArrayView bytes) {
    const bool guard = formulaAfterApostrophes(bytes, 0); // see unguardedField
    bool quote = false;
    for (char c : bytes) {
        if (c == ',' || c == '"' || c == '\r' || c == '\n') {
            quote = true;
            break;
        }
    }
    if (!quote) {
        if (guard)
            line += '\'';
        line += bytes;
        return;
    }
    line += '"';
    if (guard)
        line += '\'';
    for (char c : bytes) {
        if (c == '"')
            line += '"';
        line += c;
    }
    line += '"';
}

QByteArray formatRecord(const QList<QString>& fields) {
    QByteArray line;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            line += ',';
        appendField(line, fields[i].toUtf8());
    }
    line += "\r\n";
    return line;
}

} // namespace admin::csv
