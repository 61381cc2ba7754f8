#pragma once
// Every handler runs inside the guard: an error it raises stops it and appears in the standard
// error box; nothing ever crosses Qt's event loop unguarded. Returns false when the handler failed.

#include <functional>

namespace ui {

bool guard(const std::function<void()>& handler);

} // namespace ui
