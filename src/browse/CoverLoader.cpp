// Cover loading with the placeholder fallback, shared by the browse window and the preview.
#include "browse/CoverLoader.h"

#include <QFileInfo>

#include "app/Artwork.h"
#include "platform/EngineConfig.h"
#include "platform/WinPath.h"
#include "platform/picture/Picture.h"

namespace cover {

namespace {

QImage tryLoad(const QString& storedPath, QSize bounds, const EngineConfig& config) {
    if (storedPath.trimmed().isEmpty())
        return {};
    try {
        const QString path = winpath::resolve(storedPath, QString(), config);
        // A folder or a device is no picture; asking the decoder would only produce an error.
        if (!QFileInfo(path).isFile())
            return {};
        return picture::loadScaled(path, bounds);
    } catch (const std::exception&) {
        return {};
    }
}

} // namespace

QImage placeholder() {
    // PENDING-SHELL: the resource window's Image1 holds this picture once it lands.
    return artwork::placeholderCover();
}

QImage load(const QString& storedPath, QSize bounds, const EngineConfig& config) {
    QImage picture = tryLoad(storedPath, bounds, config);
    return picture.isNull() ? placeholder() : picture;
}

bool loadable(const QString& storedPath, QSize bounds, const EngineConfig& config) {
    return !tryLoad(storedPath, bounds, config).isNull();
}

} // namespace cover
