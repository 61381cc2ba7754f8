#pragma once
// The hidden commands of the helper's test build (kovalt-probe-test, built with
// KOVALT_PROBE_TEST_COMMANDS): a film file whose first line is a marker makes the helper misbehave
// as a hostile file could make FFmpeg misbehave, so the tests can see each failure cost one file.
//
//   KOVALT-PROBE-TEST crash            ends the helper by a segmentation fault
//   KOVALT-PROBE-TEST loop             spins without end (the processor-time limit)
//   KOVALT-PROBE-TEST sleep            waits without end (the program's wall-clock limit)
//   KOVALT-PROBE-TEST allocate         allocates and touches memory without end (the memory limit)
//   KOVALT-PROBE-TEST escape PREFIX    tries to bind a socket at PREFIX.sock, to create PREFIX.written
//                                      and to run touch PREFIX.exec; answers what each call returned
//
// The release helper holds none of this.

#include "entry/ffmpeg/MediaProbeAbi.h"

namespace testcommands {

// Runs the command the file at `path` names, if any; returns true when it filled `facts` (the
// commands that return at all), false for a file without a marker (read as usual).
bool run(const char* path, KovaltMediaFacts& facts);

} // namespace testcommands
