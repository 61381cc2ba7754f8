#pragma once
// The wait cursor for as long as a handler holds the window with work of its own (a film read, an
// insert in one transaction); restored however the work ends, an error included.

#include <QGuiApplication>

namespace ui {

struct WaitCursor {
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace ui
