/*
 * Turns a blade contact into at most one call of CutTheTree, made only while the animator's hitNow
 * flag is set.
 */
#include "game/trees/TreeDetector.h"

#include "engine/animation/Animator.h"
#include "game/core/GameTags.h"
#include "game/trees/TreeClass.h"
#include "game/trees/TreeTags.h"

namespace fairground {

void TreeDetector::OnTriggerEnter(engine::Collider& other) {
  engine::GameObject* body = TaggedBody(other, tags::kTree);
  if (!body) return;
  engine::Animator* avatar = gameObject().GetComponentInParent<engine::Animator>();
  TreeClass* tree = body->GetComponentInParent<TreeClass>();
  if (avatar && tree && avatar->GetBool("hitNow")) tree->CutTheTree();
  // Read after the cut on purpose: taking the last part leaves 0, so the axe is not raised again
  // for a felled tree.
  if (avatar && tree && tree->partsRemaining > 0) avatar->SetBool("takeAxe", true);
  // Whether or not it cut: one swing, one try.
  gameObject().SetActive(false);
}

}  // namespace fairground
