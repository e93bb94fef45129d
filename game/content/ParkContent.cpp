#include "game/content/ParkContent.h"

namespace fairground {

void BuildParkContent(engine::Engine&, NamedObjects&) {}

}  // namespace fairground
