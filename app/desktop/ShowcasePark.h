// Unattended views of the park, for screenshots and the frame budget: every site built with the
// whole park open (--full-park), and the avatar put at a named object so the follow camera looks
// there (--goto NAME).
#pragma once

#include <string>

namespace engine {
class Engine;
}

namespace fairground::desktop {

// The full park in three steps. The park is put at its top level, whose unlock opens every
// build and decoration site (call after the game manager's first frame; the navmesh is baked
// again on the next one).
void UnlockWholePark();
// The trees that stand on a site (those its tree lock met) felled, as a player cuts them before
// the site opens. Call once the unlocked sites have met their trees (a physics step or two).
void FellTreesOnSites(engine::Engine& engine);
// Every open build and decoration site paid in full at once.
void BuildEverySite(engine::Engine& engine);

// The avatar, standing still, where the runner's `goto NAME` puts it (a build site's pay point,
// in front of a tree, else the object itself). False when there is no such object, or no avatar
// yet.
bool PutAvatarAt(engine::Engine& engine, const std::string& name);

// Does these at the right moments, frame by frame: the park opens a few frames after the game
// manager has come (once its first frame has unlocked the level's sites) and is built a few
// frames later, once the sites have met their trees; the avatar is held at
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
