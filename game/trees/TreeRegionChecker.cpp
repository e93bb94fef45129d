/*
 * Regrows felled trees region by region. RegionCheck loops for as long as the component's
 * coroutine runs, and calls activeTrees when few enough trees stand and no avatar is inside.
 * TreeClass adds each tree to treeList when it is enabled, and the trigger callbacks keep
 * tempPlayer up to date for PlayerInside.
 */
#include "game/trees/TreeRegionChecker.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "game/core/GameTags.h"
#include "game/trees/TreeClass.h"
#include "game/trees/TreeTags.h"
#include "game/trees/TreesHandler.h"

namespace fairground {

namespace {

bool Standing(const engine::Ref<engine::GameObject>& tree) {
  if (!tree) return false;
  const auto* t = tree->GetComponent<TreeClass>();
  return t && t->IsStanding();
}

}  // namespace

int TreeRegionChecker::RegrowthPicks(std::size_t trees) {
  // Taken in 32-bit floats on purpose: 25 trees give 16 picks, not 15.
  const float product = static_cast<float>(trees) * kRegrowthShare;
  return static_cast<int>(std::ceil(product));
}

void TreeRegionChecker::Start() { StartCoroutine(RegionCheck()); }

engine::Routine TreeRegionChecker::RegionCheck() {
  for (;;) {
    co_await engine::Wait(kCheckInterval);
    if (StandingCount() <= kMostStandingForRegrowth && !PlayerInside()) activeTrees();
  }
}

int TreeRegionChecker::StandingCount() const {
  int count = 0;
  // A standing tree that is switched off is left out of this count, yet selectRandomNumbers does
  // not offer it for regrowth either.
  for (const auto& tree : treeList)
    if (Standing(tree) && tree->activeInHierarchy()) ++count;
  return count;
}

bool TreeRegionChecker::PlayerInside() const {
  // An avatar switched off inside the region leaves no exit report behind.
  return tempPlayer && tempPlayer->activeInHierarchy();
}

void TreeRegionChecker::OnTriggerEnter(engine::Collider& other) {
  if (engine::GameObject* avatar = TaggedBody(other, tags::kPlayer)) tempPlayer = avatar;
}

void TreeRegionChecker::OnTriggerStay(engine::Collider& other) {
  if (engine::GameObject* avatar = TaggedBody(other, tags::kPlayer)) tempPlayer = avatar;
}

void TreeRegionChecker::OnTriggerExit(engine::Collider& other) {
  if (TaggedBody(other, tags::kPlayer)) tempPlayer = nullptr;
}

// Returns an index into treeList, or -1 if nothing is felled. With trees 1 and 4 felled the
// candidates are {1, 4}, and a rand of 1 returns 4.
int TreeRegionChecker::selectRandomNumbers() {
  nonActiveTreesIndex.clear();
  for (std::size_t i = 0; i < treeList.size(); ++i)
    if (treeList[i] && !Standing(treeList[i])) nonActiveTreesIndex.push_back(static_cast<int>(i));
  if (nonActiveTreesIndex.empty()) return -1;
  rand = engine().random().Range(0, static_cast<int>(nonActiveTreesIndex.size()));
  return nonActiveTreesIndex[static_cast<std::size_t>(rand)];
}

void TreeRegionChecker::activeTrees() {
  const int picks = RegrowthPicks(treeList.size());
  // The candidates are gathered anew for each pick, so a tree regrown by one pick cannot be drawn
  // by the next: 5 picks with 2 trees felled regrow 2 and log 3 times.
  for (int p = 0; p < picks; ++p) {
    const int pick = selectRandomNumbers();
    if (pick < 0) {
      engine::Log::Info("region '" + gameObject().name() + "': no felled tree left to regrow");
      continue;
    }
    engine::GameObject& obj = *treeList[static_cast<std::size_t>(pick)];
    auto* tree = obj.GetComponent<TreeClass>();
    // An object without a TreeClass counts as not standing, so it can be drawn; it then uses up
    // the pick.
    if (!tree) continue;
    // The full list comes first because RemoveRigidBodies and ResetPartsPoses both walk treeParts.
    // Bodies go before the poses are reset, so that a last log still sinking does not fall on from
    // its restored place.
    tree->treeParts = tree->dummyPartsList;
    tree->RemoveRigidBodies();
    for (engine::GameObject* child : obj.children()) child->SetActive(true);
    tree->ResetPartsPoses();
    if (auto* own = tree->OwnCollider()) own->SetEnabled(true);
    tree->isTreeActive = true;
    tree->partsRemaining = tree->FullStage();
    // TreeClass reads its stage back from the registry when enabled, so without this the tree
    // would come back felled.
    if (TreesHandler* registry = TreesHandler::Instance())
      registry->SetStage(tree->IndexInTreesHandlerList(), tree->partsRemaining);
  }
}

}  // namespace fairground
