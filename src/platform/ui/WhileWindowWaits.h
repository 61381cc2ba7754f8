#pragma once
// Runs a handler's long read on a thread of its own while the window's thread keeps painting and
// answering the desktop, which offers to kill a window that stops answering for a few seconds. The
// user's keys and clicks are held until the work ends (so nothing starts beside it), the wait cursor
// shows, and the work's result comes back, or its error is raised, as if it had run in place.
//
//   const auto result = ui::whileWindowWaits([&] { return inspectFilm(totals, path, language); });
//
// The work must not touch widgets.

#include <QEventLoop>
#include <QMetaObject>

#include <exception>
#include <optional>
#include <thread>
#include <utility>

#include "platform/ui/WaitCursor.h"

namespace ui {

template <typename Work> auto whileWindowWaits(Work work) -> decltype(work()) {
    std::optional<decltype(work())> result;
    std::exception_ptr error;
    QEventLoop loop;
    const WaitCursor waiting;
    std::thread worker([&] {
        try {
            result.emplace(work());
        } catch (...) {
            error = std::current_exception();
        }
        // Queued: taken by the loop even when the work ends before the loop starts.
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    worker.join(); // the loop may also end early, when the program quits
    if (error)
        std::rethrow_exception(error);
    return std::move(*result);
}

} // namespace ui
