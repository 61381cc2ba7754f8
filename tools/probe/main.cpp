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

// What has come on standard input and not yet been taken: the program may send a few requests at
// once, so one read can hold the end of one request and the start of the next. Room for several
// whole requests, so a read always makes progress.
struct Incoming {
    static constexpr size_t room = 4 * (sizeof(probe::RequestHead) + probe::maxPathLength);
    char bytes[room];
    size_t have = 0;
};

// The next request: its head and its path. Blocks until it is whole: the program asks for the next
// file whenever it likes, and nothing here looks for it without sleeping.
Got readRequest(Incoming& in, probe::RequestHead& head, std::string& path) {
    for (;;) {
        if (in.have >= sizeof head) {
            std::memcpy(&head, in.bytes, sizeof head);
            if (head.pathLength == 0 || head.pathLength > probe::maxPathLength)
                return Got::Short; // not the program speaking
            const size_t whole = sizeof head + head.pathLength;
            if (in.have >= whole) {
                path.assign(in.bytes + sizeof head, head.pathLength);
                std::memmove(in.bytes, in.bytes + whole, in.have - whole);
                in.have -= whole;
                return Got::Whole;
            }
        }
        const ssize_t n = ::read(STDIN_FILENO, in.bytes + in.have, Incoming::room - in.have);
        if (n < 0 && errno == EINTR)
            continue;
        if (n == 0)
            return in.have == 0 ? Got::End : Got::Short;
        if (n < 0)
            return Got::Short;
        in.have += size_t(n);
    }
}

bool writeWhole(int fd, const void* from, size_t size) {
    const auto* at = static_cast<const char*>(from);
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, at + done, size - done);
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
    static Incoming incoming;
    std::string path;
    probe::Answer answer{{sizeof(KovaltMediaFacts), 0}, {}};
    for (;;) {
        probe::RequestHead head{};
        const Got got = readRequest(incoming, head, path);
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
        answer.head.sequence = head.sequence;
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
