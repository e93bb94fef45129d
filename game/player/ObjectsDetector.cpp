/*
 * Turns the avatar's trigger contacts into cash pickup, tree chopping and payment. OnTriggerEnter
 * collects a pile at once or arms the out-of-cash panel for a pay zone; OnTriggerStay swings the
 * axe at trees and, once the avatar stands still, takes payment in small steps; OnTriggerExit
 * resets the state of the visit. A payment step moves money from EconomyManager to the site's
 * remaining cost and drives the progress bar, whose zone is kept in progressZone_. Pickup and
 * payment share cashSoundNotPlayed, which, despite its name, is true once the sound has been
 * started.
 */
#include "game/player/ObjectsDetector.h"

#include <cmath>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ads/QuillorAdManage.h"
#include "game/building/DecorationPropertyHandler.h"
#include "game/building/DonePropertyHandler.h"
#include "game/building/PropertyBase.h"
#include "game/cash/CollectionAreaScript.h"
#include "game/cash/JerkEffect.h"
#include "game/core/CashFormat.h"
#include "game/core/EconomyManager.h"
#include "game/core/GameManager.h"
#include "game/core/GameTags.h"
#include "game/core/UIManager.h"
#include "game/player/BasicBehaviour.h"
#include "game/player/MoveBehaviour.h"
#include "game/services/AnalyticsReporter.h"
#include "game/trees/TreeClass.h"
#include "game/trees/TreeExistenceChecker.h"
#include "game/ui/AnimateOutline.h"

namespace fairground {

namespace {

constexpr int kTakeAxe = engine::Animator::ParameterId("takeAxe");
constexpr int kHitNow = engine::Animator::ParameterId("hitNow");
constexpr int kScaleUp = engine::Animator::ParameterId("ScaleUp");

// Upgrade areas count as pay zones on entry and exit, but OnTriggerStay takes no payment in them.
bool IsPayZone(const engine::GameObject& o) {
  return o.CompareTag(tags::kPropertyBase) || o.CompareTag(tags::kUpgradationArea) ||
         o.CompareTag(tags::kDecorationObj);
}

}  // namespace

// Without a detector the zoom is held back too. BuildSitePayment clears the flag, so standing at a
// building site releases the camera.
bool ObjectsDetector::CameraZoomHeldBack() {
  ObjectsDetector* d = Instance();
  return !d || d->dontLerpCameraOnGameStart;
}

MoveBehaviour* ObjectsDetector::moveBehaviour() const { return _moveBehaviour.get(); }

engine::Animator* ObjectsDetector::AvatarAnimator() const {
  return gameObject().GetComponentInParent<engine::Animator>();
}

engine::Vec3 ObjectsDetector::AvatarPosition() const { return transform().position(); }

void ObjectsDetector::TakeProgressBar() {
  if (UIManager* ui = UIManager::Instance()) {
    progressCanvas = ui->progressCanvas;
    progressFill = ui->fillBar;
  }
}

void ObjectsDetector::OnEnable() {
  TakeProgressBar();
  _moveBehaviour = gameObject().GetComponentInParent<MoveBehaviour>();
  if (UIManager* ui = UIManager::Instance(); ui && ui->cashBox) {
    cashJerk = ui->cashBox->GetComponent<JerkEffect>();
    recTransform = ui->cashBox->GetComponent<engine::RectTransform>();
  }
}

void ObjectsDetector::Start() {
  basicBehaviour = gameObject().GetComponentInParent<BasicBehaviour>();
  // The game manager switches the avatar on before it hands the HUD the avatar's own progress
  // bar, so what OnEnable took may be the other avatar's (or none): take it again now.
  TakeProgressBar();
  // One axe serves both avatars: the one that plays carries it.
  PutAxe();
}

// ---- zones

void ObjectsDetector::OnTriggerEnter(engine::Collider& other) {
  engine::GameObject& zone = other.gameObject();
  if (zone.CompareTag(tags::kCollectionArea)) {
    if (auto* area = zone.GetComponentInParent<CollectionAreaScript>()) {
      // SoundTime is set from the pile's active bricks before the cash is collected; the shake and
      // the sound's stop both use it later.
      SoundTime = CalculateActiveCashPileBricks(*area);
      area->GetAndUpdateCashProduced();
    }
    // This box gives no further contacts until it is enabled again, so staying on the spot does
    // not collect repeatedly.
    if (auto* box = zone.GetComponent<engine::BoxCollider>()) box->SetEnabled(false);
    if (auto* dph = zone.GetComponentInParent<DonePropertyHandler>()) dph->stopGeneCash = true;
    if (!cashSoundNotPlayed) {
      if (CashSoundPlaying()) StopCashSound();
      cashSoundNotPlayed = true;
      PlayCashSound();
    }
    // The shake starts 0.2 s after entry and lasts SoundTime. For 8 bricks that is 1.2 s, so it
    // ends about 1.4 s after entry.
    Invoke(&ObjectsDetector::StartCashJerkAniamtion, 0.2f);
  } else if (IsPayZone(zone)) {
    // Arms the panel for one showing per visit: OutOfCashHandling clears the flag after showing
    // it, and leaving the zone clears it too.
    showOutOfCashPanel = true;
  }
}

// Runs repeatedly while a contact lasts, so its steps must bear repetition. Both payment branches
// return early and decide about the progress bar themselves; every other path hides it at the end.
void ObjectsDetector::OnTriggerStay(engine::Collider& other) {
  engine::GameObject& zone = other.gameObject();
  engine::Animator* anim = AvatarAnimator();

  if (zone.CompareTag(tags::kTree)) {
    auto* tree = zone.GetComponentInParent<TreeClass>();
    const int parts = tree ? tree->partsRemaining : 0;
    if (anim) {
      // With parts left, both animator flags go on. At zero parts only kTakeAxe goes off here;
      // kHitNow stays until OnTriggerExit or StopCutting clears it.
      if (!anim->GetBool(kTakeAxe)) anim->SetBool(kTakeAxe, parts >= 1);
      if (parts >= 1)
        anim->SetBool(kHitNow, true);
      else
        anim->SetBool(kTakeAxe, false);
    }
  }

  const bool moving = _moveBehaviour && _moveBehaviour->playerMoving;
  // Read after the tree block, so a swing begun in this very call already holds back payment. A
  // missing MoveBehaviour counts as standing still.
  const bool swinging = anim && anim->GetBool(kHitNow);
  if (!moving && !swinging) {
    if (zone.CompareTag(tags::kPropertyBase)) {
      if (auto* site = zone.GetComponentInParent<PropertyBase>()) {
        BuildSitePayment(zone, *site);
        return;
      }
    } else if (zone.CompareTag(tags::kDecorationObj)) {
      if (auto* deco = zone.GetComponentInParent<DecorationPropertyHandler>()) {
        DecorationPayment(zone, *deco);
        return;
      }
    }
  }
  ShowProgress(false);
}

void ObjectsDetector::OnTriggerExit(engine::Collider& other) {
  engine::GameObject& zone = other.gameObject();
  currentWaitToDecorateObject = 0;
  if (engine::Animator* anim = AvatarAnimator()) {
    anim->SetBool(kHitNow, false);
    anim->SetBool(kTakeAxe, false);
  }
  if (!IsPayZone(zone)) return;

  StartCoroutine(StopCashCollectionAndDeductionSound(SoundTime));
  showOutOfCashPanel = false;
  decideDeductBool = false;
  ShowProgress(false);
  once = false;
  if (auto* panel = zone.GetComponentInChildren<engine::Animator>()) {
    animatePannel = panel;
    panel->SetBool(kScaleUp, false);
  }
  if (zone.CompareTag(tags::kPropertyBase)) {
    if (auto* site = zone.GetComponentInParent<PropertyBase>()) {
      // Undoes the 1.4 enlargement that BuildSitePayment applies on a paid step.
      if (site->instantiatedCanvasObj)
        site->instantiatedCanvasObj->transform().SetLocalScale(
            {site->scaleX, site->scaleY, site->scaleZ});
      SetOutlines(*site, false);
    }
  }
}

void ObjectsDetector::ScaleUpZonePanel(engine::GameObject& zone) {
  // Payment calls this on step after step; the flag lets the panel's animation be triggered a
  // single time per visit.
  if (once) return;
  once = true;
  if (auto* panel = zone.GetComponentInChildren<engine::Animator>()) {
    animatePannel = panel;
    panel->SetBool(kScaleUp, true);
  }
}

void ObjectsDetector::SetOutlines(PropertyBase& site, bool on) {
  auto* checker = site.gameObject().GetComponent<TreeExistenceChecker>();
  if (!checker) return;
  for (const auto& tree : checker->treesPresent) {
    if (!tree) continue;
    for (const auto& part : tree->treeParts)
      if (part)
        if (auto* outline = part->GetComponent<AnimateOutline>()) outline->SetEnabled(on);
  }
}

// The bounds are exclusive: 2001 gives 15, 2000 gives 3 and 20 gives 1. The payment methods
// compare the result with the balance, then overwrite it with the step they take.
float ObjectsDetector::TierStep(float buildCost) {
  if (buildCost > 2000) return 15;
  if (buildCost > 20) return 3;
  return 1;
}

void ObjectsDetector::DecidingFuncProperty(const PropertyBase& site) {
  decidedDeductionAmount = TierStep(site.buildCost);
}

void ObjectsDetector::DecidingFuncDecor(const DecorationPropertyHandler& site) {
  decidedDeductionAmount = TierStep(site.buildCost);
}

// One step of paying for a building. The order matters: the trees must be gone, the site released
// and the avatar within kPayPointReach of the pay point before money moves.
void ObjectsDetector::BuildSitePayment(engine::GameObject& zone, PropertyBase& site) {
  dontLerpCameraOnGameStart = false;
  ScaleUpZonePanel(zone);

  if (auto* checker = site.gameObject().GetComponent<TreeExistenceChecker>()) {
    checker->checkTreeNow = true;
    if (checker->treeExists) {
      SetOutlines(site, true);
      return;
    }
    // Not released yet: the release sets the site's cost back to the full price, so a step
    // paid before it would be taken from the balance and go to nobody.
    if (!checker->once) return;
  }

  const engine::GameObject* payPoint = site.PayPoint();
  if (!payPoint) return;
  if (engine::Distance(AvatarPosition(), payPoint->transform().position()) >= kPayPointReach)
    return;

  if (decideDeductBool) {
    decideDeductBool = false;
    DecidingFuncProperty(site);
  }
  EconomyManager* economy = EconomyManager::Instance();
  const float balance = economy ? economy->currentMoney : 0;
  // The previous step's amount, or the tier just decided, is compared with the balance. While the
  // balance is larger, a step is 0.5% of the full price: 5 for a price of 1000, so about 200 such
  // steps pay it off.
  decidedDeductionAmount = decidedDeductionAmount >= balance ? 1 : 0.005f * site.buildCostTemp;

  // Filled from the cost before this step: 250 still owed of 1000 gives 0.75.
  SetProgressFill(1 - site.buildCost / site.buildCostTemp);
  ShowProgressFor(zone);

  if (economy && balance >= decidedDeductionAmount && site.buildCost > 0) {
    site.buildCost -= decidedDeductionAmount;
    economy->UpdateEconomyValues(balance - decidedDeductionAmount);
    economy->CalculateCashValueToShow();
    // The first paid step starts the sound and sets the flag; a later step that brings the cost to
    // zero or below stops it.
    if (!cashSoundNotPlayed) {
      PlayCashSound();
      cashSoundNotPlayed = true;
    } else if (site.buildCost <= 0) {
      StopCashSound();
      cashSoundNotPlayed = false;
    }
    site.CheckBuildStatus();
    if (site.instantiatedCanvasObj)
      site.instantiatedCanvasObj->transform().SetLocalScale(
          engine::Vec3{site.scaleX, site.scaleY, site.scaleZ} * 1.4f);
  } else {
    OutOfCashHandling();
  }
}

// Standing time adds up in currentWaitToDecorateObject until it reaches maxWaitToDecorateObject,
// and OnTriggerExit zeroes it. OnTriggerStay calls this only while the avatar stands still, so
// walking across a decoration adds no time.
void ObjectsDetector::DecorationPayment(engine::GameObject& zone, DecorationPropertyHandler& site) {
  currentWaitToDecorateObject += engine().clock().deltaTime();
  if (currentWaitToDecorateObject < maxWaitToDecorateObject) return;
  ScaleUpZonePanel(zone);

  EconomyManager* economy = EconomyManager::Instance();
  const float balance = economy ? economy->currentMoney : 0;
  if (balance < decidedDeductionAmount || site.buildCost <= 0) {
    // Whole units decide: a balance of 0.6 floors to 0 and leads to the out-of-cash panel, while
    // 1.5 returns without it.
    if (std::floor(balance) > 0) return;
    OutOfCashHandling();
    return;
  }
  SetProgressFill(1 - site.buildCost / site.buildCostTemp);
  ShowProgressFor(zone);
  if (decideDeductBool) {
    decideDeductBool = false;
    DecidingFuncDecor(site);
  }
  decidedDeductionAmount = decidedDeductionAmount < balance ? 1 : 2;
  site.buildCost -= decidedDeductionAmount;
  if (economy) {
    economy->UpdateEconomyValues(balance - decidedDeductionAmount);
    economy->CalculateCashValueToShow();
  }
  if (!cashSoundNotPlayed && std::floor(balance) > 0) {
    PlayCashSound();
    cashSoundNotPlayed = true;
  } else if (site.buildCost <= 0) {
    StopCashSound();
    cashSoundNotPlayed = false;
  }
  site.CheckBuildStatus();
}

// The sound is stopped on each call, but the panel, the halt of the player and the analytics event
// happen once per arming by OnTriggerEnter.
void ObjectsDetector::OutOfCashHandling() {
  if (CashSoundPlaying()) StopCashSound();
  if (!showOutOfCashPanel) return;
  UIManager* ui = UIManager::Instance();
  if (ui) {
    if (ui->outOfCashRewardPrice) {
      GameManager* gm = GameManager::Instance();
      ui->outOfCashRewardPrice->SetText(PlainNumber(gm ? gm->GetRewardCashAmount() : 0));
    }
    if (ui->bg) ui->bg->raycastTarget = true;
    if (ui->outOfCash) ui->outOfCash->SetActive(true);
    if (QuillorAdManage* ads = QuillorAdManage::Instance(); ads && ui->outOfCash_RV_Btn)
      ui->outOfCash_RV_Btn->interactable = ads->IsRewardedAdLoaded();
  }
  if (basicBehaviour) basicBehaviour->stopPlayer = true;
  showOutOfCashPanel = false;
  if (AnalyticsReporter* reporter = AnalyticsReporter::Instance())
    reporter->ReportEvent("RV_OutOfCash_Seen");
}

// ---- progress bar and sound

void ObjectsDetector::ShowProgress(bool show) {
  if (progressCanvas && progressCanvas->activeSelf() != show) progressCanvas->SetActive(show);
  if (!show) progressZone_ = {};
}

void ObjectsDetector::ShowProgressFor(engine::GameObject& zone) {
  ShowProgress(true);
  progressZone_ = &zone;
}

// Covers a zone that is switched off while the avatar stands in it: the bar is hidden here even if
// no exit contact arrives.
void ObjectsDetector::Update() {
  if (progressZone_ && progressZone_->activeInHierarchy()) return;
  if (progressCanvas && progressCanvas->activeSelf()) ShowProgress(false);
}

void ObjectsDetector::SetProgressFill(float fill) {
  if (progressFill) progressFill->SetFillAmount(fill);
}

bool ObjectsDetector::CashSoundPlaying() const {
  return cashCollectionAndDeductionSound && cashCollectionAndDeductionSound->isPlaying();
}

void ObjectsDetector::PlayCashSound() {
  if (cashCollectionAndDeductionSound && cashCollectionAndDeductionSound->isActiveAndEnabled())
    cashCollectionAndDeductionSound->Play();
}

void ObjectsDetector::StopCashSound() {
  if (cashCollectionAndDeductionSound) cashCollectionAndDeductionSound->Stop();
}

engine::Routine ObjectsDetector::StopCashCollectionAndDeductionSound(float waitTime) {
  co_await engine::Wait(waitTime);
  StopCashSound();
  cashSoundNotPlayed = false;
}

// Bigger piles last longer: 7 active bricks give 1.2 s and 16 give 1.6 s. None, or more than 20,
// gives 0.
float ObjectsDetector::CalculateActiveCashPileBricks(const CollectionAreaScript& area) const {
  int active = 0;
  for (const auto& brick : area.cashObjectsFromPile)
    if (brick && brick->activeInHierarchy()) ++active;
  if (active == 0) return 0;
  if (active == 1) return 0.8f;
  if (active <= 5) return 1.0f;
  if (active <= 10) return 1.2f;
  if (active <= 15) return 1.4f;
  if (active <= 20) return 1.6f;
  return 0;
}

void ObjectsDetector::StartCashJerkAniamtion() {
  // Record the rest position only when no shake is under way: a shake that starts during
  // another would otherwise take the shaken position as home and leave the box off its place.
  if (recTransform && !jerkRunning_) recordedCashBoxPosition = recTransform->anchoredPosition;
  jerkRunning_ = true;
  if (cashJerk) cashJerk->SetEnabled(true);
  StartCoroutine(StopCashCollectionAndDeductionSound(SoundTime));
  Invoke(&ObjectsDetector::StopCashJerkAniamtion, SoundTime);
}

// The position goes back only while a shake is recorded as running, so a second stop, or one
// called by name, cannot move the box to an old position.
void ObjectsDetector::StopCashJerkAniamtion() {
  if (cashJerk) cashJerk->SetEnabled(false);
  if (recTransform && jerkRunning_) recTransform->anchoredPosition = recordedCashBoxPosition;
  jerkRunning_ = false;
}

// ---- axe and panel operations

void ObjectsDetector::GrabAxe() {
  if (!axe || !handAxePos) return;
  // Reparenting comes first, because the local position and angles that follow are relative to the
  // hand.
  axe->SetParent(handAxePos.get(), false);
  axe->transform().SetLocalPosition({0, 0, 0});
  axe->transform().SetLocalEulerAngles({0, 60, 0});
}

void ObjectsDetector::PutAxe() {
  if (!axe || !backAxePos) return;
  axe->SetParent(backAxePos.get(), false);
  axe->transform().SetLocalPosition({0.003f, -0.393f, 0.069f});
  axe->transform().SetLocalEulerAngles({30, -15, 7});
}

// Turns the tree detector on until CutEndedFunc runs; the two must come in pairs, or the detector
// and the trail stay on.
void ObjectsDetector::CutStartFunc() {
  if (treeDetector) treeDetector->SetActive(true);
  // The trail shows for the cut; CutEndedFunc puts it away again.
  if (axeTrail) axeTrail->SetActive(true);
}

void ObjectsDetector::CutEndedFunc() {
  if (treeDetector) treeDetector->SetActive(false);
  if (axeTrail) axeTrail->SetActive(false);
}

// Clears the same two flags as OnTriggerExit, but the next stay call on a tree with parts left
// sets them again.
void ObjectsDetector::StopCutting() {
  if (engine::Animator* anim = AvatarAnimator()) {
    anim->SetBool(kHitNow, false);
    anim->SetBool(kTakeAxe, false);
  }
}

// Reverses what OutOfCashHandling set, except showOutOfCashPanel, which stays false: the panel
// does not come back until the avatar enters a pay zone again.
void ObjectsDetector::DeactiveOutOfCashPanel() {
  UIManager* ui = UIManager::Instance();
  if (ui && ui->outOfCash) ui->outOfCash->SetActive(false);
  // The blocker the panel raised would otherwise keep swallowing every touch, joystick included.
  if (ui && ui->bg) ui->bg->raycastTarget = false;
  if (basicBehaviour) basicBehaviour->stopPlayer = false;
}

bool ObjectsDetector::CallOperation(std::string_view name, bool probeOnly) {
  // Callers find these by string, so the spelling, Aniamtion included, must stay the same on both
  // sides.
  static const engine::NamedOperation<ObjectsDetector> ops[] = {
      {"GrabAxe", &ObjectsDetector::GrabAxe},
      {"PutAxe", &ObjectsDetector::PutAxe},
      {"CutStartFunc", &ObjectsDetector::CutStartFunc},
      {"CutEndedFunc", &ObjectsDetector::CutEndedFunc},
      {"StopCutting", &ObjectsDetector::StopCutting},
      {"DeactiveOutOfCashPanel", &ObjectsDetector::DeactiveOutOfCashPanel},
      {"StartCashJerkAniamtion", &ObjectsDetector::StartCashJerkAniamtion},
      {"StopCashJerkAniamtion", &ObjectsDetector::StopCashJerkAniamtion},
  };
  return engine::DispatchOperation(this, name, ops, probeOnly);
}

}  // namespace fairground
