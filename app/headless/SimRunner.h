// The headless runner: runs the game without a window at a fixed frame time, applies a script of
// timed actions, and writes JSON lines (events as they happen, and state dumps) to `out`.
#pragma once

#include <iosfwd>

#include "app/headless/SimOptions.h"

namespace fairground::sim {

// Returns the process exit code: 0 done, 1 the data folder could not be used, 2 bad input,
// 3 done, but some progress of the run was not saved (the store could not be used or a write
// failed; the final dump came first).
int RunSim(const SimOptions& options, std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace fairground::sim
