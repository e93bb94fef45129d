#include "game/content/AvatarContent.h"

namespace fairground {

void BuildAvatarContent(engine::Engine&, NamedObjects&) {}

}  // namespace fairground
