#include "app/desktop/ShowcasePark.h"

#include "app/headless/SimAvatar.h"
#include "engine/core/Engine.h"
#include "game/building/PropertyBase.h"
#include "game/core/GameManager.h"

namespace fairground::desktop {

void OpenFullPark(engine::Engine& engine) {
  if (GameManager* gm = GameManager::Instance()) gm->UnlockedBases(5);
  for (PropertyBase* site : engine.FindObjectsOfType<PropertyBase>(true)) {
    if (!site->gameObject().activeInHierarchy()) continue;
    site->buildCost = 0;
    site->CheckBuildStatus();
  }
}

bool PutAvatarAt(engine::Engine& engine, const std::string& name) {
  const engine::GameObject* target = sim::FindNamed(engine, name);
  return target && sim::PlaceAvatar(sim::StandPoint(*target));
}

}  // namespace fairground::desktop
