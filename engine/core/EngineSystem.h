// A system the engine steps at a fixed moment of the frame (physics in each fixed step; then
// navigation, animation and tweens after the routines). Systems are made on first use.
#pragma once

namespace engine {

class Engine;
class Scene;

enum class SystemPhase { Physics, Navigation, Animation, Tweens };

class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  // Physics systems get the fixed step; the others the frame's scaled time.
  virtual void Step(float dt) = 0;
  // The builder of a scene has run; Awake and OnEnable of its components come next.
  virtual void OnSceneLoaded(Scene& /*scene*/) {}
  // The scene is about to be torn down (its objects are still there).
  virtual void OnSceneUnloading(Scene& /*scene*/) {}
};

}  // namespace engine
