// A built establishment: the ride, stand, cart or bistro that stands on a paid build site. It
// earns takings by the second and lays them out as cash bricks on its pile.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/WallClock.h"
#include "game/core/GameTypes.h"

namespace engine {
class Animator;
class AudioSource;
class BoxCollider;
class Text;
}  // namespace engine

namespace fairground {

class CollectionAreaScript;

class DonePropertyHandler : public engine::Component {
 public:
  // Takings worth one brick; the returning player's bonus counts from this many seconds away.
  static constexpr float kCashPerBrick = 20;
  static constexpr double kOfflineBonusAfterSeconds = 300;

  int rideNumber = 0;
  PropertyType propertyType = PropertyType::JoystickArcade;
  EstablishmentCategory propertyCategory = EstablishmentCategory::JuniorRide;
  int enumNumber = 0;
  int maxUpgradeLevelBased = 0;  // not used
  int maxUpgradeCapacity = 0;    // not read
  int currentPropertyLevel = 1;
  float cashProduced = 0;
  float profitPerVisitor = 0;
  int visitorPerMinute = 0;
  engine::RoutineId cashProductionCo = 0;
  float actualScale = 1;
  float popScalingSpeed = 3;
  float _scaleNowVal = 0;
  bool popScale = false;
  float currentUpgradeCost = 0;
  engine::Ref<engine::GameObject> collectionArea;
  engine::Ref<engine::Text> upgradeAreaText;  // not used
  float fuelCapacity = 0;
  float profitPerVisitorBaseValueForFuel = 0;  // not read
  bool upgradeAble = true;                     // not read
  std::vector<engine::Ref<engine::GameObject>> pathsToOn;
  std::vector<engine::Ref<engine::Animator>> animateParts;
  engine::Ref<engine::Animator> rideAnimator;
  engine::Ref<engine::AudioSource> cashGenerationAudioSource;
  engine::Ref<engine::BoxCollider> collectionAreaCollider;
  std::string prefName;
  std::string prefForDateTime;
  bool dontLerpCameraOnGameStart = true;  // not read: the camera rule reads the detector's
  float startFoVValue = 0;
  double currentVisitorPerMinute = 0;  // not used
  bool inceaseSatisfaction = false;
  bool isActiveRideSatisfationAdded = false;
  std::string upradeNotificationString;                               // not used
  int idOfEmptyPlaceInShowList = 0, indexOfEmptyPlaceInShowList = 0;  // not used
  int secondsPassedForAnim = 0;
  bool stopGeneCash = false;
  double timeRemaining = 0;  // not used
  int seconds = 0;           // added to the quit time stored on exit

  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void OnApplicationQuit() override;
  // Going to the background writes the quit state too: a phone may end the app from there.
  void OnApplicationPause(bool paused) override;

  // One production run: accrue takings after `waitTime`, optionally the full-tank bonus, and
  // lay bricks when `genCashModel`. Other components may run it on themselves.
  engine::Routine ProducingCashCoroutine(bool geneFullProfit, bool genCashModel, float waitTime);
  void PropertyUpgradeCalled();
  // The level the next upgrade brings, under the game manager's cap (the current level at it).
  int NextUpgradeLevel() const;
  // Upgrades from now until one counts towards the current park level's goal (an upgrade counts
  // once per establishment and level, when it reaches the park level as shown); 0 when none can
  // (already counted, or the cap is in the way).
  int UpgradesUntilGoalCounts() const;
  void CashAnimDeducting();
  void RemoveNotificationFromTaskList();
  void RemoveUpgradeNotificationFromTaskList(const std::string& rideName);
  bool CheckAlreadyUpgradedRides() const;
  bool CheckPropertyCategory() const;
  void UpdateStaticCount();
  void StopCashGenerationSound();
  std::string GetStringTime() const;
  std::optional<engine::WallTime> convertToDateAgain(const std::string& key) const;
  engine::Routine ShowInterstitialAds();
  engine::Routine animationOfParts();

  // The pile of this establishment, if it has one.
  CollectionAreaScript* Pile() const;
  // Bricks in one brick run for takings `takings`: 1 up to 20, then takings / 20 rounded to
  // the nearest whole number, halves to even.
  static int BrickCount(float takings);

  bool CallOperation(std::string_view name, bool probeOnly) override;

 private:
  void AddSatisfaction(int amount);
};

}  // namespace fairground
