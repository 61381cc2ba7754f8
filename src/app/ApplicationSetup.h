#pragma once
// The application-wide settings made once at start: its name "Kovalt", icon and quit rule.

namespace app {

// Call once after the QApplication exists. No display name is set: the platform would append it
// to every window caption (" — Kovalt"), and each window's caption is exactly its own.
void setUpApplication();

} // namespace app
