// Starting, talking to and ending one film-reading helper.
#include "entry/HelperProcess.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>

extern char** environ;

namespace {

// Owns the spawn attributes and file actions until the spawn is done.
struct SpawnSetup {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    SpawnSetup() {
        posix_spawn_file_actions_init(&actions);
        posix_spawnattr_init(&attributes);
    }
    ~SpawnSetup() {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;
};

} // namespace

HelperProcess::HelperProcess(const QByteArray& program) {
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
        throw std::system_error(errno, std::generic_category());
    SpawnSetup setup;
    // The helper's end becomes its standard input and output (dup2 clears close-on-exec); every
    // other descriptor of the program is close-on-exec, and the helper closes any that is not.
    posix_spawn_file_actions_adddup2(&setup.actions, ends[1], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&setup.actions, ends[1], STDOUT_FILENO);
    // Its own process group, so a timed-out helper is killed with whatever it is running; default
    // signal handling and an empty mask, whatever the calling thread blocks.
    sigset_t none;
    sigemptyset(&none);
    sigset_t all;
    sigfillset(&all);
    posix_spawnattr_setflags(&setup.attributes,
                             POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    posix_spawnattr_setpgroup(&setup.attributes, 0);
    posix_spawnattr_setsigmask(&setup.attributes, &none);
    posix_spawnattr_setsigdefault(&setup.attributes, &all);
    char* const argv[] = {const_cast<char*>(program.constData()), nullptr};
    const int failed = ::posix_spawn(&m_pid, program.constData(), &setup.actions, &setup.attributes, argv, environ);
    ::close(ends[1]);
    if (failed != 0) {
        ::close(ends[0]);
        throw std::system_error(failed, std::generic_category());
    }
    m_socket = ends[0];
}

HelperProcess::~HelperProcess() {
    end();
    if (m_socket >= 0)
        ::close(m_socket);
}

bool HelperProcess::send(const void* data, size_t size) {
    const auto* at = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::send(m_socket, at, size, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        at += n;
        size -= size_t(n);
    }
    return true;
}

HelperProcess::Received HelperProcess::receive(void* into, size_t size,
                                               std::chrono::steady_clock::time_point deadline) {
    // Blocks in poll() until the answer comes or the deadline passes: the helper needs the processor
    // this thread would take by looking for it.
    auto* at = static_cast<char*>(into);
    while (size > 0) {
        // An answer already there is taken even after the deadline: the helper may have sent it
        // long before the program came for it.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd watched{m_socket, POLLIN, 0};
        const int ready = ::poll(&watched, 1, int(std::clamp<long long>(left.count(), 0, 60'000)));
        if (ready < 0 && errno != EINTR)
            return Received::Ended;
        if (ready == 0 && left.count() <= 0)
            return Received::TimedOut;
        if (ready <= 0)
            continue;
        const ssize_t n = ::recv(m_socket, at, size, 0);
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (n <= 0)
            return Received::Ended;
        at += n;
        size -= size_t(n);
    }
    return Received::Whole;
}

int HelperProcess::end() {
    if (m_reaped || m_pid <= 0)
        return m_status;
    ::kill(-m_pid, SIGKILL);
    ::kill(m_pid, SIGKILL); // should it not have reached its own group yet
    pid_t got;
    do {
        got = ::waitpid(m_pid, &m_status, 0);
    } while (got < 0 && errno == EINTR);
    if (got < 0)
        m_status = 0; // reaped elsewhere (SIGCHLD ignored): nothing more is known
    m_reaped = true;
    return m_status;
}
