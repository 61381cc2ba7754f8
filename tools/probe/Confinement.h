#pragma once
// The helper's confinement, set by itself before it reads the first file: no new privileges, a
// process group of its own, limits on address space, open files, core files and processor time
// (hard equal to soft, never raised again), and a system call filter that allows reading files and
// nothing more.

namespace confinement {

// Everything but the per-file processor time. Returns true when the system call filter is in place,
// false when the kernel refused it (the limits still hold).
bool confine();

// The processor time the next file may take, counted from now by a processor-time timer set afresh
// before each file (the system's own limit counts the whole life of the process, and can be set
// only once: its hard value is its soft one); past it the system ends the helper with SIGXCPU.
void limitProcessorTime(long long seconds);

} // namespace confinement
