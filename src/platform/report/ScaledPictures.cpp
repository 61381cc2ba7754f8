#include "platform/report/ScaledPictures.h"

namespace report {

namespace {

// Halving goes on while the half still covers the size wanted: each halving averages four pixels,
// so the result is as smooth as one scaling of the whole.
bool halfStillCovers(QSize source, QSize size) {
    return source.width() / 2 >= size.width() && source.height() / 2 >= size.height() && source.width() >= 4 &&
           source.height() >= 4;
}

} // namespace

ScaledPictures& ScaledPictures::shared() {
    static ScaledPictures pictures(32LL * 1024 * 1024);
    return pictures;
}

const QImage* ScaledPictures::find(qint64 key, QSize size) {
    const auto found = m_index.find(Key{key, size.width(), size.height()});
    if (found == m_index.end())
        return nullptr;
    m_entries.splice(m_entries.begin(), m_entries, found->second);
    return &m_entries.front().image;
}

void ScaledPictures::keep(qint64 key, QSize size, const QImage& image) {
    const qint64 cost = image.sizeInBytes() + qint64(sizeof(Entry));
    if (cost > m_maxBytes || find(key, size))
        return;
    m_entries.push_front(Entry{key, size, image});
    m_index[Key{key, size.width(), size.height()}] = m_entries.begin();
    m_bytes += cost;
    while (m_bytes > m_maxBytes && !m_entries.empty()) {
        const Entry& last = m_entries.back();
        m_bytes -= last.image.sizeInBytes() + qint64(sizeof(Entry));
        m_index.erase(Key{last.key, last.size.width(), last.size.height()});
        m_entries.pop_back();
    }
}

QImage ScaledPictures::halved(const QImage& picture) {
    const QSize half(std::max(1, picture.width() / 2), std::max(1, picture.height() / 2));
    if (const QImage* found = find(picture.cacheKey(), half))
        return *found;
    QImage result = picture.scaled(half, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    keep(picture.cacheKey(), half, result);
    return result;
}

QImage ScaledPictures::scaled(const QImage& picture, QSize size) {
    if (const QImage* found = find(picture.cacheKey(), size)) {
        ++m_hits;
        return *found;
    }
    ++m_misses;
    QImage source = picture;
    while (halfStillCovers(source.size(), size))
        source = halved(source);
    QImage result = source.size() == size
                        ? source
                        : source.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    keep(picture.cacheKey(), size, result);
    return result;
}

QImage ScaledPictures::read(const PagePicture& picture, QSize size) {
    ++m_reads;
    m_largestRead = std::max(m_largestRead, qint64(size.width()) * size.height());
    return size == picture.size() ? picture.decoded() : picture.decodedAt(size);
}

QImage ScaledPictures::scaled(const PagePicture& picture, QSize size) {
    if (!picture.isCompressed())
        return scaled(picture.decoded(), size);
    const qint64 key = picture.cacheKey();
    if (const QImage* found = find(key, size)) {
        ++m_hits;
        return *found;
    }
    ++m_misses;
    // The halving of the whole that still covers the size wanted, as for a decoded picture: read
    // once at that size and kept, so each other size near it is scaled from it, not read again.
    // A large one would only push the rest out of the cache: the picture is read straight at the
    // size wanted then, which also holds fewer pixels while reading.
    QSize base = picture.size();
    while (halfStillCovers(base, size))
        base = QSize(base.width() / 2, base.height() / 2);
    QImage result;
    if (base == picture.size() || qint64(base.width()) * base.height() * 4 > m_maxBytes / 8) {
        result = read(picture, size);
    } else {
        QImage source;
        if (const QImage* found = find(key, base)) {
            source = *found;
        } else {
            source = read(picture, base);
            keep(key, base, source);
        }
        result = source.isNull() || source.size() == size
                     ? source
                     : source.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    if (!result.isNull())
        keep(key, size, result);
    return result;
}

QImage ScaledPictures::whole(const PagePicture& picture) {
    if (!picture.isCompressed())
        return picture.decoded();
    const qint64 key = picture.cacheKey();
    if (m_keepLastWhole && m_lastWholeKey == key)
        return m_lastWhole;
    if (const QImage* found = find(key, picture.size()))
        return *found;
    // The one kept before goes first, so two whole pictures are never held at once.
    m_lastWhole = QImage();
    m_lastWholeKey = 0;
    QImage image = read(picture, picture.size());
    if (!image.isNull())
        keep(key, picture.size(), image);
    if (m_keepLastWhole) {
        m_lastWhole = image;
        m_lastWholeKey = key;
    }
    return image;
}

bool ScaledPictures::setKeepLastWhole(bool keep) {
    const bool before = m_keepLastWhole;
    m_keepLastWhole = keep;
    if (!keep) {
        m_lastWhole = QImage();
        m_lastWholeKey = 0;
    }
    return before;
}

void ScaledPictures::clear() {
    m_entries.clear();
    m_index.clear();
    m_bytes = 0;
    m_hits = m_misses = 0;
    m_reads = 0;
    m_largestRead = 0;
    m_lastWhole = QImage();
    m_lastWholeKey = 0;
}

} // namespace report
