#pragma once
// One running film-reading helper: the process, started without a shell, in a process group of its
// own, with a socket pair as its standard input and output (a socket, so a write to a helper that
// has died fails with an error instead of raising SIGPIPE in the program). The process is killed and
// reaped when the object goes, on every way out.

#include <QByteArray>

#include <chrono>
#include <sys/types.h>

class HelperProcess {
public:
    // Starts `program` with no arguments. Throws std::system_error when it cannot be started.
    explicit HelperProcess(const QByteArray& program);
    ~HelperProcess();
    HelperProcess(const HelperProcess&) = delete;
    HelperProcess& operator=(const HelperProcess&) = delete;

    // All `size` bytes to the helper; false when it has gone.
    bool send(const void* data, size_t size);
    enum class Received { Whole, Ended, TimedOut };
    // Exactly `size` bytes from the helper before `deadline`, waiting in poll(), never looking in a loop.
    Received receive(void* into, size_t size, std::chrono::steady_clock::time_point deadline);

    // Kills the helper's process group (a no-op once it has ended) and reaps it; the wait status.
    int end();
    pid_t pid() const { return m_pid; }

private:
    pid_t m_pid = -1;
    int m_socket = -1;
    bool m_reaped = false;
    int m_status = 0;
};
