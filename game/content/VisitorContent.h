// The visitors' part of the Game scene, from assets/park/visitors.json: the crowd manager with
// its visitor templates, the two spawn points and the exit trigger at the gate, and for every
// establishment its queue places, seats, extra objects, walk-in detector and inner places.
#pragma once

#include "game/content/UiFactory.h"

namespace engine {
class Engine;
}

namespace fairground {

struct GameAssets;

void BuildVisitorContent(engine::Engine& engine, const GameAssets& assets, NamedObjects& named);

}  // namespace fairground
