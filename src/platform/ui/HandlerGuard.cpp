// The handler guard: every error a handler raises ends in the standard error box.
#include "platform/ui/HandlerGuard.h"

#include <exception>

#include "platform/Error.h"
#include "platform/ui/Dialogs.h"

namespace ui {
namespace {

// Showing the box must not let a second error escape into the event loop either.
void report(const QString& message, const QString& detail = {}) noexcept {
    try {
        if (detail.isEmpty())
            dialogs().showError(message);
        else
            dialogs().showDetailedError(message, detail);
    } catch (...) {
    }
}

} // namespace

bool guard(const std::function<void()>& handler) {
    try {
        handler();
        return true;
    } catch (const KovaltError& error) {
        report(error.message(), error.detail());
    } catch (const std::exception& error) {
        report(QString::fromLocal8Bit(error.what()));
    } catch (...) {
        report(QStringLiteral("Unexpected error"));
    }
    return false;
}

} // namespace ui
