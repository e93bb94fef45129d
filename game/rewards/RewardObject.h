// A treasure box or money bag out in the park. Standing still at it for a moment opens its
// offer panel (watch a video for a surprise, or for cash); it goes in after 25 s, or 2 s after
// its offer opened with a video ready. It sits on the first child of its container, the object
// its region shows, hides and moves.
#pragma once

#include "engine/core/GameObject.h"
#include "game/core/ContentFields.h"
#include "game/core/GameTypes.h"

namespace fairground {

class AdRegionChecker;

class RewardObject : public engine::Component {
 public:
  static constexpr float kLifetime = 25;
  static constexpr float kVanishAfterOffer = 2;

  RewardType rewardType = RewardType::TreasureBox;
  bool isActive = true;
  float _maxWaitTime = 1.5f;
  // What content sets from assets/park/rewards.json "rewardObject".
  static ContentFieldList<RewardObject> ContentFields() {
    static constexpr ContentField<RewardObject> kFields[] = {
        {"_maxWaitTime", &RewardObject::_maxWaitTime}};
    return kFields;
  }
  float currentWait = 0;
  bool getReward = false;
  int poseIndexOfRewardObject = -1;
  engine::Ref<AdRegionChecker> adRegionCheckerScript;

  void Start() override;
  void OnEnable() override;
  void OnTriggerStay(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

  engine::Routine DisableItSelf(float waitTime);
  // The object its region shows and moves.
  engine::GameObject* Container() const { return gameObject().parent(); }
};

}  // namespace fairground
