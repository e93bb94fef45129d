// The central component of the running park: the state the whole game shares (park level and
// its counters, the task list, rewards, the interstitial countdown, indicators, waiting lists),
// the start-up sequence on the first frame, and small services for the other components.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Singleton.h"
#include "game/core/ContentFields.h"
#include "game/core/Notifications.h"
#include "game/core/RewardFlow.h"
#include "game/persistence/PrefKeys.h"

namespace engine {
class AudioSource;
}

namespace fairground {

class DonePropertyHandler;
class LevelProgression;
class ParkIndicators;
class TaskList;
enum class EstablishmentCategory : int;
class UpgradationDataObject;
class DecorationUpgradationData;

class GameManager : public engine::Singleton<GameManager> {
 public:
  using Obj = engine::Ref<engine::GameObject>;
  using Objs = std::vector<Obj>;

  static constexpr float kInterstitialInterval = 220;

  engine::Ref<engine::AudioSource> notificationSound;
  std::shared_ptr<const UpgradationDataObject> upgradationDataObject;
  std::shared_ptr<const DecorationUpgradationData> decorUpgrade;
  int levelNo = 0;
  int gameLevel = 0;
  float camInitialDistance = 0, camInitialHeight = 0;
  int juniorCount = 0, familyCount = 0, thrillerCount = 0, standCount = 0, cartCount = 0,
      bistroCount = 0;
  int maxUpgradeLevelNow = 10;  // the upgrade cap, the same in every park level
  Objs LevelOneCreationRides, LevelTwoCreationRides, LevelThreeCreationRides,
      LevelFourCreationRides, LevelFiveCreationRides, LevelSixCreationRides;
  Objs LevelOneUpradeRides, LevelTwoUpradeRides, LevelThreeUpradeRides, LevelFourUpradeRides,
      LevelFiveUpradeRides, LevelSixUpradeRides;
  Objs juniorRidesBases, familyRidesBases, thrillerRidesBases, standsBases, cartsBases, bistroBases;
  Objs areas;         // 6 ground objects, one per park level
  Objs pathObjects;   // 5 path segments
  Objs decorObjects;  // 3 decoration groups
  std::vector<engine::Ref<DonePropertyHandler>> AllDPH;
  std::vector<Notifications> notificationsTaskList, outOfFuelNotifications,
      upgradeRideNotifications;
  Objs huntedHouseWaitingNPC, feddyBistroWaitingNPC, origanoWaitingNPC;
  std::vector<std::string> currentLevelUpgradedRides;
  double totalVisitorsToShow = 0, currentVisitorPerMinute = 0;
  bool moveCamForAnim = false;
  bool addUpradeNotificationAtCreation = false;
  bool updateCurrencycalled = false;
  int satisfactionLevel = 0;
  int currentLevelUpgradeCount = 0;
  int selectCh = 0;  // 1 the male avatar, anything else the female one
  // What content sets from game.json "gameManager".
  static ContentFieldList<GameManager> ContentFields() {
    static constexpr ContentField<GameManager> kFields[] = {{"selectCh", &GameManager::selectCh}};
    return kFields;
  }
  Obj currentRewardObject;
  int upgradeListIdCounter = 100;
  float startFoVValue = 0;
  float timeRemaining = kInterstitialInterval;
  bool timerIsRunning = false;
  float rewardAmount = 0;
  bool allInitiated = false;
  int currentLevelTemp = 0;

  static inline const std::array<std::string, 3> playerAxesNames{
      std::string(prefs::kAxe1), std::string(prefs::kAxe2), std::string(prefs::kAxe3)};
  static inline const std::string CurrentSelectedAxe{prefs::kCurrentSelectedAxe};
  static inline const std::string RewardTypePref{prefs::kRewardTypePref};

  // The arrays by park level (0..5).
  Objs& CreationRides(int level);
  Objs& UpgradeRides(int level);

  void Start() override;
  void Update() override;

  void DisplayTime(float timeToDisplay);
  void DelayTheTimeToShowInterstitialAd();
  void ResetTimerAtInterstitialAdClose();
  void EnablePlayerAtPanelOpenOrClose();
  engine::Routine EnablePlayer();
  void activePlayer(int num);
  void FuelMenu();
  void UpgradeMenu();
  engine::Routine ResetPanelVariables(float waitTime);
  void CamGoUpForSomeTimeAnim();
  void GetBack();

  // Park levels and unlocking (LevelProgression holds their rules).
  void AssessLevelCall();
  engine::Routine AssessingLevelCo();
  void UnlockedBases(int levelNumber);
  // The navmesh baked again on the next frame (once however many ask in this one), after the
  // park's walkable ground or its obstacles changed.
  void RequestNavRebake();
  engine::Routine CheckLevelUnlockedOrNot();
  int CalculateCurrentLevelUpgradeCount() const;
  void DummyCall();
  // A newly shown establishment of `category` counts towards the level goals.
  void CountEstablishment(EstablishmentCategory category);
  // Records `prefName` as upgraded in this park level; false when it already was.
  bool CountUpgradedInLevel(const std::string& prefName);
  // The task list (TaskList holds its rules).
  engine::Routine ManageNotificationsTaskListOnLevelUp(int waitTime);
  void AddOutOFFuelNotificationInList(const std::string& data);
  void AddUpradeNotificationInList(const std::string& data);
  engine::Routine AddUpradeNotficationAtCrreationOfNewRide(const std::string& data,
                                                            int currentUpgradeLevel);
  engine::Routine ShowNotifications(float waitTime);
  TaskList& tasks() { return *tasks_; }
  // The park indicators and the walk-in waiting lists (ParkIndicators holds their rules).
  engine::Routine CheckNumberOfCustomersCoAndSatisfaction();
  void UpdateSatisfactionText();
  engine::Routine SetDestinationOfNPCAtFuelUp(int rideNumber);
  void ShowVisitorCount();
  void AddToWaitingList(int rideNumber, engine::GameObject& visitor);
  void ClearWaitingList(int rideNumber);
  const Objs* WaitingList(int rideNumber) const;
  // Rewards and axes: the reward flow's operations (game/core/RewardFlow.h).
  float GetRewardCashAmount() const { return RewardFlow::GetRewardCashAmount(gameLevel); }
  void ShowAdForTreasureBox() { rewardFlow_.ShowAdForTreasureBox(*this); }
  void ShowAdForCashBox() { rewardFlow_.ShowAdForCashBox(*this); }
  void ShowReward() { rewardFlow_.ShowReward(*this); }
  void SelectRewardForTreasureBox() { rewardFlow_.SelectRewardForTreasureBox(*this); }
  void GiveCashReward() { rewardFlow_.GiveCashReward(*this); }
  void GenCashAnim() { rewardFlow_.GenCashAnim(*this); }
  void ClaimAxeReward() { rewardFlow_.ClaimAxeReward(*this); }
  void SetAxesPrefs() { rewardFlow_.SetAxesPrefs(*this); }
  void SetPlayerAxeMesh() { rewardFlow_.SetPlayerAxeMesh(*this); }

  bool CallOperation(std::string_view name, bool probeOnly) override;

  GameManager();
  ~GameManager() override;

 private:
  friend class LevelProgression;  // opens a new start-up window at a level-up

  std::unique_ptr<ParkIndicators> indicators_;
  std::unique_ptr<LevelProgression> levels_;
  std::unique_ptr<TaskList> tasks_;

  engine::Routine ActivePlayerAfterDelay();
  engine::Routine StartNotificationAnimation();
  engine::Routine CalculateWaitTimeForNotifiations();
  engine::Routine InitiatingThingsTimer();
  engine::Routine ActiveAdsObjects();
  void PlayTap();

  RewardFlow rewardFlow_;
};

}  // namespace fairground
