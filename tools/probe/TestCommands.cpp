// The hidden commands of kovalt-probe-test (see TestCommands.h).
#include "TestCommands.h"

#include "AllocationWatch.h"
#include "Sanitized.h"
#include "entry/ProbeProtocol.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <time.h>
#include <unistd.h>

namespace testcommands {

namespace {

constexpr char marker[] = "KOVALT-PROBE-TEST ";

// What a call returned: "refused" for the filter's EPERM, the system's words for any other error,
// "done" when it succeeded (the confinement failed).
std::string outcome(int result) {
    if (result >= 0)
        return "done";
    return errno == EPERM ? "refused" : std::strerror(errno);
}

void escape(const std::string& prefix, KovaltMediaFacts& facts) {
    std::string said;
    const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (s >= 0) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::snprintf(address.sun_path, sizeof address.sun_path, "%s.sock", prefix.c_str());
        const int bound = ::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
        said += "socket done, bind " + outcome(bound);
        ::close(s);
    } else {
        said += "socket " + outcome(s);
    }
    const int w = ::open((prefix + ".written").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    said += "; write " + outcome(w);
    if (w >= 0)
        ::close(w);
    const std::string target = prefix + ".exec";
    char* const argv[] = {const_cast<char*>("touch"), const_cast<char*>(target.c_str()), nullptr};
    char* const envp[] = {nullptr};
    said += "; exec " + outcome(::execve("/usr/bin/touch", argv, envp));
    rlimit cpu{};
    ::getrlimit(RLIMIT_CPU, &cpu);
    said += cpu.rlim_cur == cpu.rlim_max ? "; cpu hard = soft" : "; cpu hard above soft";
    const rlimit more{RLIM_INFINITY, RLIM_INFINITY};
    said += "; setrlimit " + outcome(::setrlimit(RLIMIT_CPU, &more));
    said += "; prlimit " + outcome(::prlimit(0, RLIMIT_CPU, &more, nullptr));
    facts.status = KOVALT_MEDIA_DAMAGED;
    facts.detailCode = KOVALT_DETAIL_LIBRARY_OTHER;
    std::snprintf(facts.detail, sizeof facts.detail, "%s", said.c_str());
}

void allocate() {
    // One allocation past the address-space limit, refused at once however loaded the machine (a
    // climb in small steps would spend the processor-time limit first on a busy processor); the
    // allocation watch notes the refusal. Without that limit (AddressSanitizer) the refusal the limit
    // would have made is noted here.
    if (KOVALT_PROBE_ASAN) {
        allocation::noteRefused();
        return;
    }
    void* volatile block = std::malloc(std::size_t(probe::addressSpaceMegabytes + 64) << 20);
    std::free(block);
}

} // namespace

bool run(const char* path, KovaltMediaFacts& facts) {
    char head[512] = {};
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    const ssize_t n = ::read(fd, head, sizeof head - 1);
    ::close(fd);
    if (n <= 0 || std::strncmp(head, marker, sizeof marker - 1) != 0)
        return false;
    std::string line(head + sizeof marker - 1);
    line = line.substr(0, line.find('\n'));
    const std::string command = line.substr(0, line.find(' '));
    const std::string argument = line.find(' ') == std::string::npos ? "" : line.substr(line.find(' ') + 1);
    if (command == "crash") {
        // What a demuxer's stray pointer ends in (a store through null is optimised away).
        std::raise(SIGSEGV);
    } else if (command == "loop") {
        volatile unsigned long spin = 0;
        for (;;)
            spin = spin + 1;
    } else if (command == "sleep") {
        for (;;) {
            const timespec second{1, 0};
            nanosleep(&second, nullptr);
        }
    } else if (command == "allocate") {
        allocate();
        facts.status = KOVALT_MEDIA_DAMAGED;
        return true;
    } else if (command == "escape") {
        escape(argument, facts);
        return true;
    }
    return false;
}

} // namespace testcommands
