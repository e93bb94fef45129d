// The headless runner: runs the game without a window at a fixed frame time and writes JSON
// lines (a dump of the state) to the given stream.
#pragma once

#include <iosfwd>

#include "app/headless/SimOptions.h"

namespace fairground::sim {

// Returns the process exit code.
int RunSim(const SimOptions& options, std::ostream& out, std::ostream& err);

}  // namespace fairground::sim
