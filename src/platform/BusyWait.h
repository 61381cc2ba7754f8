#pragma once
// How long a read or write of a table file waits while another program is changing that file, and
// who is told when such a wait begins. One setting per process: a window waits a few seconds (the
// user waits with it, under a wait cursor); kovalt-admin, which scripts run unattended, waits as long
// as another program's import or restore of a large catalogue lasts.

#include <chrono>
#include <functional>

namespace busywait {

// Posts and small imports end within a second; the user of a window should not wait longer than this
// before being told why nothing happens.
inline constexpr std::chrono::milliseconds kWindows{5000};
// An import or restore of a million records holds the catalogue for 20 s to a minute on a desktop
// disk; five minutes leaves room for a slow disk and a larger catalogue.
inline constexpr std::chrono::milliseconds kCommands{5 * 60 * 1000};

// The process's bound; kWindows until a program sets another.
void setBound(std::chrono::milliseconds bound);
// The bound in force: KOVALT_BUSY_WAIT_MS (milliseconds), when set to a number, overrides the
// program's (tests keep their waits short with it).
std::chrono::milliseconds bound();

// Run once per wait that lasts long enough to be seen (the windows' wait cursor); none by default. The
// notices run on the thread that waits, which may be another than the windows' (set them at start-up).
void setWaitNotice(std::function<void()> notice);
// After this long a wait is told.
inline constexpr std::chrono::milliseconds kNoticeAfter{100};
void waitIsLong(); // runs the notice

// Run when a wait ran out (the statement then fails as busy); none by default.
void setRanOutNotice(std::function<void()> notice);
void waitRanOut(); // runs it
// On: every wait gives up at once. A window turns it on when a wait ran out and off at the next turn
// of its event loop, so one handler (a paint of several rows) waits out the bound once, not per read.
void setRefusingAtOnce(bool on);
bool refusingAtOnce();

} // namespace busywait
