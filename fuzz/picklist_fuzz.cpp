// libFuzzer target for the pick list format: any bytes as a list file. Reading, writing and reading
// again gives the same entries and the same text, and the text box sees the entries' lines.
#include "store/PickList.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const QStringList entries = picklist::parseEntries(bytes);
    if (picklist::parseEntries(picklist::formatEntries(entries)) != entries)
        __builtin_trap();
    const QString text = picklist::parseText(bytes);
    const QByteArray written = picklist::formatText(text);
    if (picklist::parseText(written) != text || picklist::parseEntries(written) != entries)
        __builtin_trap();
    return 0;
}
