// kovalt-probe: the film-reading helper. It confines itself (Confinement.h), says Hello once, then
// answers requests on standard input, one film file each, with the facts FFmpeg's header read found
// (entry/ProbeProtocol.h), until standard input ends. It links FFmpeg and no Qt, and never writes
// anything else on standard output.
#include "AllocationWatch.h"
#include "Confinement.h"
#include "Sanitized.h"
#include "entry/ProbeProtocol.h"
#include "entry/ffmpeg/FfmpegProbe.h"

#ifdef KOVALT_PROBE_TEST_COMMANDS
#include "TestCommands.h"
#endif

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <time.h>
#include <csignal>
#include <cstring>
#include <new>
#include <string>
#include <unistd.h>

#if KOVALT_PROBE_ASAN
// The helper cannot start the leak checker's tracer under its filter, and a leak report on its error
// output at the end of every session would be noise: the program's own build checks leaks.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0";
}
#endif

namespace {

enum class Got { Whole, End, Short };

// How long the helper keeps looking for the next request before it sleeps: the program asks for the
// next file within microseconds, and waking a sleeping process on another processor costs more
// than the read of a small film's headers.
constexpr long spinNanos = 300'000;

long long nowNanos() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1'000'000'000LL + t.tv_nsec;
}

// Up to `size` bytes from standard input (non-blocking): what is there after a short spin, else
// after sleeping until something comes. 0 at the end, -1 on an error.
ssize_t readSome(char* into, size_t size) {
    const long long until = nowNanos() + spinNanos;
    for (;;) {
        const ssize_t n = ::read(STDIN_FILENO, into, size);
        if (n >= 0)
            return n;
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN)
            return -1;
        if (nowNanos() < until)
            continue;
        pollfd in{STDIN_FILENO, POLLIN, 0};
        ::poll(&in, 1, -1);
    }
}

// One request: its head and its path, read in as few calls as the program's one write allows.
Got readRequest(probe::RequestHead& head, std::string& path) {
    static char buffer[sizeof(probe::RequestHead) + probe::maxPathLength];
    size_t have = 0;
    size_t wanted = sizeof head;
    while (have < wanted) {
        // Never more than this request: the program sends the next only after the answer.
        const ssize_t n = readSome(buffer + have, wanted - have + (have < sizeof head ? probe::maxPathLength : 0));
        if (n <= 0)
            return have == 0 && n == 0 ? Got::End : Got::Short;
        have += size_t(n);
        if (have >= sizeof head && wanted == sizeof head) {
            std::memcpy(&head, buffer, sizeof head);
            if (head.pathLength == 0 || head.pathLength > probe::maxPathLength)
                return Got::Short;
            wanted = sizeof head + head.pathLength;
        }
    }
    if (have != wanted)
        return Got::Short; // more than one request at once: not the program speaking
    path.assign(buffer + sizeof head, head.pathLength);
    return Got::Whole;
}

bool writeWhole(int fd, const void* from, size_t size) {
    const auto* at = static_cast<const char*>(from);
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, at + done, size - done);
        if (n < 0 && errno == EAGAIN) {
            pollfd out{fd, POLLOUT, 0};
            ::poll(&out, 1, -1);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += size_t(n);
    }
    return true;
}

void read(const std::string& path, const KovaltMediaLimits& limits, KovaltMediaFacts& facts) {
    facts = KovaltMediaFacts{};
    if (path.find('\0') != std::string::npos) {
        // No file has such a name; the program never sends one.
        facts.status = KOVALT_MEDIA_CANNOT_OPEN;
        facts.detailCode = KOVALT_DETAIL_SYSTEM;
        std::strcpy(facts.detail, "No such file or directory");
        return;
    }
#ifdef KOVALT_PROBE_TEST_COMMANDS
    if (testcommands::run(path.c_str(), facts))
        return;
#endif
    media::probeFile(path.c_str(), limits, facts);
}

int serve() {
    const probe::Hello hello{probe::protocolVersion, sizeof(KovaltMediaFacts), sizeof(KovaltMediaLimits),
                             confinement::confine() ? 1u : 0u};
    if (!writeWhole(STDOUT_FILENO, &hello, sizeof hello))
        return 0;
    ::fcntl(STDIN_FILENO, F_SETFL, ::fcntl(STDIN_FILENO, F_GETFL) | O_NONBLOCK);
    std::string path;
    probe::Answer answer{{sizeof(KovaltMediaFacts), 0}, {}};
    for (;;) {
        probe::RequestHead head{};
        const Got got = readRequest(head, path);
        if (got == Got::End)
            return 0; // the program is done with this helper
        if (got == Got::Short)
            return probe::badRequestExit;
        confinement::limitProcessorTime(probe::processorSeconds(head.limits));
        allocation::clear();
        read(path, head.limits, answer.facts);
        // FFmpeg goes on after many a refused allocation, so what it found then is not trusted.
        if (allocation::refused())
            return probe::memoryLimitExit;
        if (!writeWhole(STDOUT_FILENO, &answer, sizeof answer))
            return 0;
    }
}

} // namespace

int main() {
    // The program may end while an answer is being written: that ends this helper quietly.
    std::signal(SIGPIPE, SIG_IGN);
    try {
        return serve();
    } catch (const std::bad_alloc&) {
        return probe::memoryLimitExit;
    }
}
