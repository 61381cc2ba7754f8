// Cover loading with the placeholder fallback, shared by the browse window and the preview.
#include "browse/CoverLoader.h"

#include <QFileInfo>

#include "app/Artwork.h"
#include "app/Unit2.h"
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
    // The resource window holds it; before that window exists (tests of one window) it is drawn here.
    return RISORSE ? RISORSE->placeholder() : artwork::placeholderCover();
}

QImage load(const QString& storedPath, QSize bounds, const EngineConfig& config) {
    QImage picture = tryLoad(storedPath, bounds, config);
    return picture.isNull() ? placeholder() : picture;
}

bool loadable(const QString& storedPath, QSize bounds, const EngineConfig& config) {
    return !tryLoad(storedPath, bounds, config).isNull();
}

} // namespace cover
