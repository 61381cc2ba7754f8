// libFuzzer target for the report file loader: any bytes as a report file. A file it accepts must
// save and load again to the same pages.
#include "platform/Error.h"
#include "platform/report/ReportFile.h"

#include <cstddef>
#include <cstdint>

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
