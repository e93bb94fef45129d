/*
 * Keeps the avatar's takeAxe flag in step with trigger contact: while a tree is touched the flag
 * follows whether partsRemaining is above zero, and the end of contact clears it. Colliders that
 * TaggedBody does not match to a tree are ignored.
 */
#include "game/trees/TreeDetectionAnimHandler.h"

#include "engine/animation/Animator.h"
#include "game/core/GameTags.h"
#include "game/trees/TreeClass.h"
#include "game/trees/TreeTags.h"

namespace fairground {

void TreeDetectionAnimHandler::Awake() {
  playerAnimator = gameObject().GetComponentInParent<engine::Animator>();
}

engine::Animator* TreeDetectionAnimHandler::AvatarAnimator() {
  // The avatar's controller may be added after this component.
  if (!playerAnimator) playerAnimator = gameObject().GetComponentInParent<engine::Animator>();
  return playerAnimator.get();
}

void TreeDetectionAnimHandler::OnTriggerStay(engine::Collider& other) {
  engine::GameObject* body = TaggedBody(other, tags::kTree);
  if (!body) return;
  TreeClass* tree = body->GetComponentInParent<TreeClass>();
  engine::Animator* anim = AvatarAnimator();
  if (!tree || !anim) return;
  const bool partsLeft = tree->partsRemaining > 0;
  anim->SetBool("takeAxe", partsLeft);
  if (partsLeft) {
    inHand = true;
    timePassed = 0;
  }
}

void TreeDetectionAnimHandler::OnTriggerExit(engine::Collider& other) {
  if (!TaggedBody(other, tags::kTree)) return;
  // Cleared before the animator is looked up, so inHand is right even when the avatar has none
  // yet.
  inHand = false;
  if (engine::Animator* anim = AvatarAnimator()) anim->SetBool("takeAxe", false);
}

}  // namespace fairground
