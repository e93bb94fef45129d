// A made-up crowd of renderers spread over the park, for checking the render budgets on a scene
// as busy as a finished park before the real content has that many things.
#pragma once

namespace engine {
class Engine;
}

namespace fairground::desktop {

// Adds `count` renderers of every mesh kind (some see-through, some black) on a grid around the
// park's centre, under one root object named "Synthetic Park". Uses its own fixed pattern, not
// the engine's random source, so a seeded game is not shifted.
void AddSyntheticPark(engine::Engine& engine, int count);

}  // namespace fairground::desktop
