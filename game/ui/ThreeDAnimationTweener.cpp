/*
 * Raises a bool on the panel's Animator when the component is enabled and lowers it from a delayed
 * call, so the controller gets a pulse rather than a lasting state.
 */
#include "game/ui/ThreeDAnimationTweener.h"

#include "engine/animation/Animator.h"

namespace fairground {

namespace {
constexpr int kScaleUp = engine::Animator::ParameterId("ScaleUp");
}

void ThreeDAnimationTweener::OnEnable() {
  // A reference set beforehand is kept; the component's own object is searched only when there is
  // none.
  if (!animatePannel) animatePannel = gameObject().GetComponent<engine::Animator>();
  if (animatePannel) animatePannel->SetBool(kScaleUp, true);
  Invoke(&ThreeDAnimationTweener::OffTheAnimation, kPulseSeconds);
}

void ThreeDAnimationTweener::OffTheAnimation() {
  if (animatePannel) animatePannel->SetBool(kScaleUp, false);
}

bool ThreeDAnimationTweener::CallOperation(std::string_view name, bool probeOnly) {
  static const engine::NamedOperation<ThreeDAnimationTweener> ops[] = {
      {"OffTheAnimation", &ThreeDAnimationTweener::OffTheAnimation}};
  return engine::DispatchOperation(this, name, ops, probeOnly);
}

}  // namespace fairground
