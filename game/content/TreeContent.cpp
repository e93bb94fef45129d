#include "game/content/TreeContent.h"

namespace fairground {

void BuildTreeContent(engine::Engine&, NamedObjects&) {}

}  // namespace fairground
