// libFuzzer target for the report file loader and the renderer: any bytes as a report file. A file
// it accepts must save and load again to the same pages, and its first and last pages are drawn at a
// small scale, where the bounds on page size, pictures and work per page must hold.
#include "platform/Error.h"
#include "platform/report/Renderer.h"
#include "platform/report/ReportFile.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

// Two pixels to the millimetre: an A0 page is 1682 x 2378 pixels.
constexpr double pxPerMm = 2;

void renderSmall(const report::Document& document, int index) {
    const QSizeF mm = document.pageSize();
    if (!report::isPrintablePageSize(mm))
        __builtin_trap(); // the loader lets no other paper through
    QImage image(int(std::ceil(mm.width() * pxPerMm)), int(std::ceil(mm.height() * pxPerMm)),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    report::renderPage(painter, document.page(index), pxPerMm, pxPerMm);
}

} // namespace

// Fontconfig parses its configuration once, when the first text is drawn, and keeps some of what it
// parsed unreachable for the life of the process; whether the leak checker sees it depends on what
// else the heap holds. That is fontconfig's, not the loader's or the renderer's.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // Drawing text needs the font database of a GUI application; no screen is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    std::shared_ptr<const report::Document> loaded;
    try {
        loaded = report::reportFromBytes(bytes);
    } catch (const KovaltError& e) {
        if (e.message().isEmpty())
            __builtin_trap();
        return 0;
    }
    if (!loaded || loaded->pageCount() < 1)
        __builtin_trap();
    renderSmall(*loaded, 0);
    if (loaded->pageCount() > 1)
        renderSmall(*loaded, loaded->pageCount() - 1);
    try {
        const auto again = report::reportFromBytes(report::reportBytes(*loaded));
        if (again->pageCount() != loaded->pageCount() || again->pageSize() != loaded->pageSize())
            __builtin_trap();
        for (int index = 0; index < loaded->pageCount(); ++index) {
            if (again->page(index).ops.size() != loaded->page(index).ops.size())
                __builtin_trap();
        }
    } catch (const KovaltError&) {
        __builtin_trap(); // what was loaded must save and load again
    }
    return 0;
}
