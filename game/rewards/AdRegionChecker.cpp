/*
 * Runs one endless routine that counts which rewards are out and, once a kind has none left, puts
 * that whole kind back through PutBack. Placement points are drawn from posesIndex, a pool of
 * indices into posesList that shrinks with each draw and is refilled when empty. The lists of
 * containers are filled by the reward objects, and the region and its rewards share isActive and
 * poseIndexOfRewardObject.
 */
#include "game/rewards/AdRegionChecker.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "game/rewards/RewardObject.h"

namespace fairground {

namespace {

// The reward has to sit on the container's first child; a null or childless container gives null
// and is skipped by the callers.
RewardObject* RewardOf(const engine::Ref<engine::GameObject>& container) {
  if (!container || container->children().empty()) return nullptr;
  return container->children().front()->GetComponent<RewardObject>();
}

int CountOut(const std::vector<engine::Ref<engine::GameObject>>& list) {
  int n = 0;
  for (const auto& c : list)
    if (RewardObject* r = RewardOf(c); r && r->isActive) ++n;
  return n;
}

}  // namespace

void AdRegionChecker::Start() {
  // The points have to be gathered first, because the index pool takes its size from posesList.
  GetPosesTransforms();
  FillPossesIndexList();
  StartCoroutine(RewardCheck());
}

void AdRegionChecker::GetPosesTransforms() {
  posesList.clear();
  for (engine::GameObject* point : gameObject().children()) posesList.emplace_back(point);
}

void AdRegionChecker::FillPossesIndexList() {
  for (int i = 0; i < static_cast<int>(posesList.size()); ++i) posesIndex.push_back(i);
}

engine::Routine AdRegionChecker::RewardCheck() {
  for (;;) {
    co_await engine::Wait(kCheckWait);
    countRemainingActiveCash = CountOut(CashList);
    countRemainingActiveTreasures = CountOut(treasureList);
    if (countRemainingActiveTreasures == 0) ActiveTreasuers();
    co_await engine::Wait(kBetweenKinds);
    // Uses the count taken before the half-second pause, so a last bag that goes in during the
    // pause is replaced a round later.
    if (countRemainingActiveCash == 0) ActiveCash();
    countRemainingActiveCash = 0;
    countRemainingActiveTreasures = 0;
  }
}

int AdRegionChecker::GetRandomPoseIndex() {
  if (posesIndex.empty()) {
    FillPossesIndexList();
    // Points taken by reward objects out now stay theirs.
    for (const auto* list : {&CashList, &treasureList})
      for (const auto& c : *list) {
        // With four points and rewards out at 0 and 3, the refilled pool 0, 1, 2, 3 shrinks to 1
        // and 2.
        if (!c || !c->activeInHierarchy()) continue;
        RewardObject* r = RewardOf(c);
        if (!r) continue;
        auto it = std::find(posesIndex.begin(), posesIndex.end(), r->poseIndexOfRewardObject);
        if (it != posesIndex.end()) posesIndex.erase(it);
      }
  }
  // More reward objects than free points: the region is built wrong; the object stays in.
  if (posesIndex.empty()) return -1;
  const int at = engine().random().Range(0, static_cast<int>(posesIndex.size()));
  const int pose = posesIndex[static_cast<std::size_t>(at)];
  posesIndex.erase(posesIndex.begin() + at);
  return pose;
}

void AdRegionChecker::ActiveTreasuers() { PutBack(treasureList); }

void AdRegionChecker::ActiveCash() { PutBack(CashList); }

void AdRegionChecker::PutBack(std::vector<engine::Ref<engine::GameObject>>& list) {
  for (const auto& container : list) {
    RewardObject* reward = RewardOf(container);
    if (!reward || reward->isActive) continue;
    const int pose = GetRandomPoseIndex();
    if (pose < 0) {
      engine::Log::Info("reward region '" + gameObject().name() + "': no free placement point");
      // The reward keeps isActive false and gets its next chance only when its whole kind is in
      // again.
      continue;
    }
    reward->isActive = true;
    container->SetActive(true);
    reward->poseIndexOfRewardObject = pose;
    const engine::Vec3 at = posesList[static_cast<std::size_t>(pose)]->transform().position();
    const engine::Vec3 was = container->transform().position();
    // Only x and z come from the point: a container at height 1.2 sent to point (4, 0, 9) lands at
    // (4, 1.2, 9).
    container->transform().SetPosition({at.x, was.y, at.z});
  }
}

}  // namespace fairground
