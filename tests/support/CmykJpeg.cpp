// Adobe-style CMYK JPEG files for tests, written through libjpeg's compressor.
#include "CmykJpeg.h"

#include <QFile>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <vector>

#include <jpeglib.h>

namespace fixtures {
namespace {

// The compressor and its output buffer, released however the writing ends. libjpeg's default error
// handler exits the process, which in a test fixture is a loud enough failure.
struct Compressor {
    Compressor() {
        cinfo.err = jpeg_std_error(&errors);
        jpeg_create_compress(&cinfo);
        jpeg_mem_dest(&cinfo, &buffer, &size);
    }
    ~Compressor() {
        jpeg_destroy_compress(&cinfo);
        std::free(buffer);
    }
    Compressor(const Compressor&) = delete;
    Compressor& operator=(const Compressor&) = delete;

    jpeg_compress_struct cinfo{};
    jpeg_error_mgr errors{};
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
};

} // namespace

QString writeAdobeCmykJpeg(const QString& path, const QImage& picture, int quality) {
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    Compressor c;
    c.cinfo.image_width = JDIMENSION(rgb.width());
    c.cinfo.image_height = JDIMENSION(rgb.height());
    c.cinfo.input_components = 4;
    c.cinfo.in_color_space = JCS_CMYK;
    jpeg_set_defaults(&c.cinfo); // CMYK in the file, with the Adobe marker
    jpeg_set_quality(&c.cinfo, quality, TRUE);
    jpeg_start_compress(&c.cinfo, TRUE);
    // Inverted inks: the key's byte is the brightest channel, each other byte its channel's share of
    // it, so that ink times key over 255 gives the colour back.
    std::vector<JSAMPLE> row(size_t(rgb.width()) * 4);
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* pixels = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            const int r = qRed(pixels[x]), g = qGreen(pixels[x]), b = qBlue(pixels[x]);
            const int key = std::max({r, g, b});
            JSAMPLE* p = &row[size_t(x) * 4];
            p[0] = JSAMPLE(key ? r * 255 / key : 0);
            p[1] = JSAMPLE(key ? g * 255 / key : 0);
            p[2] = JSAMPLE(key ? b * 255 / key : 0);
            p[3] = JSAMPLE(key);
        }
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&c.cinfo, rows, 1);
    }
    jpeg_finish_compress(&c.cinfo);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(reinterpret_cast<const char*>(c.buffer), qint64(c.size)) != qint64(c.size))
        throw std::runtime_error("cannot write fixture " + path.toStdString());
    return path;
}

} // namespace fixtures
