// libFuzzer target for the NFO reader: any bytes as a film's NFO file. No crash; no declared entity
// is ever expanded, so the fields together never hold more characters than the document had bytes;
// the single-line fields carry no blanks at their ends; a document is cut exactly when it passes
// the read limit.
#include "scan/NfoReader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const scan::NfoFacts facts = scan::parseNfo(bytes);
    const qsizetype read = std::min<qsizetype>(bytes.size(), scan::kNfoReadLimit);
    if (facts.title.size() + facts.kind.size() + facts.actor.size() + facts.plot.size() > read)
        __builtin_trap();
    for (const QString* line : {&facts.title, &facts.kind, &facts.actor})
        if (*line != line->simplified())
            __builtin_trap();
    if (facts.cut != (bytes.size() > scan::kNfoReadLimit))
        __builtin_trap();
    return 0;
}
