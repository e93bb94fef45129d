/*
 * Reacts to a trigger contact only when this object carries the detector tag and the other is an
 * upgrade and energy area, then calls the pad's menu.
 */
#include "game/player/ObjectDetector2.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/building/UpgradationAreaScript.h"
#include "game/core/GameTags.h"
#include "game/core/ReferenceManager.h"

namespace fairground {

void ObjectDetector2::OnTriggerEnter(engine::Collider& other) {
  if (!gameObject().CompareTag(tags::kDetector2) ||
      !other.gameObject().CompareTag(tags::kUpgradateAndEnergyArea))
    return;
  if (auto* pad = other.gameObject().GetComponentInParent<UpgradationAreaScript>())
    pad->UpgradeAndEnergyMenuCall();
  // Just the first child is switched off; JoyStick itself stays active.
  if (auto* refs = ReferenceManager::Instance(); refs && refs->JoyStick)
    if (engine::GameObject* stick = refs->JoyStick->child(0)) stick->SetActive(false);
}

}  // namespace fairground
