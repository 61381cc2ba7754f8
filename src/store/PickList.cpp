// The pick list files: bytes to entries and back, whole-file reads, and writes that replace a file
// only once the new content is completely on disk.

#include "store/PickList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <algorithm>

#include "platform/Error.h"
#include "platform/FileReplace.h"
#include "platform/WinPath.h"

namespace picklist {
namespace {

// Windows-1252 differs from Latin-1 only in 0x80..0x9F; undefined bytes map to their C1 controls,
// as Windows itself does.
constexpr char16_t kCp1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                      0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

QString decodeCp1252(QByteArrayView bytes) {
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        *out++ = (byte >= 0x80 && byte <= 0x9F) ? QChar(kCp1252High[byte - 0x80]) : QChar(byte);
    }
    return text;
}

// The file's text up to its first NUL.
QByteArrayView untilNul(const QByteArray& bytes) {
    const qsizetype nul = bytes.indexOf('\0');
    return nul < 0 ? QByteArrayView(bytes) : QByteArrayView(bytes).first(nul);
}

QByteArray readAll(const QString& path) {
    QFile file(path);
    if (QFileInfo(path).isDir() || !file.open(QIODevice::ReadOnly))
        throw KovaltError(QStringLiteral("Cannot open file %1").arg(path));
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw KovaltError(QStringLiteral("Cannot open file %1").arg(path));
    return bytes;
}

// Splits on CR LF, lone CR and lone LF; an empty remainder after the last line end is no line.
QStringList splitLines(const QString& text) {
    QStringList lines;
    QString current;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c == u'\r') {
            if (i + 1 < n && text.at(i + 1) == u'\n')
                ++i;
            lines << current;
            current.clear();
        } else if (c == u'\n') {
            lines << current;
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.isEmpty())
        lines << current;
    return lines;
}

} // namespace

QString pathOf(const QString& literal) {
    return winpath::besideProgram(literal);
}

QString decode(const QByteArray& bytes) {
    const QByteArrayView text = untilNul(bytes);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString decoded = utf8.decode(text);
    if (!utf8.hasError())
        return decoded;
    return decodeCp1252(text);
}

QStringList parseEntries(const QByteArray& bytes) {
    return splitLines(decode(bytes));
}

QString parseText(const QByteArray& bytes) {
    QString text = decode(bytes);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

QByteArray formatEntries(const QStringList& entries) {
    QByteArray bytes;
    for (const QString& entry : entries) {
        bytes += entry.toUtf8();
        bytes += "\r\n";
    }
    return bytes;
}

QByteArray formatText(const QString& text) {
    QString normal = text;
    normal.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    normal.replace(u'\r', u'\n');
    // A multi-line box may hand over Unicode paragraph separators; they are line ends too.
    normal.replace(QChar::ParagraphSeparator, u'\n');
    normal.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return normal.toUtf8();
}

QStringList sortedEntries(QStringList entries) {
    std::stable_sort(entries.begin(), entries.end(), [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    return entries;
}

QStringList readEntries(const QString& path) {
    return parseEntries(readAll(path));
}

QString readText(const QString& path) {
    return parseText(readAll(path));
}

void writeEntries(const QString& path, const QStringList& entries) {
    writeBytes(path, formatEntries(entries));
}

void writeText(const QString& path, const QString& text) {
    writeBytes(path, formatText(text));
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    // A missing TxtFiles folder is made again; if that fails, the write below reports it.
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!filereplace::replaceContents(path, bytes).isEmpty())
        throw KovaltError(QStringLiteral("Cannot create file %1").arg(path));
}

} // namespace picklist
