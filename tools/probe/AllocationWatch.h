#pragma once
// Notes an allocation the helper's address-space limit refused. FFmpeg takes many such refusals in
// its stride (a sample index it cannot grow is dropped and the read goes on), so the answer it gives
// afterwards cannot be trusted: the helper ends instead, with probe::memoryLimitExit, and the
// program names the memory limit for that file.

namespace allocation {

// True once an allocation of a nonzero size has failed since the last clear().
bool refused();
void clear();
// For a failure noticed elsewhere (the test commands, a failing operator new).
void noteRefused();

} // namespace allocation
