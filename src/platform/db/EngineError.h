#pragma once
// Every failure of the table engine: the message names what failed (table file, field, index, value),
// and the kind lets a caller tell a refused duplicate key from every other failure (a read-only file,
// a full disk, a lock), which must be reported with the engine's own message.

#include "platform/Error.h"

namespace db {

// A Busy error's message, shown as it is: the file and SQLite's words are its detail.
inline constexpr char kChangedElsewhere[] =
    "The catalogue is being changed by another program; try again when it has finished";
inline constexpr char kChangedElsewhereItalian[] =
    "Un altro programma sta modificando il catalogo; riprova quando avr\u00e0 finito";

class EngineError : public KovaltError {
public:
    enum class Kind {
        General,
        KeyViolation, // a second record with a key already stored; nothing else
        Conversion,   // a text the field cannot take
        NotOurs,      // not a table file of this engine
        InUse,        // locked by another cursor or process
        Busy,         // another program's change held the file longer than the wait (BusyWait.h)
        DiskFull      // no room left on the medium written to
    };
    explicit EngineError(QString message, Kind kind = Kind::General, QString detail = {})
        : KovaltError(std::move(message), std::move(detail)), m_kind(kind) {}
    Kind kind() const noexcept { return m_kind; }
    bool isKeyViolation() const noexcept { return m_kind == Kind::KeyViolation; }

private:
    Kind m_kind;
};

// A window's refusal of a Busy error: the plain message in the window's language, the file and
// SQLite's words kept as its detail.
[[noreturn]] inline void refuseChangedElsewhere(const EngineError& busy, bool italian) {
    throw KovaltError(QString::fromUtf8(italian ? kChangedElsewhereItalian : kChangedElsewhere), busy.detail());
}

// Runs a window's `work`; a Busy error it raises is refused in the window's language instead.
template <typename Work> decltype(auto) refusingChangedElsewhere(bool italian, Work&& work) {
    try {
        return work();
    } catch (const EngineError& error) {
        if (error.kind() == EngineError::Kind::Busy)
            refuseChangedElsewhere(error, italian);
        throw;
    }
}

} // namespace db
