// Confinement of the film-reading helper. The filter is a list of what reading a file through FFmpeg
// needs; every other call fails with EPERM (a refusal the library reports, not a kill, so a refused
// call shows as an error of that file). Files open read-only only: no socket, no connect, no
// execve, no fork, no ptrace, no file opened for writing or created.
#include "Confinement.h"

#include "Sanitized.h"
#include "entry/ProbeProtocol.h"

#include <seccomp.h>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <termios.h>
#include <unistd.h>

#include <climits>
#include <csignal>
#include <ctime>
#include <memory>

namespace confinement {

namespace {

struct FilterFreer {
    void operator()(scmp_filter_ctx filter) const { seccomp_release(filter); }
};
using FilterPtr = std::unique_ptr<void, FilterFreer>;

// A helper reads one session's, one run's or one scan's films: reading a film's headers takes
// milliseconds, so an hour of processor time is tens of thousands of films. Reached, the system
// ends the helper (SIGKILL, the hard limit) and the next file gets a new one.
constexpr rlim_t kLifetimeProcessorSeconds = 3600;

// The processor-time timer of the file being read.
timer_t fileTimer{};
bool timerReady = false;

void setLimit(int resource, rlim_t value) {
    const rlimit limit{value, value};
    setrlimit(resource, &limit);
}

// Calls that change nothing outside the process and read nothing but what it was given.
constexpr int allowedCalls[] = {
    SCMP_SYS(read), SCMP_SYS(readv), SCMP_SYS(pread64), SCMP_SYS(preadv),
    // Writes reach only the descriptors the helper holds: its answer pipe, its error output, and
    // films opened read-only (where a write fails).
    SCMP_SYS(write), SCMP_SYS(writev), SCMP_SYS(close), SCMP_SYS(lseek), SCMP_SYS(fcntl),
    SCMP_SYS(fstat), SCMP_SYS(newfstatat), SCMP_SYS(statx), SCMP_SYS(stat), SCMP_SYS(lstat),
    SCMP_SYS(access), SCMP_SYS(faccessat), SCMP_SYS(faccessat2), SCMP_SYS(readlink), SCMP_SYS(readlinkat),
    SCMP_SYS(getdents64), SCMP_SYS(getcwd),
    SCMP_SYS(mmap), SCMP_SYS(munmap), SCMP_SYS(mremap), SCMP_SYS(mprotect), SCMP_SYS(brk),
    SCMP_SYS(madvise), SCMP_SYS(mincore),
    SCMP_SYS(exit), SCMP_SYS(exit_group), SCMP_SYS(restart_syscall),
    SCMP_SYS(rt_sigreturn), SCMP_SYS(rt_sigaction), SCMP_SYS(rt_sigprocmask), SCMP_SYS(sigaltstack),
    SCMP_SYS(futex), SCMP_SYS(sched_yield), SCMP_SYS(sched_getaffinity), SCMP_SYS(set_robust_list),
    SCMP_SYS(getpid), SCMP_SYS(gettid), SCMP_SYS(getppid), SCMP_SYS(getuid), SCMP_SYS(geteuid),
    SCMP_SYS(getgid), SCMP_SYS(getegid), SCMP_SYS(uname), SCMP_SYS(sysinfo), SCMP_SYS(getrandom),
    SCMP_SYS(clock_gettime), SCMP_SYS(clock_getres), SCMP_SYS(gettimeofday), SCMP_SYS(nanosleep),
    SCMP_SYS(clock_nanosleep), SCMP_SYS(getrusage), SCMP_SYS(getrlimit),
    // The processor-time timer of each file is set again before it (limitProcessorTime); limits are
    // never raised: setrlimit is refused, prlimit64 only reads (below).
    SCMP_SYS(timer_settime), SCMP_SYS(timer_gettime),
    // A pipe reaches nothing outside the process; the sanitizers' runtime checks whether memory is
    // readable by writing it into one.
    SCMP_SYS(pipe), SCMP_SYS(pipe2),
    // Waiting for the next request.
    SCMP_SYS(poll), SCMP_SYS(ppoll),
};

bool installFilter() {
    FilterPtr filter(seccomp_init(SCMP_ACT_ERRNO(EPERM)));
    if (!filter)
        return false;
    scmp_filter_ctx f = filter.get();
    for (const int call : allowedCalls)
        if (seccomp_rule_add(f, SCMP_ACT_ALLOW, call, 0) != 0)
            return false;
    // Opening read-only: no write access, no creating, no truncating (O_TMPFILE needs write access).
    constexpr scmp_datum_t writing = O_ACCMODE | O_CREAT | O_TRUNC | O_APPEND;
    if (seccomp_rule_add(f, SCMP_ACT_ALLOW, SCMP_SYS(openat), 1, SCMP_A2(SCMP_CMP_MASKED_EQ, writing, 0)) != 0 ||
        seccomp_rule_add(f, SCMP_ACT_ALLOW, SCMP_SYS(open), 1, SCMP_A1(SCMP_CMP_MASKED_EQ, writing, 0)) != 0)
        return false;
    // Its own limits, read only (getrlimit is prlimit64 without a new limit): none is ever raised.
    if (seccomp_rule_add(f, SCMP_ACT_ALLOW, SCMP_SYS(prlimit64), 2, SCMP_A0(SCMP_CMP_EQ, 0),
                         SCMP_A2(SCMP_CMP_EQ, 0)) != 0)
        return false;
    // A signal to itself only: abort() raises SIGABRT so.
    if (seccomp_rule_add(f, SCMP_ACT_ALLOW, SCMP_SYS(tgkill), 1, SCMP_A0(SCMP_CMP_EQ, scmp_datum_t(getpid()))) != 0)
        return false;
    // isatty() on its error output.
    if (seccomp_rule_add(f, SCMP_ACT_ALLOW, SCMP_SYS(ioctl), 1, SCMP_A1(SCMP_CMP_EQ, TCGETS)) != 0)
        return false;
    return seccomp_load(f) == 0;
}

} // namespace

bool confine() {
    // Only standard input, output and error are kept: nothing the program held open leaks in.
    close_range(3, UINT_MAX, 0);
    setpgid(0, 0);
    prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0);
    // No core file of a crash on a hostile film, and no other process of the user may trace it.
    prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
    // Every limit's hard value is its soft one, so nothing the helper runs can raise it again.
    setLimit(RLIMIT_CORE, 0);
    setLimit(RLIMIT_NOFILE, probe::openFiles);
    // No new process: the filter refuses fork and exec too, this holds where it is refused.
    setLimit(RLIMIT_NPROC, 0);
#if !KOVALT_PROBE_ASAN
    setLimit(RLIMIT_AS, probe::addressSpaceMegabytes << 20);
#endif
    // Each file's processor time is counted by a timer of the process's own (limitProcessorTime);
    // the whole life of the helper is bounded too, should anything stop that timer.
    setLimit(RLIMIT_CPU, kLifetimeProcessorSeconds);
    sigevent event{};
    event.sigev_notify = SIGEV_SIGNAL;
    event.sigev_signo = SIGXCPU;
    timerReady = timer_create(CLOCK_PROCESS_CPUTIME_ID, &event, &fileTimer) == 0;
    return installFilter();
}

void limitProcessorTime(long long seconds) {
    // Counted from now in processor time; past it the system sends SIGXCPU, whose default action
    // ends the process, as the limit on processor time does.
    if (!timerReady)
        return;
    itimerspec when{};
    when.it_value.tv_sec = time_t(seconds);
    timer_settime(fileTimer, 0, &when, nullptr);
}

} // namespace confinement
