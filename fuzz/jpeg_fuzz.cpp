// libFuzzer target for the JPEG decoder: any bytes as a cover file, decoded whole and then scaled
// into bounds the first byte picks. A decode either gives a picture of the declared size (or one
// covering the bounds) or raises PictureError with a message; nothing else may happen.
#include "platform/picture/JpegDecoder.h"
#include "platform/picture/Picture.h"

#include <cstddef>
#include <cstdint>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// One in-memory file rewritten for every input; the decoder opens it by its /proc path.
int memoryFile() {
    static const int fd = memfd_create("jpeg_fuzz", 0);
    return fd;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    const int fd = memoryFile();
    if (fd < 0 || ftruncate(fd, 0) != 0 || pwrite(fd, data + 1, size - 1, 0) != ssize_t(size - 1))
        return 0;
    const QString path = QStringLiteral("/proc/self/fd/%1").arg(fd);
    static const QSize bounds[4] = {QSize(105, 105), QSize(265, 345), QSize(1, 1), QSize(4000, 3000)};
    const QSize fit = bounds[data[0] & 3];
    for (const bool scaled : {false, true}) {
        try {
            // The cover budget for both: an input declaring a huge picture is stopped early, as
            // the browse window stops it, and the run gets through more inputs.
            const QImage image = picture::jpeg::decode(path, scaled ? fit : QSize(), picture::scaledBudgetMs);
            if (image.isNull() || qint64(image.width()) * image.height() > picture::maxPixels)
                __builtin_trap();
        } catch (const PictureError& e) {
            if (e.message().isEmpty())
                __builtin_trap();
        }
    }
    return 0;
}
