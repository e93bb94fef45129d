// The HUD's task list: what to create, upgrade or refuel next. The three lists live on the game
// manager; this class holds their rules (the rebuild at each level-up, the create and upgrade
// tasks, the out-of-fuel side list) and fills the four notification slots. GameManager owns it and
// forwards the named operations; establishments and the fuel code add and remove through it.
#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "game/core/Notifications.h"

namespace fairground {

class GameManager;

class TaskList {
 public:
  enum Kind : int { kCreate = 1, kUpgrade = 2, kOutOfFuel = 3 };
  static constexpr int kSlots = 4;
  // Children of a slot object.
  enum SlotChild : int { kText = 0, kFuelMarker = 1, kUpgradeMarker = 2, kCreateMarker = 3 };

  explicit TaskList(GameManager& gm) : gm_(gm) {}

  void AddOutOFFuelNotificationInList(const std::string& data);
  void AddUpradeNotificationInList(const std::string& data);
  engine::Routine AddUpradeNotficationAtCrreationOfNewRide(std::string data,
                                                            int currentUpgradeLevel);
  engine::Routine ShowNotifications(float waitTime);
  engine::Routine ManageNotificationsTaskListOnLevelUp(int waitTime);
  void AddAllUpgradeAbleRidesInTaskListAtLevelUp();
  bool CheckIssRidealreadyAdded(const std::string& data, int id) const;
  bool CheckExistedRides(const std::string& rideName) const;
  // An establishment that runs on power rather than fuel.
  static bool CheckSubString(const std::string& str);

  // The park level the last rebuild was made for, -1 before the first.
  int builtForLevel() const { return builtForLevel_; }

  // Removes the first task of `kind` for `data`; true when there was one.
  bool RemoveTask(int kind, const std::string& data);
  // Removes the first side-list entry for `data` (a refilled tank).
  void RemoveOutOfFuelEntry(const std::string& data);

  // What a slot shows for `task` at park level `gameLevel`, and which marker (a SlotChild, or -1).
  static std::string SlotText(const Notifications& task, int gameLevel);
  static int SlotMarker(const Notifications& task);

 private:
  void AddCreateTasks(const std::vector<engine::Ref<engine::GameObject>>& establishments);
  void FillSlots();

  GameManager& gm_;
  int builtForLevel_ = -1;
};

}  // namespace fairground
