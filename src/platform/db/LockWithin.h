#pragma once
// flock() that waits no longer than a bound: the thread blocks in the kernel, and a timer aimed at
// this thread alone interrupts it when the bound has passed (as `flock -w` does). No polling.

#include <chrono>
#include <functional>

namespace db::processhold {

enum class LockResult { Taken, TimedOut, Failed };

// Takes `operation` (LOCK_SH or LOCK_EX) on `fd`, waiting at most `bound`; a bound of 0 does not
// wait. `longWait` (may be empty) runs once when the wait passes `noticeAfter`. Failed: errno says why.
LockResult lockWithin(int fd, int operation, std::chrono::milliseconds bound,
                      std::chrono::milliseconds noticeAfter, const std::function<void()>& longWait);

} // namespace db::processhold
