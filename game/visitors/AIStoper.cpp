#include "game/visitors/AIStoper.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/core/GameTags.h"
#include "game/core/ParkIndicators.h"
#include "game/visitors/NPCBehaviourNew.h"

namespace fairground {

void AIStoper::OnTriggerEnter(engine::Collider& other) {
  engine::GameObject& body = other.gameObject();
  if (!body.CompareTag(tags::kNpc)) return;
  auto* npc = body.GetComponent<NPCBehaviourNew>();
  if (!npc || !ParkIndicators::IsWalkIn(npc->rideNumber)) return;
  // Only a visitor walking in stops here: one on its way home or to its queue place would be
  // left standing with nothing to send it on.
  if (!npc->inWorkMode || !npc->isMovedTowardsInnerPoints) return;
  NPC = npc;
  npc->StandStill();
}

}  // namespace fairground
