/*
 * Copies target transforms into limb goals and works out the look weight when OnAnimatorIK runs.
 * Start must find an Animator, or that pass leaves everything unchanged.
 */
#include "game/player/IKControlTPS.h"

#include "engine/animation/Animator.h"

namespace fairground {

void IKControlTPS::Start() { animator = gameObject().GetComponent<engine::Animator>(); }

void IKControlTPS::Update() {
  // A zero time step asks for an evaluation without advancing the animation.
  if (In_Update && animator) animator->Evaluate(0);
}

void IKControlTPS::Reach(Goal& goal, const engine::GameObject& target, float positionWeight,
                         float rotationWeight) {
  goal.positionWeight = positionWeight;
  goal.rotationWeight = rotationWeight;
  goal.position = target.transform().position();
  goal.rotation = target.transform().rotation();
}

void IKControlTPS::OnAnimatorIK(int) {
  if (!animator) return;
  // The spine is turned even with ikActive off, as this comes before that check.
  if (rightHandObj)
    if (engine::GameObject* spine = gameObject().FindChild("Spine"))
      spine->transform().SetLocalRotation({rightHandObj->transform().rotation().y, 0, 0, 1});
  if (!ikActive) {
    rightHand.positionWeight = rightHand.rotationWeight = 0;
    lookAtWeight = 0;
    return;
  }
  if (lookObj) {
    float d = engine::Distance(transform().position(), lookObj->transform().position());
    // Falls linearly with distance: 1 at the target itself, 0.75 at 1 unit away, 0 from 4 units
    // on.
    lookAtWeight = (4 - engine::Clamp(d, 0, 4)) * 0.25f;
    lookAtPosition = lookObj->transform().position();
  }
  // Weights as the scene set them: hands and feet reach fully, feet keep their own turn.
  if (rightHandObj) Reach(rightHand, *rightHandObj, 100, 100);
  if (LeftHandObj) Reach(leftHand, *LeftHandObj, 100, 100);
  if (LeftFootObj) Reach(leftFoot, *LeftFootObj, 100, 1);
  if (rightFootObj) Reach(rightFoot, *rightFootObj, 100, 1);
}

}  // namespace fairground
