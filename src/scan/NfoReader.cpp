// Reading Kodi's <movie> NFO: bounded, tolerant, and never expanding declared entities.
#include "scan/NfoReader.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <QXmlStreamReader>

#include <algorithm>
#include <cstring>

#include "scan/LegacyText.h"
#include "scan/RawFile.h"

namespace scan {

namespace {

// The declared encoding of an XML declaration at the start, lower-cased; empty when none.
QByteArray declaredEncoding(const QByteArray& bytes) {
    static const QRegularExpression decl(QStringLiteral("^\\s*<\\?xml[^>]*encoding\\s*=\\s*[\"']([A-Za-z0-9._-]+)[\"']"));
    const QRegularExpressionMatch m = decl.match(QString::fromLatin1(bytes.left(200)));
    return m.hasMatch() ? m.captured(1).toLower().toLatin1() : QByteArray();
}

QString decode(QByteArray bytes) {
    // UTF-16 with its byte order mark, as some Windows tools save.
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder utf16(QStringDecoder::Utf16, QStringDecoder::Flag::Stateless);
        return utf16.decode(bytes);
    }
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    const QByteArray declared = declaredEncoding(bytes);
    const bool saysLatin = declared == "iso-8859-1" || declared == "latin1" || declared == "latin-1" ||
                           declared == "iso-8859-15" || declared == "windows-1252" || declared == "cp1252";
    if (!saysLatin) {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString text = utf8.decode(bytes);
        if (!utf8.hasError())
            return text;
        // A document cut at the read limit may end inside a character: that alone is no reason to
        // read it all as Latin-1.
        QStringDecoder again(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        for (int back = 1; back <= 3 && bytes.size() > back; ++back) {
            text = again.decode(bytes.left(bytes.size() - back));
            if (!again.hasError())
                return text;
            again.resetState();
        }
    }
    return fromWindows1252(bytes);
}

// The document without its DOCTYPE (and so without any entity declaration) and without references
// to entities other than the five predefined ones; `dropped` tells whether anything went.
QString withoutEntities(QString text, bool* dropped) {
    const qsizetype doctype = text.indexOf(QLatin1String("<!DOCTYPE"));
    if (doctype >= 0) {
        // Up to the closing '>' of the declaration, past an internal subset in brackets.
        qsizetype i = doctype + 9;
        int depth = 0;
        for (; i < text.size(); ++i) {
            const QChar c = text[i];
            if (c == u'[')
                ++depth;
            else if (c == u']')
                --depth;
            else if (c == u'>' && depth <= 0)
                break;
        }
        text.remove(doctype, i + 1 - doctype);
        *dropped = true;
    }
    static const QRegularExpression other(
        QStringLiteral("&(?!(?:amp|lt|gt|quot|apos|#[0-9]+|#x[0-9A-Fa-f]+);)[A-Za-z_:][A-Za-z0-9_.:-]*;"));
    const qsizetype before = text.size();
    text.remove(other);
    if (text.size() != before)
        *dropped = true;
    return text;
}

// The text inside the element the reader stands on, child elements included, as plain text.
QString elementText(QXmlStreamReader& xml) {
    return xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
}

// The reader's error with where it stands, and the character it stopped at when that is a control
// character (which XML does not allow, and which is not shown as it is).
QString faultText(const QXmlStreamReader& xml, const QString& text) {
    QString fault = xml.errorString();
    if (fault.endsWith(u'.'))
        fault.chop(1);
    fault += QStringLiteral(" at line %1, column %2").arg(xml.lineNumber()).arg(xml.columnNumber());
    for (qint64 at = std::max<qint64>(xml.characterOffset() - 1, 0); at <= xml.characterOffset() && at < text.size(); ++at) {
        const char16_t c = text[at].unicode();
        if (c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') {
            fault += QStringLiteral(" (the character U+%1)").arg(QString::number(c, 16).toUpper().rightJustified(4, u'0'));
            break;
        }
    }
    return fault;
}

} // namespace

NfoFacts parseNfo(const QByteArray& bytes) {
    NfoFacts facts;
    QByteArray head = bytes;
    if (head.size() > kNfoReadLimit) {
        head.truncate(kNfoReadLimit);
        facts.cut = true;
    }
    const QString decoded = decode(head);
    if (!decoded.trimmed().startsWith(u'<')) {
        // No XML: many tools write only the film's web page, release groups their notes with an
        // IMDb link among them.
        static const QRegularExpression link(QStringLiteral("^(?:https?://|www\\.)\\S+$|^tt\\d{7,8}$"),
                                             QRegularExpression::CaseInsensitiveOption);
        const QStringList lines = decoded.split(u'\n', Qt::SkipEmptyParts);
        bool onlyLinks = false;
        for (const QString& line : lines) {
            if (line.trimmed().isEmpty())
                continue;
            onlyLinks = link.match(line.trimmed()).hasMatch();
            if (!onlyLinks)
                break;
        }
        facts.form = onlyLinks ? NfoFacts::Form::OnlyLink : NfoFacts::Form::NotFilm;
        facts.fault = onlyLinks ? QStringLiteral("only a link") : QStringLiteral("not a film description");
        return facts;
    }
    const QString text = withoutEntities(decoded, &facts.entitiesDropped);
    QXmlStreamReader xml(text);
    bool inMovie = false;
    QString outline;
    int depth = 0;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::EndElement) {
            if (--depth == 0 && inMovie)
                break; // the <movie> element is closed: what follows (a link some tools add) is not read
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        ++depth;
        if (!inMovie) {
            if (xml.name() != QLatin1String("movie")) {
                facts.fault = QStringLiteral("no <movie> element");
                return facts;
            }
            inMovie = true;
            continue;
        }
        if (depth != 2) // only the film's own fields, not those of a <set> or a <fileinfo>
            continue;
        // Each field below is read to its end element, so it leaves the depth as it found it.
        // Each known field is read to its end element, whether its value is kept or not, so it
        // leaves the depth as it found it. A value whose element breaks off is not kept.
        const QString name = xml.name().toString();
        const auto text = [&xml](bool simplify) {
            const QString value = elementText(xml);
            return xml.hasError() ? QString() : simplify ? value.simplified() : value;
        };
        bool known = true;
        if (name == QLatin1String("title")) {
            const QString value = text(true);
            if (facts.title.isEmpty())
                facts.title = value;
        } else if (name == QLatin1String("genre")) {
            const QString value = text(true);
            if (facts.kind.isEmpty())
                facts.kind = value;
        } else if (name == QLatin1String("plot")) {
            const QString value = text(false);
            if (facts.plot.isEmpty())
                facts.plot = value;
        } else if (name == QLatin1String("outline")) {
            const QString value = text(false);
            if (outline.isEmpty())
                outline = value;
        } else if (name == QLatin1String("playcount")) {
            bool ok = false;
            if (text(true).toLongLong(&ok) > 0 && ok)
                facts.saw = true;
        } else if (name == QLatin1String("watched")) {
            const QString w = text(true);
            if (w.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || w == QLatin1String("1"))
                facts.saw = true;
        } else if (name == QLatin1String("actor")) {
            while (xml.readNextStartElement()) {
                if (xml.name() == QLatin1String("name")) {
                    const QString value = text(true);
                    if (facts.actor.isEmpty())
                        facts.actor = value;
                } else {
                    xml.skipCurrentElement();
                }
            }
        } else {
            known = false;
        }
        if (known)
            --depth;
    }
    if (facts.plot.isEmpty())
        facts.plot = outline;
    // A document cut at the limit breaks off where it was cut: that is said as its cut, not as a fault,
    // once anything was read from it.
    const bool cutShowsIt = facts.cut && (xml.error() == QXmlStreamReader::PrematureEndOfDocumentError ||
                                          !facts.title.isEmpty());
    if (xml.hasError() && !cutShowsIt)
        facts.fault = faultText(xml, text);
    else if (!inMovie)
        facts.fault = QStringLiteral("no <movie> element");
    return facts;
}

NfoFacts readNfo(const QByteArray& path) {
    NfoFacts facts;
    const RawFile file(path);
    if (file.openError() != 0) {
        facts.fault = QString::fromLocal8Bit(std::strerror(file.openError()));
        return facts;
    }
    if (!file.isRegular()) {
        facts.fault = QStringLiteral("not a regular file");
        return facts;
    }
    // One byte past the limit tells a file cut at the limit from one that ends there.
    int readError = 0;
    const QByteArray bytes = file.readStart(kNfoReadLimit + 1, &readError);
    if (readError != 0) {
        facts.fault = QString::fromLocal8Bit(std::strerror(readError));
        return facts;
    }
    return parseNfo(bytes);
}

} // namespace scan
