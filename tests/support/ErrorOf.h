#pragma once
// The message of the error a call throws, or an empty text when it throws none: lets a test compare
// the exact error the user would see. Include as "support/ErrorOf.h".
//
//   QCOMPARE(support::errorOf([&] { table.open(); }), "Table does not exist: " + path);

#include <QString>
#include <functional>

#include "platform/Error.h"

namespace support {

inline QString errorOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const KovaltError& error) {
        return error.message();
    }
    return QString();
}

} // namespace support
