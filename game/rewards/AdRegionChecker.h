// A reward region: its children are the placement points, and it owns the treasure boxes and
// money bags of its stretch of park. Every 15.5 s it puts back every reward object of a kind
// once none of that kind is out, each at a different free placement point.
#pragma once

#include <vector>

#include "engine/core/GameObject.h"

namespace fairground {

class AdRegionChecker : public engine::Component {
 public:
  static constexpr float kCheckWait = 15;
  static constexpr float kBetweenKinds = 0.5f;

  int countRemainingActiveTreasures = 0;
  int countRemainingActiveCash = 0;
  // The containers; each reward object registers its own.
  std::vector<engine::Ref<engine::GameObject>> treasureList;
  std::vector<engine::Ref<engine::GameObject>> CashList;
  std::vector<engine::Ref<engine::GameObject>> posesList;
  std::vector<int> posesIndex;

  void Start() override;

  void GetPosesTransforms();
  void FillPossesIndexList();
  // A free placement point, or -1 for a region without any.
  int GetRandomPoseIndex();
  void ActiveTreasuers();
  void ActiveCash();

 private:
  engine::Routine RewardCheck();
  void PutBack(std::vector<engine::Ref<engine::GameObject>>& list);
};

}  // namespace fairground
