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

constexpr qint64 kMaxListBytes = 16 * 1024 * 1024;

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
QByteArrayView untilNul(QByteArrayView bytes) {
    const qsizetype nul = bytes.indexOf('\0');
    return nul < 0 ? bytes : bytes.first(nul);
}

constexpr char kUtf8Bom[] = "\xEF\xBB\xBF";

// The text of a list: up to its first NUL, without the byte order mark an editor may put first.
QByteArrayView listText(QByteArrayView bytes) {
    QByteArrayView text = untilNul(bytes);
    if (text.startsWith(kUtf8Bom))
        text = text.sliced(3);
    return text;
}

// One line: UTF-8 when its bytes are valid UTF-8, Windows-1252 otherwise, so one stray byte
// changes only the line it is on.
QString decodeLine(QByteArrayView line) {
    if (!line.isValidUtf8())
        return decodeCp1252(line);
    // A byte order mark inside the file is text like any other character (QString::fromUtf8 would
    // drop it at the start of a line).
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    return utf8.decode(line);
}

// One pass over the bytes: CR LF, lone CR and lone LF each end a line; an empty remainder after the
// last line end is no line. `endsWithLineEnd` tells whether the text's last line was ended.
QStringList splitLines(QByteArrayView text, bool* endsWithLineEnd = nullptr) {
    QStringList lines;
    const char* p = text.data();
    const qsizetype n = text.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char c = p[i];
        if (c != '\r' && c != '\n')
            continue;
        lines << decodeLine(text.sliced(start, i - start));
        if (c == '\r' && i + 1 < n && p[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines << decodeLine(text.sliced(start));
    if (endsWithLineEnd)
        *endsWithLineEnd = n > 0 && start == n;
    return lines;
}

QByteArray readAll(const QString& path) {
    QFile file(path);
    if (QFileInfo(path).isDir() || !file.open(QIODevice::ReadOnly))
        throw KovaltError(QStringLiteral("Cannot open file %1").arg(path));
    const auto tooLarge = [&] {
        return KovaltError(QStringLiteral("Cannot open file %1 (the list is larger than %2 MB)")
                               .arg(path)
                               .arg(kMaxListBytes / (1024 * 1024)));
    };
    if (file.size() > kMaxListBytes)
        throw tooLarge();
    // Read one byte past the limit: a file that grows, or a device, is refused the same way.
    QByteArray bytes = file.read(kMaxListBytes + 1);
    if (file.error() != QFileDevice::NoError)
        throw KovaltError(QStringLiteral("Cannot open file %1 (%2)").arg(path, file.errorString()));
    if (bytes.size() > kMaxListBytes)
        throw tooLarge();
    return bytes;
}

// A text whose first character is a byte order mark keeps it: the mark written first is taken
// as the file's own and dropped when read, so a second one goes before it.
QByteArray withLeadingMark(const QString& text, QByteArray bytes) {
    if (text.startsWith(QChar(0xFEFF)))
        bytes.prepend(kUtf8Bom);
    return bytes;
}

} // namespace

QString pathOf(const QString& literal) {
    return winpath::besideProgram(literal);
}

QStringList parseEntries(const QByteArray& bytes) {
    return splitLines(listText(bytes));
}

QString parseText(const QByteArray& bytes) {
    bool ended = false;
    QString text = splitLines(listText(bytes), &ended).join(u'\n');
    if (ended)
        text += u'\n';
    return text;
}

QByteArray formatEntries(const QStringList& entries) {
    QByteArray bytes;
    for (const QString& entry : entries) {
        bytes += entry.toUtf8();
        bytes += "\r\n";
    }
    return entries.isEmpty() ? bytes : withLeadingMark(entries.first(), bytes);
}

QByteArray formatText(const QString& text) {
    // CR LF, lone CR and lone LF are the line ends, as on reading; every one is written as CR LF.
    QByteArray bytes;
    bytes.reserve(text.size() + text.size() / 8);
    const qsizetype n = text.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c != u'\r' && c != u'\n')
            continue;
        bytes += QStringView(text).sliced(start, i - start).toUtf8();
        bytes += "\r\n";
        if (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    bytes += QStringView(text).sliced(start).toUtf8();
    return withLeadingMark(text, bytes);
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
