// The per-frame list of playing animators. Removal leaves holes that are closed at the start of
// the next step, so an event that disables an animator never shifts the list being walked.
#include "engine/animation/AnimationSystem.h"

#include "engine/animation/Animator.h"

namespace engine {

AnimationSystem::AnimationSystem(Engine& /*engine*/) {}

void AnimationSystem::Register(Animator& animator) {
  if (animator.systemSlot_ >= 0) return;
  animator.systemSlot_ = static_cast<int>(animators_.size());
  animators_.push_back(&animator);
}

// Leaves a hole rather than shifting the list: this may run inside Step, from an event.
void AnimationSystem::Unregister(Animator& animator) {
  const int slot = animator.systemSlot_;
  if (slot < 0) return;
  animators_[static_cast<std::size_t>(slot)] = nullptr;
  animator.systemSlot_ = -1;
  ++holes_;
}

void AnimationSystem::Compact() {
  std::size_t out = 0;
  for (Animator* a : animators_) {
    if (!a) continue;
    a->systemSlot_ = static_cast<int>(out);
    animators_[out++] = a;
  }
  animators_.resize(out);
  holes_ = 0;
}

void AnimationSystem::Step(float dt) {
  if (holes_ > 0) Compact();
  // Index loop over the count at the start: registrations during the step append.
  const std::size_t count = animators_.size();
  for (std::size_t i = 0; i < count; ++i)
    if (Animator* a = animators_[i]) a->Evaluate(dt);
}

}  // namespace engine
