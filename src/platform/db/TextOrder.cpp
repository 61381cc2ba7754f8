// The engine's two text orders as SQLite collations and for C++ callers (see TextOrder.h): the
// title order (base letters, then the old order) and the old order of catalogues made before.

#include "platform/db/TextOrder.h"

#include <sqlite3.h>

#include "platform/db/Sqlite.h"

namespace db::sql {

namespace {

// Old order: plain ASCII decides byte by byte; anything else goes through Qt's case folding, which
// agrees with this fast path on every ASCII prefix.
// The first `common` bytes compared as ASCII with letter case ignored, as both orders begin: -1 or 1
// at the first difference, 0 when they are equal, kNotAscii when a byte of a longer UTF-8 sequence
// comes first (the caller then compares the whole texts).
constexpr int kNotAscii = 2;
int compareFoldedAscii(const unsigned char* a, const unsigned char* b, int common) {
    for (int i = 0; i < common; ++i) {
        unsigned char ca = a[i];
        unsigned char cb = b[i];
        if ((ca | cb) & 0x80)
            return kNotAscii;
        if (ca >= 'A' && ca <= 'Z')
            ca = ca - 'A' + 'a';
        if (cb >= 'A' && cb <= 'Z')
            cb = cb - 'A' + 'a';
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    return 0;
}

QString utf8Text(const unsigned char* data, int length) {
    return QString::fromUtf8(reinterpret_cast<const char*>(data), length);
}

int collateOld(void*, int lengthA, const void* dataA, int lengthB, const void* dataB) {
    const auto* a = static_cast<const unsigned char*>(dataA);
    const auto* b = static_cast<const unsigned char*>(dataB);
    const int prefix = compareFoldedAscii(a, b, std::min(lengthA, lengthB));
    if (prefix == kNotAscii) {
        const int r = utf8Text(a, lengthA).compare(utf8Text(b, lengthB), Qt::CaseInsensitive);
        return r < 0 ? -1 : (r > 0 ? 1 : 0);
    }
    if (prefix != 0)
        return prefix;
    return lengthA == lengthB ? 0 : (lengthA < lengthB ? -1 : 1);
}

// A text's letters without accents and letter case: decomposed, marks dropped, case folded, and the
// letters that do not decompose written as their base letters (Œ -> oe, ß -> ss, Ø -> o).
QString baseLetters(const QString& text) {
    const QString decomposed = text.normalized(QString::NormalizationForm_KD);
    QString base;
    base.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (c.isMark())
            continue;
        switch (c.unicode()) {
        case 0x0152:
        case 0x0153:
            base += QLatin1String("oe");
            continue; // Œ œ
        case 0x00C6:
        case 0x00E6:
            base += QLatin1String("ae");
            continue; // Æ æ
        case 0x00DF:
        case 0x1E9E:
            base += QLatin1String("ss");
            continue; // ß ẞ
        case 0x00D8:
        case 0x00F8:
            base += u'o';
            continue; // Ø ø
        case 0x0110:
        case 0x0111:
            base += u'd';
            continue; // Đ đ
        case 0x0141:
        case 0x0142:
            base += u'l';
            continue; // Ł ł
        case 0x0131:
            base += u'i';
            continue; // ı
        default:
            base += c.toCaseFolded();
        }
    }
    return base;
}

// New order: the base letters first, then the old order, so texts equal but for accents stay
// distinct and next to each other, and two texts are equal exactly when the old order says so.
int collate(void*, int lengthA, const void* dataA, int lengthB, const void* dataB) {
    const auto* a = static_cast<const unsigned char*>(dataA);
    const auto* b = static_cast<const unsigned char*>(dataB);
    const int common = std::min(lengthA, lengthB);
    const int prefix = compareFoldedAscii(a, b, common);
    if (prefix != kNotAscii && prefix != 0)
        return prefix;
    // One is an ASCII prefix of the other: longer is greater, unless what follows may be a mark
    // that counts as no letter.
    if (prefix == 0) {
        if (lengthA == lengthB)
            return 0;
        if (!((lengthA < lengthB ? b[common] : a[common]) & 0x80))
            return lengthA < lengthB ? -1 : 1;
    }
    const int r = QString::compare(baseLetters(utf8Text(a, lengthA)), baseLetters(utf8Text(b, lengthB)),
                                   Qt::CaseSensitive);
    if (r != 0)
        return r < 0 ? -1 : 1;
    if (prefix == 0)
        return lengthA < lengthB ? -1 : 1;
    return collateOld(nullptr, lengthA, dataA, lengthB, dataB);
}

} // namespace

int compareKeyText(const QString& a, const QString& b, const char* collation) {
    const QByteArray ua = a.toUtf8();
    const QByteArray ub = b.toUtf8();
    const auto compare = qstrcmp(collation, kOldCollation) == 0 ? &collateOld : &collate;
    return compare(nullptr, int(ua.size()), ua.constData(), int(ub.size()), ub.constData());
}

const char* textCollation(sqlite3* db, const QString& path) {
    Statement st(
        db,
        QStringLiteral("SELECT 1 FROM sqlite_schema WHERE type = 'index' AND sql LIKE '% COLLATE %1%'")
            .arg(QLatin1String(kOldCollation)),
        path);
    return st.step() ? kOldCollation : kCollation;
}

void registerCollation(sqlite3* db) {
    sqlite3_create_collation_v2(db, kCollation, SQLITE_UTF8, nullptr, &collate, nullptr);
    sqlite3_create_collation_v2(db, kOldCollation, SQLITE_UTF8, nullptr, &collateOld, nullptr);
}

} // namespace db::sql
