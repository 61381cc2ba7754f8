// The processors this process may use, less those other work is running on.
#include "platform/ProcessorsFree.h"

#include <algorithm>
#include <cstdio>
#include <sched.h>
#include <thread>

namespace platform {

namespace {

int processorsAllowed() {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (::sched_getaffinity(0, sizeof allowed, &allowed) == 0)
        return CPU_COUNT(&allowed);
    return int(std::max(1u, std::thread::hardware_concurrency()));
}

// The tasks running or ready to run at this moment, this one included (the fourth field of
// /proc/loadavg, "running/total"); 1 when it cannot be read.
int tasksRunning() {
    std::FILE* file = std::fopen("/proc/loadavg", "re");
    if (!file)
        return 1;
    double averages[3];
    int running = 1;
    int total = 0;
    if (std::fscanf(file, "%lf %lf %lf %d/%d", &averages[0], &averages[1], &averages[2], &running, &total) != 5)
        running = 1;
    std::fclose(file);
    return std::max(1, running);
}

} // namespace

int processorsFree() {
    return std::max(1, processorsAllowed() - (tasksRunning() - 1));
}

} // namespace platform
