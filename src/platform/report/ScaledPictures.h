#pragma once
// Pictures scaled down to the size they land at on a screen, made once per picture and size and
// kept for the next drawing: a page that draws one large photograph many times at the same size
// scales it once. Large reductions go through halvings kept beside, so each new size costs about as
// much as the pixels it lands on, not as the whole photograph. The kept pictures are bounded in bytes;
// the least recently used go first.
//
// A picture held compressed (from a report file) is read from its bytes at the size wanted, or at
// the halving of its size that still covers it, kept beside for the sizes nearby; its whole pixels
// are read only to draw it whole (printers, PDF), and then kept only when they fit the bound.

#include <QImage>
#include <QSize>
#include <list>
#include <unordered_map>

#include "platform/report/PagePicture.h"
#include "platform/report/PictureSizeKey.h"

namespace report {

class ScaledPictures {
public:
    explicit ScaledPictures(qint64 maxBytes) : m_maxBytes(maxBytes) {}

    // `picture` at `size` (smaller than the picture both ways), smoothly scaled.
    QImage scaled(const QImage& picture, QSize size);
    QImage scaled(const PagePicture& picture, QSize size);
    // The whole picture, to draw it at its own resolution: one held compressed is decoded. While
    // keeping the last whole is set, the last one decoded stays until the next, whatever its size,
    // so a picture drawn again on the same page, or on page after page of a printout, is decoded
    // once and stays the same image (a PDF stores an image drawn again only once). Returns the
    // setting before.
    QImage whole(const PagePicture& picture);
    bool setKeepLastWhole(bool keep);

    int hits() const { return m_hits; }
    int misses() const { return m_misses; }
    qint64 bytes() const { return m_bytes; }
    // Pictures read from compressed bytes since the last clear(), and the largest size read, in
    // pixels.
    int reads() const { return m_reads; }
    qint64 largestRead() const { return m_largestRead; }
    void clear();

    // The one the renderer uses.
    static ScaledPictures& shared();

private:
    struct Entry {
        qint64 key; // the source picture's cache key
        QSize size;
        QImage image;
    };
    using Key = PictureSizeKey;
    using KeyHash = PictureSizeKeyHash;
    const QImage* find(qint64 key, QSize size);
    void keep(qint64 key, QSize size, const QImage& image);
    QImage halved(const QImage& picture);
    QImage read(const PagePicture& picture, QSize size);

    qint64 m_maxBytes;
    qint64 m_bytes = 0;
    std::list<Entry> m_entries; // most recently used first
    std::unordered_map<Key, std::list<Entry>::iterator, KeyHash> m_index;
    int m_hits = 0;
    int m_misses = 0;
    int m_reads = 0;
    qint64 m_largestRead = 0;
    bool m_keepLastWhole = false;
    qint64 m_lastWholeKey = 0;
    QImage m_lastWhole;
};

} // namespace report
