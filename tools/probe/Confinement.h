#pragma once
// The helper's confinement, set by itself before it reads the first file: no new privileges, a
// process group of its own, limits on address space, open files and core files, and a system call
// filter that allows reading files and nothing more.

namespace confinement {

// Everything but the per-file processor time. Returns true when the system call filter is in place,
// false when the kernel refused it (the limits still hold).
bool confine();

// The processor time the next file may take: the time used so far plus `seconds`. The system's
// limit counts the whole life of the process, so it is set afresh before each file; past it the
// system ends the helper with SIGXCPU.
void limitProcessorTime(long long seconds);

} // namespace confinement
