// `fairground sim --autoplay`: the bot plays a fresh (or the given) park while the report
// samples every frame; a progress line goes to standard error every game minute, and with
// --stats the process's memory, object and routine figures every game hour and the run's speed.
#pragma once

#include <iosfwd>

#include "app/headless/SimOptions.h"

namespace fairground::sim {

class SimSession;

// Exit code 4: the run ended before the park showed the level asked for.
inline constexpr int kLevelNotReached = 4;

// Plays, writes the report when asked to; returns 0 or kLevelNotReached (1 for a report that
// cannot be written).
int RunAutoplay(const SimOptions& options, SimSession& session, std::ostream& err);

}  // namespace fairground::sim
