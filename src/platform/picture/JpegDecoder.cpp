// JPEG decoding through libjpeg, with an error manager that returns control instead of exiting.
#include "platform/picture/JpegDecoder.h"

#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <ctime>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

// jpeglib.h needs FILE and size_t declared first.
#include <jerror.h>
#include <jpeglib.h>

#include "platform/picture/Picture.h"

namespace picture::jpeg {
namespace {

// libjpeg's error record, extended with the jump back into our code and the formatted message.
struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
    bool fileEnded; // libjpeg met the end of the file and went on with a made-up end marker
};

// The processor time this thread has used, in nanoseconds. The budget counts the decoder's own
// work, so a busy machine does not turn a good picture into a refused one.
qint64 threadCpuNs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// libjpeg's progress monitor, called at least once per row group of every pass: the decode is
// abandoned there once its time is spent.
struct ProgressMonitor {
    jpeg_progress_mgr pub;
    ErrorManager* errors;
    qint64 deadlineNs;
    int budgetMs;
};

extern "C" {

static void errorExit(j_common_ptr cinfo) {
    auto* manager = reinterpret_cast<ErrorManager*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, manager->message);
    std::longjmp(manager->jump, 1);
}

// Warnings are mostly damage libjpeg can decode around, and are ignored like a viewer would. But a
// file that ends before the picture's data does is an error, not a grey half picture: libjpeg
// reports the end of the file, then runs out of data in the middle of the picture. A file that only
// lacks its end marker has all its data, and loads.
static void emitMessage(j_common_ptr cinfo, int level) {
    auto* manager = reinterpret_cast<ErrorManager*>(cinfo->err);
    if (level >= 0)
        return;
    if (cinfo->err->msg_code == JWRN_JPEG_EOF) {
        manager->fileEnded = true;
    } else if (cinfo->err->msg_code == JWRN_HIT_MARKER && manager->fileEnded) {
        cinfo->err->msg_code = JWRN_JPEG_EOF; // report the cause: "Premature end of JPEG file"
        errorExit(cinfo);
    }
}

// libjpeg would print to stderr; the program reports through its own errors only.
static void outputMessage(j_common_ptr) {}

static void progressMonitor(j_common_ptr cinfo) {
    auto* monitor = reinterpret_cast<ProgressMonitor*>(cinfo->progress);
    if (threadCpuNs() <= monitor->deadlineNs)
        return;
    std::snprintf(monitor->errors->message, sizeof monitor->errors->message,
                  "decoding took longer than %d ms", monitor->budgetMs);
    std::longjmp(monitor->errors->jump, 1);
}

} // extern "C"

// Owns the decompressor and the open file for the length of one decode.
class Decompressor {
public:
    Decompressor() {
        cinfo.err = jpeg_std_error(&errors.pub);
        errors.pub.error_exit = errorExit;
        errors.pub.emit_message = emitMessage;
        errors.pub.output_message = outputMessage;
        errors.message[0] = '\0';
        errors.fileEnded = false;
        progress.pub.progress_monitor = progressMonitor;
        progress.errors = &errors;
    }
    ~Decompressor() {
        jpeg_destroy_decompress(&cinfo);
        if (file)
            std::fclose(file);
    }
    Decompressor(const Decompressor&) = delete;
    Decompressor& operator=(const Decompressor&) = delete;

    jpeg_decompress_struct cinfo{};
    ErrorManager errors{};
    ProgressMonitor progress{};
    FILE* file = nullptr;
};

// The functions below call libjpeg under setjmp. Nothing with a destructor lives in their frames or
// in the frames libjpeg jumps over, so the longjmp skips no C++ clean-up.

// Even creating the decompressor can fail (out of memory); destroying one never created is harmless.
bool create(Decompressor* d) {
    if (setjmp(d->errors.jump))
        return false;
    jpeg_create_decompress(&d->cinfo);
    // Progressive files keep every coefficient of the picture while they are decoded; past this
    // libjpeg refuses (it has no backing store) instead of taking gigabytes for a crafted header.
    d->cinfo.mem->max_memory_to_use = maxDecoderMemory;
    d->cinfo.progress = &d->progress.pub;
    return true;
}

bool readHeader(Decompressor* d) {
    if (setjmp(d->errors.jump))
        return false;
    jpeg_stdio_src(&d->cinfo, d->file);
    jpeg_read_header(&d->cinfo, TRUE);
    return true;
}

bool computeOutputSize(Decompressor* d, unsigned denominator) {
    if (setjmp(d->errors.jump))
        return false;
    d->cinfo.scale_num = 1;
    d->cinfo.scale_denom = denominator;
    d->cinfo.dct_method = JDCT_ISLOW;
    // CMYK cannot be converted to RGB by libjpeg; it is converted after decoding instead.
    const bool cmyk = d->cinfo.jpeg_color_space == JCS_CMYK || d->cinfo.jpeg_color_space == JCS_YCCK;
    // Straight into the layout of QImage::Format_RGB32 (0xffRRGGBB in the machine's byte order), the
    // one Qt draws from and writes into a PDF without converting a copy of the whole picture first.
    const J_COLOR_SPACE rgb32 = QSysInfo::ByteOrder == QSysInfo::LittleEndian ? JCS_EXT_BGRX : JCS_EXT_XRGB;
    d->cinfo.out_color_space = cmyk ? JCS_CMYK : rgb32;
    jpeg_calc_output_dimensions(&d->cinfo);
    return true;
}

bool decodeRows(Decompressor* d, JSAMPROW* rows) {
    if (setjmp(d->errors.jump))
        return false;
    jpeg_start_decompress(&d->cinfo);
    while (d->cinfo.output_scanline < d->cinfo.output_height)
        jpeg_read_scanlines(&d->cinfo, rows + d->cinfo.output_scanline,
                            d->cinfo.output_height - d->cinfo.output_scanline);
    jpeg_finish_decompress(&d->cinfo);
    return true;
}

[[noreturn]] void fail(const QString& path, const QString& message) {
    throw PictureError(QStringLiteral("Cannot load picture %1: %2").arg(path, message));
}

[[noreturn]] void failFromLibjpeg(const QString& path, const Decompressor& d) {
    if (d.errors.pub.msg_code == JERR_NO_BACKING_STORE)
        fail(path, QStringLiteral("the picture needs more than %1 MB to decode")
                       .arg(maxDecoderMemory / (1024 * 1024)));
    fail(path, QString::fromLocal8Bit(d.errors.message));
}

// Adobe writes CMYK inverted; libjpeg hands it over as stored. Each pixel becomes its RGB32 value in
// place (four bytes either way).
void cmykToRgb(QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        uchar* p = image.scanLine(y);
        auto* out = reinterpret_cast<QRgb*>(p);
        for (int x = 0; x < image.width(); ++x, p += 4) {
            const int c = p[0], m = p[1], yellow = p[2], k = p[3];
            out[x] = qRgb(c * k / 255, m * k / 255, yellow * k / 255);
        }
    }
}

} // namespace

QImage decode(const QString& path, QSize fitBounds, int budgetMs) {
    const qint64 startedNs = threadCpuNs();
    const QFileInfo info(path);
    if (!info.exists())
        fail(path, QStringLiteral("the file does not exist"));
    if (!info.isFile())
        fail(path, QStringLiteral("it is not a file"));

    Decompressor d;
    d.progress.deadlineNs = startedNs + qint64(budgetMs) * 1000000;
    d.progress.budgetMs = budgetMs;
    if (!create(&d))
        failFromLibjpeg(path, d);
    d.file = std::fopen(QFile::encodeName(path).constData(), "rb");
    if (!d.file)
        fail(path, QString::fromLocal8Bit(std::strerror(errno)));
    if (!readHeader(&d))
        failFromLibjpeg(path, d);

    const qint64 width = d.cinfo.image_width;
    const qint64 height = d.cinfo.image_height;
    if (width * height > maxPixels)
        fail(path, tooLarge(QSize(int(std::min<qint64>(width, INT_MAX)), int(std::min<qint64>(height, INT_MAX)))));

    unsigned chosen = 1;
    if (fitBounds.isValid() && !fitBounds.isEmpty()) {
        const QSize wanted = QSize(int(width), int(height)).scaled(fitBounds, Qt::KeepAspectRatio);
        for (unsigned candidate : {8u, 4u, 2u}) {
            if ((width + candidate - 1) / candidate >= wanted.width() &&
                (height + candidate - 1) / candidate >= wanted.height()) {
                chosen = candidate;
                break;
            }
        }
    }
    if (!computeOutputSize(&d, chosen))
        failFromLibjpeg(path, d);

    const bool cmyk = d.cinfo.out_color_space == JCS_CMYK;
    QImage image(int(d.cinfo.output_width), int(d.cinfo.output_height), QImage::Format_RGB32);
    if (image.isNull())
        fail(path, QStringLiteral("not enough memory for the picture"));
    std::vector<JSAMPROW> rows(size_t(image.height()));
    for (int y = 0; y < image.height(); ++y)
        rows[size_t(y)] = image.scanLine(y);
    if (!decodeRows(&d, rows.data()))
        failFromLibjpeg(path, d);

    if (cmyk)
        cmykToRgb(image);
    return image;
}

} // namespace picture::jpeg
