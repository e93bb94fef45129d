// Unattended views of the park, for screenshots and the frame budget: every site built with the
// whole park open (--full-park), and the avatar put at a named object so the follow camera looks
// there (--goto NAME).
#pragma once

#include <string>

namespace engine {
class Engine;
}

namespace fairground::desktop {

// The last level's unlock and every build site paid in full at once. Call after the game
// manager's first frame; the navmesh is baked again on the next one.
void OpenFullPark(engine::Engine& engine);

// The avatar, standing still, where the runner's `goto NAME` puts it (a build site's pay point,
// in front of a tree, else the object itself). False when there is no such object, or no avatar
// yet.
bool PutAvatarAt(engine::Engine& engine, const std::string& name);

}  // namespace fairground::desktop
