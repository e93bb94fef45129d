/*
 * Runs the park's start-up and its interstitial countdown, and is the single entry point through
 * which other components reach the park's rules. Start resets the shared lists and launches
 * coroutines that finish at staggered times: the avatar at 2.5 seconds, the end of the start-up
 * window at 3, the rewarded-video objects at 60. Update then drives the countdown frame by frame.
 * Level, task-list and indicator calls are handed on to three helper objects, which get a
 * reference to this manager and work on its public fields.
 */
#include "game/core/GameManager.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/QuillorAdManage.h"
#include "game/building/DonePropertyHandler.h"
#include "game/core/ConstantsManager.h"
#include "game/core/GameTypes.h"
#include "game/core/LevelProgression.h"
#include "game/core/ParkIndicators.h"
#include "game/core/ReferenceManager.h"
#include "game/core/TaskList.h"
#include "game/core/UIManager.h"
#include "game/energy/EnergyProvider.h"
#include "game/persistence/PrefKeys.h"
#include "game/player/CameraFollowScript.h"
#include "game/services/AnalyticsReporter.h"

namespace fairground {

namespace {
// Ignores an unset reference, so callers can switch optional scene objects without checks of their
// own.
void SetActive(const engine::Ref<engine::GameObject>& o, bool active) {
  if (o) o->SetActive(active);
}

// Looked up anew on each call; null when the reference manager, the player camera or its follow
// script is absent, so callers have to test it.
CameraFollowScript* FollowCamera() {
  auto* refs = ReferenceManager::Instance();
  return refs && refs->playerCam ? refs->playerCam->GetComponent<CameraFollowScript>() : nullptr;
}
}  // namespace

GameManager::GameManager()
    : indicators_(std::make_unique<ParkIndicators>(*this)),
      levels_(std::make_unique<LevelProgression>(*this)),
      tasks_(std::make_unique<TaskList>(*this)) {}
// Defined here and not in the header because the unique_ptr members can only destroy the helpers
// where their full types are known.
GameManager::~GameManager() = default;

GameManager::Objs& GameManager::CreationRides(int level) {
  Objs* all[] = {&LevelOneCreationRides,  &LevelTwoCreationRides,  &LevelThreeCreationRides,
                 &LevelFourCreationRides, &LevelFiveCreationRides, &LevelSixCreationRides};
  // Levels outside 0 to 5 are pulled to the nearest end, so 6 gives the level six list and -1 the
  // level one list. The result is a reference to the member itself: changes made through it last.
  return *all[std::clamp(level, 0, 5)];
}

GameManager::Objs& GameManager::UpgradeRides(int level) {
  Objs* all[] = {&LevelOneUpradeRides,  &LevelTwoUpradeRides,  &LevelThreeUpradeRides,
                 &LevelFourUpradeRides, &LevelFiveUpradeRides, &LevelSixUpradeRides};
  return *all[std::clamp(level, 0, 5)];
}

void GameManager::Start() {
  notificationsTaskList.clear();
  outOfFuelNotifications.clear();
  upgradeRideNotifications.clear();
  currentLevelUpgradedRides.clear();
  huntedHouseWaitingNPC.clear();
  feddyBistroWaitingNPC.clear();
  origanoWaitingNPC.clear();

  timerIsRunning = true;

  // The camera's resting values, taken here for later: CamGoUpForSomeTimeAnim starts from this
  // field of view, and GetBack puts the distance and height back.
  if (engine::GameObject* camObj = engine().FindWithTag(engine::Camera::kMainCameraTag))
    if (auto* cam = camObj->GetComponent<engine::Camera>()) startFoVValue = cam->fieldOfView;
  if (CameraFollowScript* follow = FollowCamera()) {
    camInitialDistance = follow->distance;
    camInitialHeight = follow->height;
  }

  StartCoroutine(ActivePlayerAfterDelay());
  StartCoroutine(StartNotificationAnimation());

  // Satisfaction starts at 0 with the scene's game manager; the establishments that the level
  // assessment unlocks from this frame on raise it as they activate.
  satisfactionLevel = 0;
  indicators_->ShowFirstSatisfactionText();

  auto* constants = ConstantsManager::Instance();
  levelNo = engine().prefs().GetInt(constants ? constants->levelNumber
                                              : std::string(prefs::kLevelNumber));

  StartCoroutine(AssessingLevelCo());
  StartCoroutine(CalculateWaitTimeForNotifiations());
  StartCoroutine(CheckNumberOfCustomersCoAndSatisfaction());
  StartCoroutine(InitiatingThingsTimer());

  SetAxesPrefs();
  SetPlayerAxeMesh();

  StartCoroutine(ActiveAdsObjects());
}

engine::Routine GameManager::ActivePlayerAfterDelay() {
  co_await engine::Wait(2.5);
  // Until this call the follow camera has not been given its target by this class, nor UIManager
  // the avatar's progress canvas and fill bar. The loading bar is hidden only afterwards.
  activePlayer(selectCh);
  if (auto* refs = ReferenceManager::Instance()) {
    SetActive(refs->UICanvas, true);
    SetActive(refs->loadingBar, false);
  }
}

engine::Routine GameManager::StartNotificationAnimation() {
  co_await engine::Wait(2.7);
  if (AnalyticsReporter* reporter = AnalyticsReporter::Instance()) {
    reporter->ReportEvent("Game_Loaded");
    // gameLevel counts from 0 and the event from 1, so a park at gameLevel 0 reports "Level
    // Number_1_Started".
    reporter->ReportEvent("Level Number_" + std::to_string(gameLevel + 1) + "_Started");
  }
}

engine::Routine GameManager::CalculateWaitTimeForNotifiations() {
  co_await engine::Wait(0);
  StartCoroutine(ManageNotificationsTaskListOnLevelUp(0));
}

engine::Routine GameManager::InitiatingThingsTimer() {
  // allInitiated stays false for the 3 seconds of the start-up window, which lets other components
  // tell establishments being restored from ones the player has just opened.
  allInitiated = false;
  co_await engine::Wait(3);
  allInitiated = true;
  // The first rebuild comes one frame in, before the park has climbed back to its stored level
  // (and a level reached silently inside a window has no rebuild of its own): the tasks of the
  // level the park stands at now.
  if (tasks_->builtForLevel() != gameLevel) StartCoroutine(ManageNotificationsTaskListOnLevelUp(0));
  if (auto* refs = ReferenceManager::Instance()) SetActive(refs->Sounds, true);
}

engine::Routine GameManager::ActiveAdsObjects() {
  co_await engine::Wait(60);
  if (auto* refs = ReferenceManager::Instance()) SetActive(refs->RewardedVideoObjects, true);
}

// Counts down while time is left; the frame after it reaches 0 or less clears the notice, asks for
// the ad and begins a new interval.
void GameManager::Update() {
  if (!timerIsRunning) return;
  if (timeRemaining > 0) {
    timeRemaining -= engine().clock().deltaTime();
    DisplayTime(timeRemaining);
    return;
  }
  timeRemaining = 0;
  timerIsRunning = false;
  if (auto* ui = UIManager::Instance(); ui && ui->timeText) ui->timeText->SetText("");
  if (auto* refs = ReferenceManager::Instance()) SetActive(refs->AdObject, false);
  if (QuillorAdManage* ads = QuillorAdManage::Instance()) ads->ShowInterstitialAd();
  // Set after the ad call, so the next interval is a full one whether or not an ad manager exists,
  // and whatever the call itself did to the timer.
  timeRemaining = kInterstitialInterval;
  timerIsRunning = true;
}

void GameManager::DisplayTime(float timeToDisplay) {
  // Adding 1 before rounding down makes the last second read 1 and not 0: with 2.4 seconds left u
  // is 3.4 and the notice says 3. The test below keeps the notice away until 3 seconds remain.
  float u = timeToDisplay + 1;
  if (u > 4) return;
  int s = static_cast<int>(std::fmod(std::floor(u), 60.0f));
  if (auto* refs = ReferenceManager::Instance()) SetActive(refs->AdObject, true);
  if (auto* ui = UIManager::Instance(); ui && ui->timeText)
    ui->timeText->SetText("Ad will show after " + std::to_string(s) + " seconds");
}

void GameManager::DelayTheTimeToShowInterstitialAd() {
  // Adds 60 seconds up to the full interval: 50 becomes 110, 200 becomes 220. A negative value
  // means the countdown has run out and Update is about to ask for the ad, so it is left alone.
  if (timeRemaining >= 0) timeRemaining = std::min(timeRemaining + 60, kInterstitialInterval);
}

void GameManager::ResetTimerAtInterstitialAdClose() {
  timeRemaining = kInterstitialInterval;
  timerIsRunning = true;
}

void GameManager::EnablePlayerAtPanelOpenOrClose() { StartCoroutine(EnablePlayer()); }

engine::Routine GameManager::EnablePlayer() {
  auto* refs = ReferenceManager::Instance();
  if (!refs || !refs->JoyStick) co_return;
  // A copy of the reference, so that nothing after the waits depends on the refs pointer.
  engine::Ref<engine::GameObject> stick = refs->JoyStick;
  stick->SetActive(false);
  co_await engine::Wait(0.1);
  SetActive(stick, true);
  co_await engine::Wait(0.1);
  // A second look, in case something switched the joystick off again during the wait.
  if (stick && !stick->activeInHierarchy()) stick->SetActive(true);
}

// Makes one avatar the player: 1 picks the male, any other number the female. The camera target,
// refs->player and the UI's progress widgets must all change together, or parts of the game would
// go on following the avatar that was switched off.
void GameManager::activePlayer(int num) {
  auto* refs = ReferenceManager::Instance();
  if (!refs) return;
  bool male = num == 1;
  Obj chosen = male ? refs->malePlayer : refs->femalePlayer;
  Obj other = male ? refs->femalePlayer : refs->malePlayer;
  if (CameraFollowScript* follow = FollowCamera()) follow->target = chosen;
  SetActive(chosen, true);
  SetActive(other, false);
  refs->player = chosen;
  if (auto* ui = UIManager::Instance()) {
    ui->progressCanvas = male ? refs->maleprogressCanvas : refs->femaleprogressCanvas;
    ui->fillBar = male ? refs->maleFillBar : refs->femaleFillBar;
  }
}

void GameManager::PlayTap() {
  if (auto* refs = ReferenceManager::Instance(); refs && refs->tapSound) refs->tapSound->Play();
}

// The mirror image of UpgradeMenu: both set the same six objects to opposite states, so an object
// added to one belongs in the other too.
void GameManager::FuelMenu() {
  if (auto* ui = UIManager::Instance()) {
    SetActive(ui->upgradeActive, false);
    SetActive(ui->upgradeInactive, true);
    SetActive(ui->fuelActive, true);
    SetActive(ui->fuelInactive, false);
    SetActive(ui->fuelMenu, true);
    SetActive(ui->upgradeMenu, false);
  }
  PlayTap();
}

void GameManager::UpgradeMenu() {
  if (auto* ui = UIManager::Instance()) {
    SetActive(ui->upgradeActive, true);
    SetActive(ui->upgradeInactive, false);
    SetActive(ui->fuelActive, false);
    SetActive(ui->fuelInactive, true);
    SetActive(ui->fuelMenu, false);
    SetActive(ui->upgradeMenu, true);
  }
  PlayTap();
}

engine::Routine GameManager::ResetPanelVariables(float waitTime) {
  co_await engine::Wait(waitTime);
  for (auto& dph : AllDPH) {
    // Establishments that are inactive at this moment are skipped and keep their upgradeMenuOpen
    // flag as it was.
    if (!dph || !dph->gameObject().activeInHierarchy()) continue;
    if (auto* energy = dph->gameObject().GetComponent<EnergyProvider>())
      energy->upgradeMenuOpen = false;
  }
}

void GameManager::CamGoUpForSomeTimeAnim() {
  moveCamForAnim = true;
  if (CameraFollowScript* follow = FollowCamera())
    StartCoroutine(follow->LerpCameraFieldOfView(startFoVValue, 70, 0.8f));
  Invoke(&GameManager::GetBack, 4);
}

void GameManager::GetBack() {
  // Cleared before the camera check, so the flag does not stay set when there is no follow camera.
  moveCamForAnim = false;
  CameraFollowScript* follow = FollowCamera();
  if (!follow) return;
  follow->Invoke(&CameraFollowScript::LerpCameraFieldOfView2, 1);
  follow->distance = camInitialDistance;
  follow->height = camInitialHeight;
  follow->changeAngle = 3;
}

// ---- park levels

void GameManager::AssessLevelCall() { StartCoroutine(AssessingLevelCo()); }

// Hands back the helper's routine without starting it; the caller has to run it with
// StartCoroutine, as AssessLevelCall does. The other forwarding methods that return a Routine work
// the same way.
engine::Routine GameManager::AssessingLevelCo() { return levels_->AssessingLevelCo(); }

void GameManager::UnlockedBases(int levelNumber) { levels_->UnlockedBases(levelNumber); }

void GameManager::RequestNavRebake() { levels_->RequestRebake(); }

engine::Routine GameManager::CheckLevelUnlockedOrNot() {
  return levels_->CheckLevelUnlockedOrNot();
}

int GameManager::CalculateCurrentLevelUpgradeCount() const {
  return LevelProgression::CalculateCurrentLevelUpgradeCount(gameLevel);
}

void GameManager::DummyCall() { levels_->DummyCall(); }

// Has no check for repeats, unlike CountUpgradedInLevel, so a caller must report each
// establishment once; a second report would count it twice towards the level goals.
void GameManager::CountEstablishment(EstablishmentCategory category) {
  switch (category) {
    case EstablishmentCategory::JuniorRide:
      ++juniorCount;
      break;
    case EstablishmentCategory::FamilyRide:
      ++familyCount;
      break;
    case EstablishmentCategory::ThrillerRide:
      ++thrillerCount;
      break;
    case EstablishmentCategory::Stand:
      ++standCount;
      break;
    case EstablishmentCategory::Cart:
      ++cartCount;
      break;
    case EstablishmentCategory::Bistro:
      ++bistroCount;
      break;
  }
}

bool GameManager::CountUpgradedInLevel(const std::string& prefName) {
  auto& done = currentLevelUpgradedRides;
  // The list holds each name at most once: the first upgrade of a ride returns true, and a later
  // one returns false until the list is cleared, as Start does.
  if (std::find(done.begin(), done.end(), prefName) != done.end()) return false;
  done.push_back(prefName);
  return true;
}

// ---- the task list

engine::Routine GameManager::ManageNotificationsTaskListOnLevelUp(int waitTime) {
  return tasks_->ManageNotificationsTaskListOnLevelUp(waitTime);
}

void GameManager::AddOutOFFuelNotificationInList(const std::string& data) {
  tasks_->AddOutOFFuelNotificationInList(data);
}

void GameManager::AddUpradeNotificationInList(const std::string& data) {
  tasks_->AddUpradeNotificationInList(data);
}

engine::Routine GameManager::AddUpradeNotficationAtCrreationOfNewRide(const std::string& data,
                                                                       int currentUpgradeLevel) {
  return tasks_->AddUpradeNotficationAtCrreationOfNewRide(data, currentUpgradeLevel);
}

engine::Routine GameManager::ShowNotifications(float waitTime) {
  return tasks_->ShowNotifications(waitTime);
}

engine::Routine GameManager::CheckNumberOfCustomersCoAndSatisfaction() {
  return indicators_->CheckNumberOfCustomersCoAndSatisfaction();
}

void GameManager::UpdateSatisfactionText() { indicators_->UpdateSatisfactionText(); }

engine::Routine GameManager::SetDestinationOfNPCAtFuelUp(int rideNumber) {
  return indicators_->SetDestinationOfNPCAtFuelUp(rideNumber);
}

void GameManager::ShowVisitorCount() { indicators_->ShowVisitorCount(); }

void GameManager::AddToWaitingList(int rideNumber, engine::GameObject& visitor) {
  indicators_->AddToWaitingList(rideNumber, visitor);
}

void GameManager::ClearWaitingList(int rideNumber) { indicators_->ClearWaitingList(rideNumber); }

const GameManager::Objs* GameManager::WaitingList(int rideNumber) const {
  return indicators_->WaitingList(rideNumber);
}

bool GameManager::CallOperation(std::string_view name, bool probeOnly) {
  // Only the methods in this table can be reached by name through this class. Callers pass the
  // string, so when a method is renamed its string has to stay the same.
  static const engine::NamedOperation<GameManager> ops[] = {
      {"FuelMenu", &GameManager::FuelMenu},
      {"UpgradeMenu", &GameManager::UpgradeMenu},
      {"GetBack", &GameManager::GetBack},
      {"ResetTimerAtInterstitialAdClose", &GameManager::ResetTimerAtInterstitialAdClose},
      {"ShowAdForTreasureBox", &GameManager::ShowAdForTreasureBox},
      {"ShowAdForCashBox", &GameManager::ShowAdForCashBox},
      {"GiveCashReward", &GameManager::GiveCashReward},
      {"ClaimAxeReward", &GameManager::ClaimAxeReward},
      {"DummyCall", &GameManager::DummyCall},
  };
  return engine::DispatchOperation(this, name, ops, probeOnly);
}

}  // namespace fairground
