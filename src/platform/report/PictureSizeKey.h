#pragma once
// A picture at one drawn size, as a hash key: the source picture's cache key with the width and
// height it is drawn at. The scaled-picture cache and a PDF's held pictures both look pictures up so.

#include <cstddef>
#include <functional>

#include <QtGlobal>

namespace report {

struct PictureSizeKey {
    qint64 picture;
    int width, height;
    bool operator==(const PictureSizeKey&) const = default;
};

struct PictureSizeKeyHash {
    size_t operator()(const PictureSizeKey& k) const {
        return std::hash<qint64>()(k.picture) ^ (size_t(k.width) * 1000003u) ^ (size_t(k.height) << 20);
    }
};

} // namespace report
