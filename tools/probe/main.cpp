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

Got readWhole(int fd, void* into, size_t size) {
    auto* at = static_cast<char*>(into);
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::read(fd, at + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return done == 0 ? Got::End : Got::Short;
        done += size_t(n);
    }
    return Got::Whole;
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
    std::string path;
    KovaltMediaFacts facts{};
    for (;;) {
        probe::RequestHead head{};
        const Got got = readWhole(STDIN_FILENO, &head, sizeof head);
        if (got == Got::End)
            return 0; // the program is done with this helper
        if (got == Got::Short || head.pathLength == 0 || head.pathLength > probe::maxPathLength)
            return probe::badRequestExit;
        path.resize(head.pathLength);
        if (readWhole(STDIN_FILENO, path.data(), path.size()) != Got::Whole)
            return probe::badRequestExit;

        confinement::limitProcessorTime(probe::processorSeconds(head.limits));
        allocation::clear();
        read(path, head.limits, facts);
        // FFmpeg goes on after many a refused allocation, so what it found then is not trusted.
        if (allocation::refused())
            return probe::memoryLimitExit;
        const probe::AnswerHead answer{sizeof facts};
        if (!writeWhole(STDOUT_FILENO, &answer, sizeof answer) || !writeWhole(STDOUT_FILENO, &facts, sizeof facts))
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
