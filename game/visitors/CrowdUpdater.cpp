/*
 * Narrows whatever enters the trigger down to visitors who have finished their errand and takes
 * them out of the scene, through the crowd manager if there is one.
 */
#include "game/visitors/CrowdUpdater.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/core/GameManager.h"
#include "game/core/GameTags.h"
#include "game/visitors/CrowdManager.h"
#include "game/visitors/NPCBehaviourNew.h"

namespace fairground {

void CrowdUpdater::OnTriggerEnter(engine::Collider& other) {
  engine::GameObject& body = other.gameObject();
  if (!body.CompareTag(tags::kNpc)) return;
  auto* npc = body.GetComponent<NPCBehaviourNew>();
  // SelectingQueue sets inWorkMode when it sends a visitor, so newcomers crossing the trigger are
  // left alone.
  if (!npc || npc->inWorkMode) return;
  if (GameManager* gm = GameManager::Instance()) gm->ShowVisitorCount();
  if (CrowdManager* crowd = CrowdManager::Instance())
    crowd->ReturnToPool(body);
  else
    body.SetActive(false);
}

}  // namespace fairground
