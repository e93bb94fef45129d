#include "game/trees/TreeClass.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/ads/QuillorAdManage.h"
#include "game/core/EconomyManager.h"
#include "game/core/GameManager.h"
#include "game/core/ReferenceManager.h"
#include "game/core/UIManager.h"
#include "game/player/ActiveAvatar.h"
#include "game/services/Haptics.h"
#include "game/trees/TreeDetector.h"
#include "game/trees/TreeRegionChecker.h"
#include "game/trees/TreesHandler.h"

namespace fairground {

namespace {

constexpr float kSettleTime = 0.5f;      // a restored tree's logs come to rest
constexpr float kDropTime = 0.07f;       // the logs under a cut part drop onto the stump
constexpr float kPayDelay = 0.5f;        // then the part is paid; 0.57 s in all
constexpr float kFelledPayDelay = 1.0f;  // the last log sinks for this long
constexpr float kAdDelay = 1.5f;         // a felled tree's interstitial follows after this
constexpr float kAdCountdownLimit = 80;  // only this close to the countdown's own advert
constexpr float kDropMass = 500;
constexpr float kDropSpeed = 25;
constexpr float kBurstHeight = 0.09f;

constexpr auto kVertical = engine::RigidbodyConstraints::FreezePositionX |
                           engine::RigidbodyConstraints::FreezePositionZ |
                           engine::RigidbodyConstraints::FreezeRotation;

engine::Rigidbody* LiveBody(engine::GameObject& part) {
  for (auto* rb : part.GetComponents<engine::Rigidbody>())
    if (rb->enabled()) return rb;
  return nullptr;
}

engine::Rigidbody& BodyOf(engine::GameObject& part) {
  if (auto* rb = LiveBody(part)) return *rb;
  return part.AddComponent<engine::Rigidbody>();
}

void Show(const TreeClass::Obj& o, bool visible) {
  if (o) o->SetActive(visible);
}

engine::Animator* AvatarAnimator() {
  engine::GameObject* avatar = ActiveAvatar();
  return avatar ? avatar->GetComponentInChildren<engine::Animator>(true) : nullptr;
}

}  // namespace

void TreeClass::GiveVerticalBody(engine::GameObject& part) { BodyOf(part).constraints = kVertical; }

void TreeClass::GiveFreeBody(engine::GameObject& part) {
  BodyOf(part).constraints = engine::RigidbodyConstraints::None;
}

void TreeClass::RemoveBody(engine::GameObject& part) {
  // Disabled at once so the body leaves the world now, not at the end of the frame; the next
  // body given to the part is a new one.
  for (auto* rb : part.GetComponents<engine::Rigidbody>()) {
    if (!rb->enabled()) continue;
    rb->SetEnabled(false);
    rb->engine().Destroy(*rb);
  }
}

void TreeClass::SetPartCollider(engine::GameObject& part, bool enabled) {
  if (auto* c = part.GetComponent<engine::Collider>()) c->SetEnabled(enabled);
}

engine::Collider* TreeClass::OwnCollider() const {
  return gameObject().GetComponent<engine::Collider>();
}

void TreeClass::SetOwnCollider(bool enabled) {
  if (auto* c = OwnCollider()) c->SetEnabled(enabled);
}

void TreeClass::Awake() {
  startPosesOfTreeParts.clear();
  for (const auto& part : treeParts)
    startPosesOfTreeParts.push_back(part ? part->transform().localPosition() : engine::Vec3{});
}

void TreeClass::OnEnable() {
  // The full list is taken once: a tree switched off and on again half cut must not lose the
  // parts it is missing for good.
  if (dummyPartsList.empty()) dummyPartsList = treeParts;

  TreesHandler* registry = TreesHandler::Instance();
  if (registry) registry->Started();
  indexInTreesHandlerList = -1;
  if (registry) {
    auto it = std::find_if(registry->treeObjects.begin(), registry->treeObjects.end(),
                           [this](const Obj& o) { return o.get() == &gameObject(); });
    if (it != registry->treeObjects.end())
      indexInTreesHandlerList = static_cast<int>(it - registry->treeObjects.begin());
  }
  const bool known =
      registry && indexInTreesHandlerList >= 0 &&
      static_cast<std::size_t>(indexInTreesHandlerList) < registry->treeStatuses.size();
  if (!known) engine::Log::Error("tree '" + gameObject().name() + "' is not in the tree registry");
  partsRemaining =
      known ? registry->treeStatuses[static_cast<std::size_t>(indexInTreesHandlerList)].cutStage
            : FullStage();
  partsRemaining = std::clamp(partsRemaining, 0, static_cast<int>(dummyPartsList.size()));
  if (registry)
    earningFromOnePart = treeType == TreeType::_3stagedTree ? registry->_3stagedTreeEarningPerHit
                                                            : registry->_2stagedTreeEarningPerHit;

  if (partsRemaining > 0) {
    for (const auto& part : treeParts) Show(part, false);
    SetOwnCollider(true);
    treeParts.clear();
    for (int i = 0; i < partsRemaining; ++i) {
      const Obj& part = dummyPartsList[static_cast<std::size_t>(i)];
      treeParts.push_back(part);
      if (!part) continue;
      part->SetActive(true);
      SetPartCollider(*part, true);
      GiveVerticalBody(*part);
    }
    StartCoroutine(AfterSpawn());
    isTreeActive = true;
  } else {
    // Felled, as after the last cut in play, so that regrowth can bring it back.
    for (const auto& part : treeParts) Show(part, false);
    treeParts.clear();
    Show(shadowObj, false);
    SetOwnCollider(false);
    isTreeActive = false;
  }

  if (TreeRegionChecker* region = regionCheckerScript.get()) {
    auto& list = region->treeList;
    if (std::find(list.begin(), list.end(), &gameObject()) == list.end())
      list.push_back(&gameObject());
  }
}

engine::Routine TreeClass::AfterSpawn() {
  co_await engine::Wait(kSettleTime);
  const std::size_t n = std::min(treeParts.size(), static_cast<std::size_t>(partsRemaining));
  for (std::size_t i = 0; i < n; ++i) {
    if (!treeParts[i]) continue;
    RemoveBody(*treeParts[i]);
    SetPartCollider(*treeParts[i], false);
  }
}

void TreeClass::CutTheTree() {
  if (treeParts.empty()) return;  // nothing left to cut: a felled tree's collider is off anyway
  PlayHaptic(engine::HapticType::LightImpact);
  // One swing cuts one part.
  for (TreeDetector* detector : engine().FindObjectsOfType<TreeDetector>())
    detector->gameObject().SetActive(false);
  SetOwnCollider(false);
  if (auto* refs = ReferenceManager::Instance(); refs && refs->cuttingSound)
    refs->cuttingSound->Play();

  _partToCut = treeParts.back();
  if (_partToCut) {
    if (treeParts.size() == 1) {
      // Its collider is off: the last log sinks through the ground until it is paid.
      GiveFreeBody(*_partToCut);
    } else {
      _partToCut->SetActive(false);
    }
  }
  treeParts.pop_back();
  partsRemaining -= 1;

  if (partsRemaining < 1) StartCoroutine(ShowAdfterTreeCut());
  StartCoroutine(CutAndSinkTree());
  // The new stage is on disk before any cash is paid.
  if (TreesHandler* registry = TreesHandler::Instance())
    registry->SetStage(indexInTreesHandlerList, partsRemaining);
}

engine::Routine TreeClass::CutAndSinkTree() {
  // The part this cut took: a later cut (of the tree regrown meanwhile) moves _partToCut on.
  const Obj cutPart = _partToCut;
  if (!treeParts.empty()) {
    const std::size_t n = std::min(treeParts.size(), static_cast<std::size_t>(partsRemaining));
    for (std::size_t i = 0; i < n; ++i) {
      if (!treeParts[i]) continue;
      engine::GameObject& part = *treeParts[i];
      SetPartCollider(part, true);
      engine::Rigidbody& rb = BodyOf(part);
      rb.SetVelocity({});
      rb.mass = kDropMass;
      rb.SetVelocity({0, -kDropSpeed, 0});
      rb.constraints = kVertical;
    }
    SpawnCashBurst();
    co_await engine::Wait(kDropTime);
    const std::size_t m = std::min(treeParts.size(), static_cast<std::size_t>(partsRemaining));
    for (std::size_t i = 0; i < m; ++i) {
      if (!treeParts[i]) continue;
      SetPartCollider(*treeParts[i], false);
      RemoveBody(*treeParts[i]);
    }
    co_await engine::Wait(kPayDelay);
    PayThePart(cutPart);
    SetOwnCollider(true);
  } else {
    isTreeActive = false;
    Show(shadowObj, false);
    if (engine::Animator* anim = AvatarAnimator()) {
      anim->SetBool("takeAxe", false);
      anim->SetBool("hitNow", false);
    }
    SpawnCashBurst();
    co_await engine::Wait(kFelledPayDelay);
    PayThePart(cutPart);
  }
}

void TreeClass::SpawnCashBurst() {
  auto* refs = ReferenceManager::Instance();
  if (!refs || !refs->cashSpawnParent) return;
  const engine::Vec3 foot = transform().position();
  engine().Instantiate(*refs->cashSpawnParent, {foot.x, kBurstHeight, foot.z},
                       engine::Quat::Identity());
}

void TreeClass::PayThePart(const Obj& cutPart) {
  auto* gm = GameManager::Instance();
  auto* economy = EconomyManager::Instance();
  if (gm) gm->updateCurrencycalled = false;
  if (economy) {
    const float before = economy->currentMoney;
    const float after = before + static_cast<float>(earningFromOnePart);
    engine::Ref<engine::Text> cashText;
    if (auto* ui = UIManager::Instance()) cashText = ui->cashText;
    StartCoroutine(economy->UpdateCurrnecy(cashText, static_cast<int>(std::lround(before)),
                                           static_cast<int>(std::lround(after)), false, false));
    economy->UpdateEconomyValues(after);
  }
  // A region check inside the second between felling and payment may have regrown the tree:
  // its cut log then stands again as one of the new ones and must stay. The cut is paid anyway.
  if (std::find(treeParts.begin(), treeParts.end(), cutPart) == treeParts.end())
    Show(cutPart, false);
}

engine::Routine TreeClass::ShowAdfterTreeCut() {
  auto* gm = GameManager::Instance();
  if (!gm || gm->timeRemaining > kAdCountdownLimit) co_return;
  co_await engine::Wait(kAdDelay);
  if (QuillorAdManage* ads = QuillorAdManage::Instance()) ads->ShowInterstitialAd();
  if (auto* manager = GameManager::Instance()) manager->DelayTheTimeToShowInterstitialAd();
}

void TreeClass::ResetPartsPoses() {
  const std::size_t n = std::min(treeParts.size(), startPosesOfTreeParts.size());
  for (std::size_t i = 0; i < n; ++i)
    if (treeParts[i]) treeParts[i]->transform().SetLocalPosition(startPosesOfTreeParts[i]);
}

void TreeClass::RemoveRigidBodies() {
  for (const auto& part : treeParts)
    if (part) RemoveBody(*part);
}

}  // namespace fairground
