#include "app/desktop/ShowcasePark.h"

#include <iostream>

#include "app/headless/SimAvatar.h"
#include "engine/core/Engine.h"
#include "game/building/DecorationPropertyHandler.h"
#include "game/building/PropertyBase.h"
#include "game/core/GameManager.h"
#include "game/core/LevelProgression.h"
#include "game/trees/TreeClass.h"
#include "game/trees/TreeExistenceChecker.h"
#include "game/trees/TreesHandler.h"

namespace fairground::desktop {

void UnlockWholePark() {
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  // At the top level: the level assessment each build starts then opens the whole park again.
  // From the level the new park stood at, it would open that level's area as well, its fence
  // across the avenue and its lawn over the top level's.
  gm->gameLevel = LevelProgression::kTopLevel;
  gm->UnlockedBases(LevelProgression::kTopLevel);
}

void FellTreesOnSites(engine::Engine& engine) {
  TreesHandler* registry = TreesHandler::Instance();
  if (!registry) return;
  for (TreeExistenceChecker* lock : engine.FindObjectsOfType<TreeExistenceChecker>()) {
    for (const auto& tree : lock->treesPresent) {
      if (!tree || !tree->IsStanding()) continue;
      // Stored as felled, then woken again: the tree lies felled as after a restart, stump and
      // all, with nothing paid, no advert and no cut effect.
      registry->SetStage(tree->IndexInTreesHandlerList(), 0);
      tree->gameObject().SetActive(false);
      tree->gameObject().SetActive(true);
    }
  }
}

void BuildEverySite(engine::Engine& engine) {
  for (PropertyBase* site : engine.FindObjectsOfType<PropertyBase>(true)) {
    if (!site->gameObject().activeInHierarchy()) continue;
    site->buildCost = 0;
    site->CheckBuildStatus();
  }
  for (DecorationPropertyHandler* site : engine.FindObjectsOfType<DecorationPropertyHandler>(true)) {
    if (!site->gameObject().activeInHierarchy()) continue;
    site->buildCost = 0;
    site->CheckBuildStatus();
  }
}

bool PutAvatarAt(engine::Engine& engine, const std::string& name) {
  const engine::GameObject* target = sim::FindNamed(engine, name);
  return target && sim::PlaceAvatar(sim::StandPoint(*target));
}

void Showcase::AfterFrame(engine::Engine& engine) {
  if (!fullPark_ && gotoObject_.empty()) return;
  // The game manager's first frame (where the countdown starts) unlocks the level's sites.
  const GameManager* gm = GameManager::Instance();
  if (!gm || !gm->timerIsRunning) {
    parkFrames_ = 0;  // not the park (yet, or any more)
    return;
  }
  constexpr int kSettleFrames = 3;
  // The sites just unlocked meet the trees standing on them in the physics step.
  constexpr int kMeetFrames = 3;
  if (++parkFrames_ < kSettleFrames) return;
  if (parkFrames_ == kSettleFrames && fullPark_) UnlockWholePark();
  if (parkFrames_ == kSettleFrames + kMeetFrames && fullPark_) {
    FellTreesOnSites(engine);
    BuildEverySite(engine);
  }
  if (gotoObject_.empty()) return;
  if (parkFrames_ == kSettleFrames && !engine.FindIncludingInactive(gotoObject_))
    std::cerr << "fairground: --goto: nothing is named '" << gotoObject_ << "'\n";
  PutAvatarAt(engine, gotoObject_);
}

}  // namespace fairground::desktop
