// Release names to titles: the tag lists and the rule for where a title ends.
#include "scan/ReleaseName.h"

#include <QDate>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include "scan/PartMarker.h"

using namespace Qt::Literals::StringLiterals;

namespace scan {

namespace {

// Tags no title word is mistaken for: wherever one stands after the first title word, the title
// ends there.
const QSet<QString>& strongTags() {
    static const QSet<QString> tags = {
        // resolutions
        u"480p"_s, u"576p"_s, u"720p"_s, u"1080p"_s, u"1080i"_s, u"1440p"_s, u"2160p"_s, u"4k"_s, u"uhd"_s,
        // sources
        u"bluray"_s, u"blu-ray"_s, u"bdrip"_s, u"brrip"_s, u"bdremux"_s, u"remux"_s, u"dvdrip"_s,
        u"dvdscr"_s, u"dvd5"_s, u"dvd9"_s, u"hdrip"_s, u"web-dl"_s, u"webdl"_s, u"webrip"_s, u"hdtv"_s,
        u"pdtv"_s, u"r5"_s, u"hdcam"_s, u"telesync"_s,
        // video codecs
        u"x264"_s, u"x265"_s, u"h264"_s, u"h265"_s, u"h.264"_s, u"h.265"_s, u"hevc"_s, u"avc"_s,
        u"xvid"_s, u"divx"_s, u"10bit"_s, u"hdr"_s,
        // audio
        u"dts"_s, u"dts-hd"_s, u"ac3"_s, u"aac"_s, u"aac2.0"_s, u"dd5.1"_s, u"ddp5.1"_s, u"dd2.0"_s,
        u"eac3"_s, u"truehd"_s, u"atmos"_s, u"mp3"_s, u"flac"_s, u"5.1"_s, u"7.1"_s,
        // language tags that are not words of a title
        u"ita"_s, u"multi"_s, u"vostfr"_s, u"truefrench"_s, u"subita"_s, u"multisub"_s, u"vff"_s, u"vfq"_s,
        u"subfrench"_s, u"dl"_s,
        // picture versions
        u"3d"_s, u"hfr"_s, u"48fps"_s, u"hdr10"_s,
    };
    return tags;
}

// Edition and release words that are also ordinary words ("The Extended Family", "A Complete
// Unknown"): dropped where they stand right before the year or the end of the title, never inside it.
const QSet<QString>& editionWords() {
    static const QSet<QString> tags = {
        u"proper"_s, u"repack"_s, u"unrated"_s, u"extended"_s, u"limited"_s, u"remastered"_s,
        u"internal"_s, u"uncut"_s, u"dubbed"_s, u"subbed"_s, u"complete"_s, u"edition"_s,
    };
    return tags;
}

// Languages that are also title words ("The French Connection", "The Good German"): dropped only at
// the end of a name without a year; scene names put them after the year, where everything goes.
const QSet<QString>& languageWords() {
    static const QSet<QString> tags = {u"french"_s, u"german"_s, u"italian"_s, u"spanish"_s};
    return tags;
}

// Edition phrases, tags wherever they stand after the first title word: "Director's Cut",
// "Special Edition", "Edition Collector".
const QList<QStringList>& editionPhrases() {
    static const QList<QStringList> phrases = {
        {u"director's"_s, u"cut"_s},   {u"directors"_s, u"cut"_s},     {u"director"_s, u"cut"_s},
        {u"special"_s, u"edition"_s},  {u"collector's"_s, u"edition"_s}, {u"collectors"_s, u"edition"_s},
        {u"edition"_s, u"collector"_s}, {u"criterion"_s, u"edition"_s}, {u"criterion"_s, u"collection"_s},
        {u"extended"_s, u"cut"_s},     {u"extended"_s, u"edition"_s},  {u"unrated"_s, u"edition"_s},
        {u"ultimate"_s, u"edition"_s}, {u"theatrical"_s, u"cut"_s},    {u"anniversary"_s, u"edition"_s},
        {u"limited"_s, u"edition"_s},  {u"remastered"_s, u"edition"_s},
    };
    return phrases;
}

// Stands for an edition phrase among the tokens: a strong tag.
const QString kEditionToken = QStringLiteral("\u0002edition");

// Tags written with a separator inside ("DD5.1", "H.264", "WEB-DL"): joined before the name is split.
const QRegularExpression& dottedTags() {
    static const QRegularExpression re(
        QStringLiteral("(?<![A-Za-z0-9])(h\\.26[45]|ddp?[25]\\.[01]|aac2\\.0|[57]\\.1|web-dl|dts-hd|blu-ray)(?![A-Za-z0-9])"),
        QRegularExpression::CaseInsensitiveOption);
    return re;
}

// A release year: 1900 up to next year ("Blade Runner 2049" names no year), in brackets or not.
bool isYear(const QString& token) {
    static const QRegularExpression year(QStringLiteral("^[\\(\\[]?(19\\d\\d|20\\d\\d)[\\)\\]]?$"));
    static const int latest = QDate::currentDate().year() + 1;
    const auto plausible = [](const QString& text) {
        const QRegularExpressionMatch m = year.match(text);
        return m.hasMatch() && m.captured(1).toInt() <= latest;
    };
    if (plausible(token))
        return true;
    // The release group hung on the year: "1995-GRP".
    const qsizetype dash = token.lastIndexOf(u'-');
    return dash > 0 && plausible(token.left(dash));
}

bool isStrong(const QString& token) {
    if (token == kEditionToken)
        return true;
    const QString t = token.toLower();
    if (strongTags().contains(t))
        return true;
    // A tag with the release group hung on it: "x264-GRP", "BluRay-GRP".
    const qsizetype dash = t.lastIndexOf(u'-');
    return dash > 0 && strongTags().contains(t.left(dash));
}

// What goes before the name is read: a date or a series label in front ("12.05.07.", "James_Bond-f03-"),
// a leading language ("It - Mediterraneo"); a year between dashes ("Black Book-2006-TRUEFRENCH")
// becomes a word of its own.
QString withoutPrefixes(QString name) {
    static const QRegularExpression date(QStringLiteral("^\\d{1,2}[.\\-]\\d{1,2}[.\\-]\\d{2,4}[ ._\\-]+(?=\\S)"));
    static const QRegularExpression seriesLabel(QStringLiteral("^[^\\-]+-[a-z]\\d{1,3}-(?=\\S)"),
                                                QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression language(QStringLiteral("^(?:it|ita|en|eng|fr|fre|de|ger|es|spa)\\s+-\\s+(?=\\S)"),
                                             QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression dashedYear(QStringLiteral("-((?:19|20)\\d\\d)(?=-)"));
    name.remove(date);
    name.remove(seriesLabel);
    name.remove(language);
    name.replace(dashedYear, QStringLiteral(" \\1 "));
    return name;
}

QStringList tokensOf(QString name) {
    // Bracketed tags go wherever they stand; a year in brackets is kept as a year. A parenthesis is
    // either the year ("(1942)"), a counter before the title ("(2)Zodiac"), an alternative title
    // ("Il Sorpasso (The Easy Life) 1962") or tags ("(BD 1080p HEVC)"): all but the year go.
    static const QRegularExpression bracketed(QStringLiteral("\\[[^\\]]*\\]|\\{[^\\}]*\\}|\\([^\\(\\)]*\\)"));
    static const QRegularExpression yearInside(QStringLiteral("(?<![0-9])((?:19|20)\\d\\d)(?![0-9])"));
    QString kept;
    qsizetype from = 0;
    for (QRegularExpressionMatchIterator it = bracketed.globalMatch(name); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        kept += name.mid(from, m.capturedStart() - from);
        const QRegularExpressionMatch year = yearInside.match(m.captured());
        kept += year.hasMatch() && isYear(year.captured(1)) ? u' ' + year.captured(1) + u' ' : QStringLiteral(" ");
        from = m.capturedEnd();
    }
    kept += name.mid(from);
    // Dotted tags become one token: their separators are swapped for a character no name splits on.
    kept.replace(dottedTags(), QStringLiteral(" \\1 "));
    QString protectedText;
    qsizetype pos = 0;
    for (QRegularExpressionMatchIterator it = dottedTags().globalMatch(kept); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        protectedText += kept.mid(pos, m.capturedStart() - pos);
        protectedText += m.captured().replace(u'.', u'\x1');
        pos = m.capturedEnd();
    }
    protectedText += kept.mid(pos);
    static const QRegularExpression separators(QStringLiteral("[ ._\\s]+"));
    QStringList tokens = protectedText.split(separators, Qt::SkipEmptyParts);
    for (QString& t : tokens)
        t.replace(u'\x1', u'.');
    // Edition phrases after the first word become one strong tag.
    for (qsizetype i = 1; i < tokens.size(); ++i) {
        for (const QStringList& phrase : editionPhrases()) {
            if (i + phrase.size() > tokens.size())
                continue;
            bool same = true;
            for (qsizetype j = 0; j < phrase.size() && same; ++j)
                same = QString(tokens[i + j]).remove(u'-').compare(phrase[j], Qt::CaseInsensitive) == 0;
            if (same) {
                tokens.replace(i, kEditionToken);
                tokens.remove(i + 1, phrase.size() - 1);
                break;
            }
        }
    }
    return tokens;
}

bool isPunctuation(const QString& token) {
    for (QChar c : token)
        if (c.isLetterOrNumber())
            return false;
    return true;
}

} // namespace

bool isGenericName(const QString& name) {
    return titleFromReleaseName(name).isEmpty();
}

QString titleFromReleaseName(const QString& name) {
    // A hash names nothing ("3f2a...", 32 hex digits).
    static const QRegularExpression hash(QStringLiteral("^[0-9a-f]{32}$"), QRegularExpression::CaseInsensitiveOption);
    if (hash.match(name.trimmed()).hasMatch())
        return {};
    QStringList tokens = tokensOf(withoutPrefixes(name));
    // Strong tags before the first title word go; the first one after it ends the title.
    while (!tokens.isEmpty() && (isStrong(tokens.first()) || isPunctuation(tokens.first())))
        tokens.removeFirst();
    qsizetype end = tokens.size();
    for (qsizetype i = 1; i < tokens.size(); ++i)
        if (isStrong(tokens[i])) {
            end = i;
            break;
        }
    // The year is the last one standing before the tags, never the first word ("2001 A Space
    // Odyssey 1968", "1917"); it and all after it go.
    bool year = false;
    for (qsizetype i = end - 1; i >= 1; --i)
        if (isYear(tokens[i])) {
            end = i;
            year = true;
            break;
        }
    tokens = tokens.mid(0, end);
    // Edition words and stray dashes right before the end go; languages too where no year stands
    // between them and the title.
    const auto isTrailingTag = [&](const QString& token) {
        const QString t = token.toLower();
        return editionWords().contains(t) || (!year && languageWords().contains(t)) || isPunctuation(token);
    };
    while (!tokens.isEmpty() && isTrailingTag(tokens.last()))
        tokens.removeLast();
    // Empty brackets or a bracket left open by a cut.
    QString title = tokens.join(u' ');
    static const QRegularExpression emptyBrackets(QStringLiteral("\\(\\s*\\)|\\(\\s*$"));
    title = title.remove(emptyBrackets).simplified();
    if (title.isEmpty())
        return {};
    static const QSet<QString> generic = {u"movie"_s, u"film"_s, u"video"_s};
    if (generic.contains(title.toLower()))
        return {};
    // A part marker alone ("CD1", "Part 2") names no film.
    if (const std::optional<PartMarker> marker = partMarker(title); marker && marker->stem.trimmed().isEmpty())
        return {};
    return title;
}

} // namespace scan
