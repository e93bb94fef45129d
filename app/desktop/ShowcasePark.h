// Unattended views of the park, for screenshots and the frame budget: every site built with the
// whole park open (--full-park), and the avatar put at a named object so the follow camera looks
// there (--goto NAME).
#pragma once

#include <string>

namespace engine {
class Engine;
}

namespace fairground::desktop {

// The last level's unlock and every build and decoration site open then paid in full at once. Call after the game
// manager's first frame; the navmesh is baked again on the next one.
void OpenFullPark(engine::Engine& engine);

// The avatar, standing still, where the runner's `goto NAME` puts it (a build site's pay point,
// in front of a tree, else the object itself). False when there is no such object, or no avatar
// yet.
bool PutAvatarAt(engine::Engine& engine, const std::string& name);

// Does both at the right moments, frame by frame: the park opens a few frames after the game
// manager has come (once its first frame has unlocked the level's sites); the avatar is held at
// its object every frame from then on, since it appears a while after the park.
class Showcase {
 public:
  Showcase(bool fullPark, std::string gotoObject)
      : fullPark_(fullPark), gotoObject_(std::move(gotoObject)) {}
  void AfterFrame(engine::Engine& engine);

 private:
  bool fullPark_;
  std::string gotoObject_;
  int parkFrames_ = 0;
};

}  // namespace fairground::desktop
