/*
 * Takes a reward from being shown, through the avatar's stay at it, to its offer and its hiding.
 * Start registers the container with the region, and OnEnable begins a fresh lifetime at each
 * showing. OnTriggerStay gathers standing time and opens the panel, and DisableItSelf clears the
 * state the region reads before hiding the container.
 */
#include "game/rewards/RewardObject.h"

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Button.h"
#include "game/ads/QuillorAdManage.h"
#include "game/core/GameManager.h"
#include "game/core/GameTags.h"
#include "game/core/ReferenceManager.h"
#include "game/core/UIManager.h"
#include "game/player/MoveBehaviour.h"
#include "game/player/ObjectsDetector.h"
#include "game/rewards/AdRegionChecker.h"
#include "game/services/AnalyticsReporter.h"

namespace fairground {

namespace {

// The avatar's own body, not the detectors it carries: each of those would count the stay again.
bool IsAvatarBody(const engine::Collider& other) {
  return other.gameObject().CompareTag(tags::kPlayer);
}

// Without a detector or a player reference nothing can report movement or a swing, so the avatar
// counts as free.
bool AvatarBusy() {
  if (ObjectsDetector* detector = ObjectsDetector::Instance())
    if (MoveBehaviour* move = detector->moveBehaviour(); move && move->playerMoving) return true;
  if (auto* refs = ReferenceManager::Instance(); refs && refs->player)
    if (auto* animator = refs->player->GetComponent<engine::Animator>())
      return animator->GetBool("hitNow");
  return false;
}

}  // namespace

void RewardObject::Start() {
  engine::GameObject* container = Container();
  // A reward without a region or container is not registered, so no region puts it back after it
  // goes in.
  if (!adRegionCheckerScript || !container) return;
  auto& list = rewardType == RewardType::MoneyBag ? adRegionCheckerScript->CashList
                                                  : adRegionCheckerScript->treasureList;
  list.emplace_back(container);
}

void RewardObject::OnEnable() {
  currentWait = 0;
  getReward = false;
  StartCoroutine(DisableItSelf(kLifetime));
}

engine::Routine RewardObject::DisableItSelf(float waitTime) {
  co_await engine::Wait(waitTime);
  // Cleared before the hiding below, which ends this routine: the region counts by isActive, and a
  // flag left true would block the return of the whole kind.
  isActive = false;
  poseIndexOfRewardObject = -1;
  // Hiding the container ends this routine and every other one of the object.
  if (engine::GameObject* container = Container()) container->SetActive(false);
}

void RewardObject::OnTriggerStay(engine::Collider& other) {
  if (!IsAvatarBody(other) || AvatarBusy()) return;
  // Moving only pauses the count, while leaving clears it. With the default 1.5 s, standing for 1
  // s, walking inside the trigger and standing for another 0.5 s opens the offer.
  currentWait += engine().clock().deltaTime();
  if (currentWait < _maxWaitTime || getReward) return;
  // Limits the offer to one per stay; the exit or the next showing allows another.
  getReward = true;

  auto* ui = UIManager::Instance();
  const bool bag = rewardType == RewardType::MoneyBag;
  if (ui) {
    const auto& panel = bag ? ui->moneyBoxUI : ui->treaseBoxUI;
    if (panel) panel->SetActive(true);
  }
  if (AnalyticsReporter* reporter = AnalyticsReporter::Instance())
    reporter->ReportEvent(bag ? "RV_MoneyBag_Seen" : "RV_SurpriseBox_Seen");

  QuillorAdManage* ads = QuillorAdManage::Instance();
  const bool ready = ads && ads->IsRewardedAdLoaded();
  if (ui) {
    const auto& button = bag ? ui->cashGetBtn : ui->treaserGetBtn;
    if (button) button->interactable = ready;
  }
  // Runs beside the lifetime routine, and the earlier one hides the reward: an offer at 10 s ends
  // it at 12 s, one at 24 s still at 25 s. With no video ready only the lifetime counts.
  if (ready) StartCoroutine(DisableItSelf(kVanishAfterOffer));
  if (GameManager* gm = GameManager::Instance()) gm->currentRewardObject = &gameObject();
}

void RewardObject::OnTriggerExit(engine::Collider& other) {
  if (!IsAvatarBody(other)) return;
  currentWait = 0;
  getReward = false;
}

}  // namespace fairground
