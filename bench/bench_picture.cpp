// Thumbnail of a 4000 x 3000 JPEG: libjpeg's 1/8 DCT-scaled decode against a full decode then a scale.
// Prints the median of several runs; nothing is asserted.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <functional>
#include <vector>

#include "platform/picture/JpegDecoder.h"
#include "platform/picture/Picture.h"
#include "support/JpegFixtures.h"

namespace {

// What measure() hands back: the median time in milliseconds, and the size of the image the last
// run returned, which is the thumbnail when the work ends in a scale.
struct Figure {
    double medianMs;
    QSize decoded;
};

// Needs at least one run, since the median is read from the sorted times without an empty check.
Figure measure(int runs, const std::function<QImage()>& work) {
    std::vector<double> times;
    QSize size;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        const QImage image = work();
        // Read while the image is still alive, so freeing its pixels is not counted.
        times.push_back(timer.nsecsElapsed() / 1e6);
        size = image.size();
    }
    std::sort(times.begin(), times.end());
    // With 9 runs this is index 4, the middle one; an even count would give the upper of the two
    // middle times.
    return {times[times.size() / 2], size};
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTemporaryDir dir;
    const QSize bounds(105, 105);
    // Written once, before any timing, so encoding stays out of the figures; the file goes when
    // dir is destroyed.
    const QString path = fixtures::writeJpeg(dir.filePath("cover.jpg"), QSize(4000, 3000), 90);
    const int runs = 9;

    const Figure scaled = measure(runs, [&] { return picture::loadScaled(path, bounds); });
    QSize fullSize;
    const Figure full = measure(runs, [&] {
        const QImage image = picture::load(path);
        // Kept aside because the Figure records only the scaled result's size.
        fullSize = image.size();
        return image.scaled(bounds, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    });
    // Timed in runs of its own, so subtracting it from the full median only approximates the cost
    // of scaling.
    const Figure decodeOnly = measure(runs, [&] { return picture::load(path); });
    out << "4000 x 3000 JPEG -> thumbnail within 105 x 105, median of " << runs << " runs\n";
    out << "  loadScaled (1/8 DCT decode + scale): " << QString::number(scaled.medianMs, 'f', 1)
        << " ms, thumbnail " << scaled.decoded.width() << " x " << scaled.decoded.height() << "\n";
    out << "  load + QImage::scaled (full decode " << fullSize.width() << " x " << fullSize.height()
        << "): " << QString::number(full.medianMs, 'f', 1) << " ms\n";
    out << "    of which the full decode alone: " << QString::number(decodeOnly.medianMs, 'f', 1) << " ms\n";
    const QSize reduced = picture::jpeg::decode(path, bounds).size();
    // Counts 4 bytes a pixel: 4000 x 3000 gives 48.0 MB.
    out << "  decoded pixels held: " << reduced.width() << " x " << reduced.height() << ", "
        << QString::number(double(reduced.width()) * reduced.height() * 4 / 1e6, 'f', 2) << " MB, against "
        << QString::number(double(fullSize.width()) * fullSize.height() * 4 / 1e6, 'f', 1) << " MB full\n";
    out << "  speed-up: " << QString::number(full.medianMs / scaled.medianMs, 'f', 1) << "x\n";
    return 0;
}
