#pragma once
// Pictures scaled down to the size they land at on a screen, made once per picture and size and
// kept for the next drawing: a page that draws one large photograph many times at the same size
// scales it once. Large reductions go through halvings kept beside, so each new size costs about as
// much as the pixels it lands on, not as the whole photograph. The kept pictures are bounded in bytes;
// the least recently used go first.

#include <QImage>
#include <QSize>
#include <list>
#include <unordered_map>

namespace report {

class ScaledPictures {
public:
    explicit ScaledPictures(qint64 maxBytes) : m_maxBytes(maxBytes) {}

    // `picture` at `size` (smaller than the picture both ways), smoothly scaled.
    QImage scaled(const QImage& picture, QSize size);

    int hits() const { return m_hits; }
    int misses() const { return m_misses; }
    qint64 bytes() const { return m_bytes; }
    void clear();

    // The one the renderer uses.
    static ScaledPictures& shared();

private:
    struct Entry {
        qint64 key; // the source picture's cache key
        QSize size;
        QImage image;
    };
    struct Key {
        qint64 picture;
        int width, height;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const {
            return std::hash<qint64>()(k.picture) ^ (size_t(k.width) * 1000003u) ^ (size_t(k.height) << 20);
        }
    };
    const QImage* find(qint64 key, QSize size);
    void keep(qint64 key, QSize size, const QImage& image);
    QImage halved(const QImage& picture);

    qint64 m_maxBytes;
    qint64 m_bytes = 0;
    std::list<Entry> m_entries; // most recently used first
    std::unordered_map<Key, std::list<Entry>::iterator, KeyHash> m_index;
    int m_hits = 0;
    int m_misses = 0;
};

} // namespace report
