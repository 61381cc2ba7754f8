// A bounded flock() (see LockWithin.h).
#include "platform/db/LockWithin.h"

#include <cerrno>
#include <csignal>
#include <ctime>
#include <mutex>
#include <pthread.h>
#include <sys/file.h>
#include <unistd.h>

#ifndef sigev_notify_thread_id
#define sigev_notify_thread_id _sigev_un._tid
#endif

namespace db::processhold {

namespace {

// The signal that ends a wait. Its handler does nothing: arriving without SA_RESTART, it makes the
// blocked flock() return EINTR.
int wakeSignal() {
    return SIGRTMIN + 5;
}

void ignoreWake(int) {}

void installWakeHandler() {
    static std::once_flag once;
    std::call_once(once, [] {
        struct sigaction action {};
        action.sa_handler = &ignoreWake;
        sigemptyset(&action.sa_mask);
        action.sa_flags = 0; // no SA_RESTART: the wait is to be interrupted
        ::sigaction(wakeSignal(), &action, nullptr);
    });
}

// A timer that sends wakeSignal() to the calling thread; deleted with the object.
class ThreadTimer {
public:
    ThreadTimer() {
        struct sigevent event {};
        event.sigev_notify = SIGEV_THREAD_ID;
        event.sigev_signo = wakeSignal();
        event.sigev_notify_thread_id = ::gettid();
        m_made = ::timer_create(CLOCK_MONOTONIC, &event, &m_timer) == 0;
    }
    ~ThreadTimer() {
        if (m_made)
            ::timer_delete(m_timer);
    }
    ThreadTimer(const ThreadTimer&) = delete;
    ThreadTimer& operator=(const ThreadTimer&) = delete;
    bool made() const { return m_made; }
    // Fires after `after`, then every 50 ms: should the first signal come before the thread is in
    // flock(), the next one still ends the wait.
    void arm(std::chrono::nanoseconds after) {
        const auto ns = std::max<long long>(after.count(), 1);
        struct itimerspec when {};
        when.it_value.tv_sec = time_t(ns / 1000000000);
        when.it_value.tv_nsec = long(ns % 1000000000);
        when.it_interval.tv_nsec = 50 * 1000000;
        ::timer_settime(m_timer, 0, &when, nullptr);
    }

private:
    timer_t m_timer{};
    bool m_made = false;
};

// The wake signal unblocked on this thread for the wait, as it was afterwards.
class WakeUnblocked {
public:
    WakeUnblocked() {
        sigset_t wake;
        sigemptyset(&wake);
        sigaddset(&wake, wakeSignal());
        ::pthread_sigmask(SIG_UNBLOCK, &wake, &m_before);
    }
    // A signal the timer queued before it was deleted is taken here, so it cannot interrupt a later
    // call of this thread.
    ~WakeUnblocked() {
        sigset_t wake;
        sigemptyset(&wake);
        sigaddset(&wake, wakeSignal());
        ::pthread_sigmask(SIG_BLOCK, &wake, nullptr);
        const struct timespec now {};
        while (::sigtimedwait(&wake, nullptr, &now) > 0) {
        }
        ::pthread_sigmask(SIG_SETMASK, &m_before, nullptr);
    }
    WakeUnblocked(const WakeUnblocked&) = delete;
    WakeUnblocked& operator=(const WakeUnblocked&) = delete;

private:
    sigset_t m_before{};
};

} // namespace

LockResult lockWithin(int fd, int operation, std::chrono::milliseconds bound,
                      std::chrono::milliseconds noticeAfter, const std::function<void()>& longWait) {
    int result;
    do
        result = ::flock(fd, operation | LOCK_NB);
    while (result != 0 && errno == EINTR);
    if (result == 0)
        return LockResult::Taken;
    if (errno != EWOULDBLOCK)
        return LockResult::Failed;
    if (bound.count() <= 0)
        return LockResult::TimedOut;

    installWakeHandler();
    const WakeUnblocked unblocked;
    ThreadTimer timer;
    if (!timer.made())
        return LockResult::Failed;
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    const Clock::time_point deadline = start + bound;
    const Clock::time_point notice = start + noticeAfter;
    bool told = !longWait || noticeAfter >= bound;
    for (;;) {
        const Clock::time_point now = Clock::now();
        if (!told && now >= notice) {
            told = true;
            longWait();
        }
        if (now >= deadline)
            return LockResult::TimedOut;
        timer.arm((told ? deadline : notice) - now);
        if (::flock(fd, operation) == 0)
            return LockResult::Taken;
        if (errno != EINTR)
            return LockResult::Failed;
    }
}

} // namespace db::processhold
