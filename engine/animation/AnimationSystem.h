// Steps every enabled animator once per frame, after navigation and before LateUpdate, with the
// frame's scaled time. Animators register themselves in OnEnable and leave in OnDisable.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/EngineSystem.h"

namespace engine {

class Animator;
class Engine;

class AnimationSystem final : public EngineSystem {
 public:
  static constexpr SystemPhase kPhase = SystemPhase::Animation;

  explicit AnimationSystem(Engine& engine);

  // Animators enabled during the step start on the next one; those disabled or deactivated
  // during it (by an event, say) are skipped from then on.
  // Cost: one Animator::Evaluate per enabled animator; allocation-free.
  void Step(float dt) override;

  void Register(Animator& animator);
  void Unregister(Animator& animator);
  std::size_t animatorCount() const { return animators_.size() - holes_; }

 private:
  void Compact();

  std::vector<Animator*> animators_;  // registration order; null where one left mid-step
  std::size_t holes_ = 0;
};

}  // namespace engine
