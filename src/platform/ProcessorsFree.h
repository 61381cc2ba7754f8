#pragma once
// How many processors a piece of work may count on: those this process may run on (taskset, a
// container's share), less the ones other work keeps busy right now. Sizes worker threads so that on
// a busy two-processor machine they do not queue behind each other and the other work.

namespace platform {

// At least 1.
int processorsFree();

} // namespace platform
