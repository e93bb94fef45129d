/*
 * Runs a finished establishment from its activation on: it restores or creates its saved level,
 * grows into view, earns cash, takes upgrades and records when the app was left. OnEnable loads
 * the state and starts the production cycle, which starts its own successor each time. Takings
 * gather in cashProduced, and bricks in the collection pile merely show them. Upgrades change the
 * saved level and, once it reaches the park level's target, the task list, counters and
 * satisfaction held by GameManager. Quitting or pausing saves a time that the next OnEnable
 * compares with the clock to grant an offline bonus.
 */
#include "game/building/DonePropertyHandler.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/storage/Preferences.h"
#include "game/ads/QuillorAdManage.h"
#include "game/building/QuitTimeText.h"
#include "game/building/RidesUpgradeManager.h"
#include "game/building/UpgradationData.h"
#include "game/cash/CashObjMover.h"
#include "game/cash/CollectionAreaScript.h"
#include "game/core/GameManager.h"
#include "game/core/ReferenceManager.h"
#include "game/core/TaskList.h"
#include "game/energy/EnergyProvider.h"
#include "game/persistence/PrefKeys.h"
#include "game/player/CameraFollowScript.h"
#include "game/player/ObjectsDetector.h"
#include "game/services/AnalyticsReporter.h"
#include "game/visitors/EstablishmentCustomerHandler.h"

namespace fairground {

namespace {

// Runs on GameManager, not on the establishment, whose StopAllCoroutines at the end of each
// production cycle would cut it short.
void ShowTasks(GameManager& gm, float waitTime) {
  gm.StartCoroutine(gm.ShowNotifications(waitTime));
}
// Upgrade counters: one more qualifying upgrade in the current park level, saved.
void CountLevelUpgrade() {
  if (RidesUpgradeManager* counters = RidesUpgradeManager::Instance())
    counters->WriteDataInJsonFile();
}
// Work cycle: its out-of-fuel flag; without a work cycle the establishment is never out.
// The work cycle's flag; an establishment without one reads as fuelled.
bool OutOfFuel(const DonePropertyHandler& dph) {
  auto* cycle = dph.gameObject().GetComponent<EstablishmentCustomerHandler>();
  return cycle && cycle->outOfFuel;
}
// Fuel: minutes a full tank lasts at the current burn, the multiplier of the full-tank bonus.
// A burn of 0 would make it endless; such a tank counts as one minute.
float FullTankMinutes(const DonePropertyHandler& dph, const EnergyProvider& tank) {
  return tank.currentConsumptionPerMinute > 0 ? dph.fuelCapacity / tank.currentConsumptionPerMinute
                                              : 1;
}

// The camera zooms onto a new establishment unless the active avatar's detector still holds
// it back (the player has not stood on a build site in this run, so the establishment was
// restored at start). Reading the active avatar's, not always the female one's, lets the
// male avatar's builds zoom too.
bool CameraZoomAllowed() { return !ObjectsDetector::CameraZoomHeldBack(); }

}  // namespace

// Takings worth 2.5 bricks give 2 and 3.5 give 4. The result is at least 1 even for nothing, so
// callers check first that there is cash to show.
int DonePropertyHandler::BrickCount(float takings) {
  if (takings <= kCashPerBrick) return 1;
  // nearbyint follows the default rounding mode: to nearest, halves to even.
  return static_cast<int>(std::nearbyint(takings / kCashPerBrick));
}

CollectionAreaScript* DonePropertyHandler::Pile() const {
  return collectionArea ? collectionArea->GetComponent<CollectionAreaScript>() : nullptr;
}

void DonePropertyHandler::Awake() {
  auto* refs = ReferenceManager::Instance();
  // The sounds root stays off through the start-up window, so restored establishments are quiet.
  if (refs && refs->rideCreationSound && refs->rideCreationSound->isActiveAndEnabled())
    refs->rideCreationSound->Play();
}

void DonePropertyHandler::AddSatisfaction(int amount) {
  if (GameManager* gm = GameManager::Instance()) {
    gm->satisfactionLevel += amount;
    gm->UpdateSatisfactionText();
  }
}

// Runs for new and restored establishments alike; saved entries tell them apart. The order
// matters: the keys come before the level, and the level before the rates and cost worked out from
// it.
void DonePropertyHandler::OnEnable() {
  GameManager* gm = GameManager::Instance();
  auto& prefs = engine().prefs();
  const std::string& name = gameObject().name();

  RemoveNotificationFromTaskList();
  StartCoroutine(ShowInterstitialAds());

  // Taken before any zoom starts, because animationOfParts uses it later as the field of view to
  // zoom from.
  if (engine::GameObject* camObj = engine().FindWithTag(engine::Camera::kMainCameraTag))
    if (auto* cam = camObj->GetComponent<engine::Camera>()) startFoVValue = cam->fieldOfView;

  prefName = prefs::Machine(name);
  prefForDateTime = prefs::Time(name);
  // The entry is 1 once the establishment has been activated and 2 once a quit time has been
  // saved; a 2 must survive here for the bonus check further down.
  if (prefs.GetInt(prefName) == 0) prefs.SetInt(prefName, 1);

  enumNumber = static_cast<int>(propertyType);

  // The flag keeps a second activation of the same object from adding the base satisfaction again.
  if (!isActiveRideSatisfationAdded) {
    isActiveRideSatisfationAdded = true;
    AddSatisfaction(propertyCategory == EstablishmentCategory::Stand ? 3 : 5);
  }

  // The target is one above the park level: at park level 2, an establishment of level 3 meets it
  // and one of level 2 is listed for an upgrade.
  const int target = (gm ? gm->gameLevel : 0) + 1;
  const std::string levelKey = prefs::UpgradationLevel(name);
  bool atTarget;
  if (prefs.HasKey(levelKey)) {
    currentPropertyLevel = prefs.GetInt(levelKey);
    atTarget = currentPropertyLevel >= target;
    if (atTarget) AddSatisfaction(1);
  } else {
    // A first activation is saved as level 1, which meets the target only while the park level is
    // 0.
    prefs.SetInt(levelKey, 1);
    currentPropertyLevel = 1;
    atTarget = 1 >= target;
  }
  if (!atTarget && gm && propertyCategory != EstablishmentCategory::Stand &&
      propertyCategory != EstablishmentCategory::Cart)
    gm->AddUpradeNotificationInList(prefName);

  if (gm && gm->upgradationDataObject) {
    const UpgradationData& row = gm->upgradationDataObject->Row(enumNumber);
    profitPerVisitor = static_cast<float>(row.profitPerVisitor);
    profitPerVisitorBaseValueForFuel = profitPerVisitor;
    // Each level above the first adds one visitor a minute: a row with 5 gives 7 at level 3.
    visitorPerMinute = row.visitorsPerMinute + currentPropertyLevel - 1;
    fuelCapacity = row.fuelCapacity;
  } else {
    engine::Log::Error("establishment '" + name + "' has no upgrade data");
  }

  // The full size must be read before the scale is set to zero; Update grows the object back up to
  // it.
  actualScale = transform().localScale().x;
  transform().SetLocalScale({0, 0, 0});
  popScale = true;

  // The first cycle waits 60 seconds, the ones after it 1 second.
  cashProductionCo = StartCoroutine(ProducingCashCoroutine(false, false, 60));
  // With a profit of 10 per visitor, level 2 costs 10 * 12 = 120.
  currentUpgradeCost = profitPerVisitor * static_cast<float>(currentPropertyLevel + 10);

  UpdateStaticCount();
  if (gm) gm->AssessLevelCall();

  for (auto& path : pathsToOn)
    if (path) path->SetActive(true);

  StartCoroutine(animationOfParts());

  // Only an entry of 2 promises a quit time to read. The bonus cycle runs beside the normal one
  // started above; whichever ends first stops the other and carries on alone.
  if (prefs.GetInt(prefName) == 2) {
    if (auto quitAt = convertToDateAgain(prefForDateTime)) {
      const double away =
          std::chrono::duration<double>(engine().wallClock().Now() - *quitAt).count();
      if (away > kOfflineBonusAfterSeconds) StartCoroutine(ProducingCashCoroutine(true, true, 1));
    } else {
      engine::Log::Warning("establishment '" + name + "': quit time '" +
                           prefs.GetString(prefForDateTime) + "' is unreadable; no bonus");
    }
  }

  // The area stays shut until a cycle has cash to show in the pile, which is when
  // ProducingCashCoroutine opens it.
  collectionAreaCollider = nullptr;
  if (auto* pile = gameObject().GetComponentInChildren<CollectionAreaScript>(true))
    collectionAreaCollider = pile->gameObject().GetComponent<engine::BoxCollider>();
  if (collectionAreaCollider) collectionAreaCollider->SetEnabled(false);
}

// Grows all three axes evenly from zero, scaled by frame time, and ends on the first frame that
// finds the width above actualScale. The rebake waits for that frame so that it sees the grown
// object.
void DonePropertyHandler::Update() {
  if (!popScale) return;
  if (transform().localScale().x <= actualScale) {
    _scaleNowVal += engine().clock().deltaTime() * popScalingSpeed;
    transform().SetLocalScale({_scaleNowVal, _scaleNowVal, _scaleNowVal});
  } else {
    popScale = false;
    // Standing at its full size now: the crowd's ground is baked again round it.
    if (GameManager* gm = GameManager::Instance()) gm->RequestNavRebake();
  }
}

// One production cycle: wait, add takings, lay bricks if asked, then start the next.
// `geneFullProfit` adds the bonus of a full tank, or of one minute without a tank; `genCashModel`
// lets bricks be laid. The follow-up cycles pass false for both, so they only add to the takings.
engine::Routine DonePropertyHandler::ProducingCashCoroutine(bool geneFullProfit, bool genCashModel,
                                                            float waitTime) {
  co_await engine::Wait(waitTime);
  ++secondsPassedForAnim;

  const float P = profitPerVisitor;
  const float V = static_cast<float>(visitorPerMinute);
  const float L = static_cast<float>(currentPropertyLevel);
  const EnergyProvider* energy = gameObject().GetComponent<EnergyProvider>();
  if (!OutOfFuel(*this)) {
    // With P 10, V 5 and L 2 this is 10 * 5.4 = 54 a minute, so 0.9 a cycle. A 15-minute tank
    // makes the bonus 810; without a tank, growth stops once 10 * 7 = 70 is reached.
    const float perMinute = P * (V + 0.2f * L);
    if (geneFullProfit)
      cashProduced += energy ? perMinute * FullTankMinutes(*this, *energy) : perMinute;
    // Without a tank the takings stop growing at a ceiling, so an unattended pile stays modest.
    if (energy || cashProduced < P * (V + L)) cashProduced += perMinute / 60;
  }

  CollectionAreaScript* pile = genCashModel ? Pile() : nullptr;
  const int slots = pile ? static_cast<int>(pile->cashObjectsFromPile.size()) : 0;
  // A full pile takes no bricks but its area still opens: a pile can fill up while its area is
  // shut (a collection inside the three seconds after the last flight takes the money but leaves
  // the bricks), and its takings could otherwise never be collected again.
  const bool bricksToLay = pile && cashProduced > 0;
  // A pile without slots counts as full, so the laying loop is skipped.
  const bool pileFull = bricksToLay && pile->GetActiveObjectsCount() >= slots;
  if (bricksToLay && collectionAreaCollider) collectionAreaCollider->SetEnabled(true);
  if (bricksToLay && !pileFull) {
    // The count follows all uncollected takings, and laying bricks does not lower cashProduced.
    const int n = BrickCount(cashProduced);
    if (cashGenerationAudioSource && !cashGenerationAudioSource->isPlaying() &&
        cashGenerationAudioSource->isActiveAndEnabled()) {
      cashGenerationAudioSource->Play();
      Invoke(&DonePropertyHandler::StopCashGenerationSound, n == 1 ? 1.0f : n <= 4 ? 1.5f : 1.8f);
    }
    // One brick every half second, at most one per slot. stopGeneCash is read anew after each
    // wait, so setting it midway holds back the remaining bricks while the loop runs out.
    for (int i = 0; i < n && i < slots; ++i) {
      co_await engine::Wait(0.5);
      if (!stopGeneCash) CashAnimDeducting();
    }
  }

  if (cashProduced < 0) cashProduced = 0;
  // Clears any other cycle still waiting, so that a single one goes on. The next must be started
  // after this call, or it would be stopped as well.
  StopAllCoroutines();
  cashProductionCo = StartCoroutine(ProducingCashCoroutine(false, false, 1));
}

// The number of active bricks serves as the index of the next slot, so the pile has to fill from
// the front without gaps: with 3 showing, slot 3 is next. A full pile or an empty slot entry ends
// the call.
void DonePropertyHandler::CashAnimDeducting() {
  CollectionAreaScript* pile = Pile();
  if (!pile) return;
  const int k = pile->GetActiveObjectsCount();
  if (k >= static_cast<int>(pile->cashObjectsFromPile.size())) return;
  const engine::Ref<engine::GameObject>& slot =
      pile->cashObjectsFromPile[static_cast<std::size_t>(k)];
  if (!slot) return;
  auto* refs = ReferenceManager::Instance();
  engine::GameObject* brick = nullptr;
  if (refs && refs->cashObj3D) {
    brick = &engine().Instantiate(*refs->cashObj3D, transform().position(), transform().rotation());
    // The target is set before the brick is switched on below, so the mover has it from its first
    // active frame.
    if (auto* mover = brick->GetComponent<CashObjMover>()) {
      mover->timeToLerp = 1;
      mover->endPos = slot;
    }
  }
  // The slot is switched on even when there is no brick template, so the pile still grows without
  // the flight.
  slot->SetActive(true);
  if (brick) brick->SetActive(true);
}

void DonePropertyHandler::StopCashGenerationSound() {
  if (cashGenerationAudioSource && cashGenerationAudioSource->isPlaying())
    cashGenerationAudioSource->Stop();
}

// Everything after the removal happens only if a create task was listed under this name; otherwise
// there is no event, upgrade notice or task display.
void DonePropertyHandler::RemoveNotificationFromTaskList() {
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  if (!gm->tasks().RemoveTask(TaskList::kCreate, gameObject().name())) return;
  if (AnalyticsReporter* reporter = AnalyticsReporter::Instance())
    reporter->ReportEvent(std::to_string(rideNumber) + "_Created");
  if (!CheckPropertyCategory())
    gm->StartCoroutine(
        gm->AddUpradeNotficationAtCrreationOfNewRide(gameObject().name(), currentPropertyLevel));
  ShowTasks(*gm, 1);
}

// The argument is ignored. The upgrade task goes by the name left when the last 7 characters of
// prefName are cut off; a shorter prefName gives an empty name.
void DonePropertyHandler::RemoveUpgradeNotificationFromTaskList(const std::string&) {
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  const std::string name = prefName.substr(0, prefName.size() >= 7 ? prefName.size() - 7 : 0);
  if (gm->tasks().RemoveTask(TaskList::kUpgrade, name)) ShowTasks(*gm, 1);
}

bool DonePropertyHandler::CheckAlreadyUpgradedRides() const {
  GameManager* gm = GameManager::Instance();
  if (!gm) return false;
  const auto& done = gm->currentLevelUpgradedRides;
  return std::find(done.begin(), done.end(), prefName) != done.end();
}

// True for the kinds that get no upgrade notice when they are created.
bool DonePropertyHandler::CheckPropertyCategory() const {
  return propertyCategory == EstablishmentCategory::Stand ||
         propertyCategory == EstablishmentCategory::Cart ||
         propertyType == PropertyType::JoystickArcade;
}

// Opens the paths that belong to the category, then counts the establishment. Paths are only ever
// switched on here, so a category with fewer paths closes nothing, and indexes beyond the list are
// skipped.
void DonePropertyHandler::UpdateStaticCount() {
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  auto open = [gm](std::initializer_list<int> paths) {
    for (int i : paths)
      if (static_cast<std::size_t>(i) < gm->pathObjects.size() && gm->pathObjects[i])
        gm->pathObjects[i]->SetActive(true);
  };
  switch (propertyCategory) {
    case EstablishmentCategory::JuniorRide:
      open({0});
      break;
    case EstablishmentCategory::FamilyRide:
      open({0, 1, 2});
      break;
    case EstablishmentCategory::ThrillerRide:
      open({0, 1, 2, 3, 4});
      break;
    case EstablishmentCategory::Stand:
    case EstablishmentCategory::Cart:
      open({0, 1});
      break;
    case EstablishmentCategory::Bistro:
      open({0, 1, 2, 3});
      break;
  }
  gm->CountEstablishment(propertyCategory);
}

// One level up, held at the cap but never below the current level: level 3 goes to 4 under a cap
// of 5, and stays 3 under a cap of 3 or 2. Without a GameManager the level stays put.
int DonePropertyHandler::NextUpgradeLevel() const {
  GameManager* gm = GameManager::Instance();
  const int cap = gm ? gm->maxUpgradeLevelNow : currentPropertyLevel;
  return std::min(currentPropertyLevel + 1, std::max(cap, currentPropertyLevel));
}

// How many upgrades until this establishment counts towards the park level's goal; 0 when it has
// already counted, cannot rise, or the cap lies below the target. At park level 3, level 2 needs 4
// - 2 = 2 steps, given a cap of at least 4.
int DonePropertyHandler::UpgradesUntilGoalCounts() const {
  GameManager* gm = GameManager::Instance();
  if (!gm || NextUpgradeLevel() <= currentPropertyLevel) return 0;
  const auto& done = gm->currentLevelUpgradedRides;
  if (std::find(done.begin(), done.end(), prefs::Machine(gameObject().name())) != done.end())
    return 0;
  const int steps = std::max(1, gm->gameLevel + 1 - currentPropertyLevel);
  return currentPropertyLevel + steps <= std::max(gm->maxUpgradeLevelNow, currentPropertyLevel)
             ? steps
             : 0;
}

// The new level is saved first, so it is kept even when the upgrade falls short of the target and
// the method returns early. Cost is not checked or charged here.
void DonePropertyHandler::PropertyUpgradeCalled() {
  GameManager* gm = GameManager::Instance();
  currentPropertyLevel = NextUpgradeLevel();
  engine().prefs().SetInt(prefs::UpgradationLevel(gameObject().name()), currentPropertyLevel);
  if (!gm || currentPropertyLevel < gm->gameLevel + 1) return;

  RemoveUpgradeNotificationFromTaskList(prefName);
  // The counter and the event depend on this call's answer, while the task removal above happens
  // either way.
  if (gm->CountUpgradedInLevel(prefs::Machine(gameObject().name()))) {
    CountLevelUpgrade();
    if (AnalyticsReporter* reporter = AnalyticsReporter::Instance())
      reporter->ReportEvent(std::to_string(rideNumber) + "_Upgrade_" +
                            std::to_string(currentPropertyLevel));
  }
  // The 3 points are given once per object, however many upgrades follow.
  if (!inceaseSatisfaction) {
    inceaseSatisfaction = true;
    AddSatisfaction(3);
  }
  gm->AssessLevelCall();
}

// Adds `seconds` to the current time. The text must stay readable by ParseQuitTime, as
// convertToDateAgain reads it back at the next activation.
std::string DonePropertyHandler::GetStringTime() const {
  return FormatQuitTime(engine().wallClock().Now() + std::chrono::seconds(seconds));
}

std::optional<engine::WallTime> DonePropertyHandler::convertToDateAgain(
    const std::string& key) const {
  return ParseQuitTime(engine().prefs().GetString(key));
}

// Saves the 2 and the time together, since OnEnable takes the 2 as the sign to parse the time.
void DonePropertyHandler::OnApplicationQuit() {
  if (prefName.empty()) return;  // never activated in this run
  engine().prefs().SetInt(prefName, 2);
  engine().prefs().SetString(prefForDateTime, GetStringTime());
}

// A pause is saved like a quit, because a paused app may be ended without a further call. Later
// pauses overwrite the time.
void DonePropertyHandler::OnApplicationPause(bool paused) {
  if (paused) OnApplicationQuit();
}

// Does nothing while more than 80 is left on GameManager's timer. GameManager is looked up again
// after the wait, as it may have gone in those two seconds.
engine::Routine DonePropertyHandler::ShowInterstitialAds() {
  GameManager* gm = GameManager::Instance();
  if (!gm || gm->timeRemaining > 80) co_return;
  co_await engine::Wait(2);
  if (QuillorAdManage* ads = QuillorAdManage::Instance()) ads->ShowInterstitialAd();
  if (GameManager* later = GameManager::Instance()) later->DelayTheTimeToShowInterstitialAd();
}

// Enables the parts in list order, 0.2 seconds apart; an empty entry still takes its wait. The
// camera zoom is considered only after the last part.
engine::Routine DonePropertyHandler::animationOfParts() {
  for (std::size_t i = 0; i < animateParts.size(); ++i) {
    co_await engine::Wait(0.2);
    if (animateParts[i]) animateParts[i]->SetEnabled(true);
  }
  if (!CameraZoomAllowed()) co_return;
  auto* refs = ReferenceManager::Instance();
  auto* follow =
      refs && refs->playerCam ? refs->playerCam->GetComponent<CameraFollowScript>() : nullptr;
  if (!follow) co_return;
  StartCoroutine(follow->LerpCameraFieldOfView(startFoVValue, 70, 0.8f));
  follow->Invoke(&CameraFollowScript::LerpCameraFieldOfView2, 1);
}

// Lets these methods be run by name; another one has to be added to the table to be reachable this
// way.
bool DonePropertyHandler::CallOperation(std::string_view name, bool probeOnly) {
  static const engine::NamedOperation<DonePropertyHandler> ops[] = {
      {"PropertyUpgradeCalled", &DonePropertyHandler::PropertyUpgradeCalled},
      {"CashAnimDeducting", &DonePropertyHandler::CashAnimDeducting},
      {"StopCashGenerationSound", &DonePropertyHandler::StopCashGenerationSound},
  };
  return engine::DispatchOperation(this, name, ops, probeOnly);
}

}  // namespace fairground
