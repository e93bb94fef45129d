// The cameras, renderers and particle effects that are active and enabled in one engine: what
// the front end draws each frame and where Camera::main() looks, so neither walks the scene.
#pragma once

#include <vector>

#include "engine/core/EngineSystem.h"

namespace engine {

class Camera;
class MeshRenderer;
class ParticleEffect;

// Work that only a drawn frame needs (the limbs of a person, say): the front end calls
// RenderRegistry::PrepareDraw before it reads the scene, so a frame nobody draws (the runner, a
// benchmark, a frame skipped before --draw-from) never pays for it.
class DrawPreparer {
 public:
  virtual void PrepareDraw() = 0;

 protected:
  ~DrawPreparer() = default;
};

class RenderRegistry final : public EngineSystem {
 public:
  static constexpr SystemPhase kPhase = SystemPhase::Tweens;
  explicit RenderRegistry(Engine&) {}
  void Step(float) override {}

  // In the order they were enabled.
  const std::vector<Camera*>& cameras() const { return cameras_; }
  // In no particular order (the front end sorts by render queue).
  const std::vector<MeshRenderer*>& renderers() const { return renderers_; }
  const std::vector<ParticleEffect*>& particleEffects() const { return effects_; }

  // Called by the components from OnEnable and OnDisable. Add is O(1); Remove is O(n), searching
  // from the newest (short-lived objects such as bricks and visitors go first).
  void Add(Camera& camera) { cameras_.push_back(&camera); }
  void Remove(Camera& camera);
  void Add(MeshRenderer& renderer) { renderers_.push_back(&renderer); }
  void Remove(MeshRenderer& renderer);
  void Add(ParticleEffect& effect) { effects_.push_back(&effect); }
  void Remove(ParticleEffect& effect);
  void Add(DrawPreparer& preparer) { preparers_.push_back(&preparer); }
  void Remove(DrawPreparer& preparer);

  // Runs every registered preparer once; call after the engine's Step, before drawing.
  void PrepareDraw();

 private:
  std::vector<Camera*> cameras_;
  std::vector<MeshRenderer*> renderers_;
  std::vector<ParticleEffect*> effects_;
  std::vector<DrawPreparer*> preparers_;
};

}  // namespace engine
