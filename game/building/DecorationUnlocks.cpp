/*
 * Switches on the decoration groups, gate parts and wall sites that go with one unlock stage. It
 * only switches things on, so repeating a stage leaves what is already active as it is.
 */
#include "game/building/DecorationUnlocks.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "game/building/DecorationPropertyHandler.h"
#include "game/building/GateBuildDone.h"
#include "game/core/GameManager.h"
#include "game/core/ReferenceManager.h"

namespace fairground {

void UnlockDecorationStage(GameManager& gm, int stage) {
  if (stage < 0 || stage > 4) return;  // stage 5 opens no decorations
  // The groups add up but end at index 2: stage 1 gives 0 and 1, stage 4 gives 0 to 2.
  const int last = std::min(stage, 2);
  // A list shorter than three groups, or an empty entry in it, is passed over.
  for (int k = 0; k <= last && k < static_cast<int>(gm.decorObjects.size()); ++k)
    if (auto& group = gm.decorObjects[static_cast<std::size_t>(k)]; group && !group->activeSelf())
      group->SetActive(true);

  if (stage == 0) {
    ReferenceManager* refs = ReferenceManager::Instance();
    if (refs && refs->mainGate) {
      engine::GameObject& gate = *refs->mainGate;
      if (!gate.activeSelf()) gate.SetActive(true);
      if (auto* handler = gate.GetComponent<DecorationPropertyHandler>()) handler->SetEnabled(true);
      if (auto* box = gate.GetComponent<engine::BoxCollider>()) box->SetEnabled(true);
    }
  }
  if (stage == 3)
    if (auto* walls = gm.engine().FindObjectOfType<GateBuildDone>(true)) walls->ActivateWallBasePath();
}

}  // namespace fairground
