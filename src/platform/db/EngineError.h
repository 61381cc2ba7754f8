#pragma once
// Every failure of the table engine: the message names what failed (table file, field, index, value).

#include "platform/Error.h"

namespace db {

class EngineError : public KovaltError {
public:
    enum class Kind { General, KeyViolation, Conversion, NotOurs, InUse };
    explicit EngineError(QString message, Kind kind = Kind::General)
        : KovaltError(std::move(message)), m_kind(kind) {}
    Kind kind() const noexcept { return m_kind; }

private:
    Kind m_kind;
};

} // namespace db
