// libFuzzer target for the AVI inspection core: any bytes as a file, inspected as a first part and
// then again as a further part of the film it started, in either language.
#include "entry/AviInspection.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    // The first byte picks the language and whether the second inspection sees the same file or
    // the file without its last half (a further part that differs).
    const AviLanguage language = (data[0] & 1) ? AviLanguage::Italian : AviLanguage::English;
    const bool truncatedSecond = data[0] & 2;
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    AviTotals totals;
    try {
        const AviResult first =
            inspectAviBytes(totals, bytes, QStringLiteral("C:\\films\\A.film.avi"), language);
        totals = first.totals;
        (void)first.texts.shown();
    } catch (const AviError& e) {
        if (e.message().isEmpty())
            __builtin_trap();
        return 0;
    }
    const QByteArray second = truncatedSecond ? bytes.left(bytes.size() / 2) : bytes;
    try {
        const AviResult next = inspectAviBytes(totals, second, QStringLiteral("/films/b"), language);
        if (next.totals.parts != 2 || next.totals.sizeTotal < totals.sizeTotal)
            __builtin_trap();
        (void)next.texts.shown();
    } catch (const AviError& e) {
        if (e.message().isEmpty())
            __builtin_trap();
    }
    return 0;
}
