/*
 * Keeps the HUD's list of jobs and copies its latest entries into the notification slots. The list
 * is read from the back, so whatever is appended last is shown first. A level-up rebuild appends
 * upgrade tasks, then create tasks, then the out-of-fuel entries, and finally schedules a redraw.
 * Changing a list does not by itself touch the slots: a ShowNotifications coroutine has to follow.
 */
#include "game/core/TaskList.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/ui/Text.h"
#include "game/building/DonePropertyHandler.h"
#include "game/core/GameManager.h"
#include "game/core/UIManager.h"

namespace fairground {

namespace {
using Tasks = std::vector<Notifications>;

// A kind of 0 matches any kind, so a lookup can go by name alone. Gives the first match, or end()
// when there is none.
Tasks::iterator Find(Tasks& list, int kind, const std::string& data) {
  return std::find_if(list.begin(), list.end(), [&](const Notifications& n) {
    return n.data == data && (kind == 0 || n.id == kind);
  });
}
bool Listed(const Tasks& list, int kind, const std::string& data) {
  // The cast only serves to reuse Find, which reads the list; the iterator it gives is compared
  // and dropped.
  return Find(const_cast<Tasks&>(list), kind, data) != list.end();
}
}  // namespace

// The lists are checked separately because an entry can be gone from one and still be in the
// other: RemoveTask leaves the side list alone. No redraw is started before allInitiated is set.
void TaskList::AddOutOFFuelNotificationInList(const std::string& data) {
  if (!Listed(gm_.notificationsTaskList, kOutOfFuel, data)) {
    gm_.notificationsTaskList.push_back({kOutOfFuel, data, 0, false});
    if (gm_.allInitiated) gm_.StartCoroutine(ShowNotifications(1));
  }
  if (!Listed(gm_.outOfFuelNotifications, 0, data))
    gm_.outOfFuelNotifications.push_back({kOutOfFuel, data, 0, false});
}

void TaskList::AddUpradeNotificationInList(const std::string& data) {
  ++gm_.upgradeListIdCounter;
  // The id here is a running number, not a Kind, so these entries must not be mixed into the task
  // list, where SlotMarker would read it as one.
  gm_.upgradeRideNotifications.push_back({gm_.upgradeListIdCounter, data, 0, false});
}

// Takes the name by value because it is used after the wait, when a caller's string may be gone.
engine::Routine TaskList::AddUpradeNotficationAtCrreationOfNewRide(std::string data,
                                                                    int currentUpgradeLevel) {
  co_await engine::Wait(0.2);
  Tasks& tasks = gm_.notificationsTaskList;
  auto at = std::find_if(tasks.begin(), tasks.end(), [](const Notifications& n) {
    return n.id == kCreate || n.id == kOutOfFuel;
  });
  // Going in ahead of the first create or out-of-fuel task puts it behind them on screen: [upgrade
  // A, create B] becomes [upgrade A, this one, create B], and B keeps the first slot.
  if (at != tasks.end()) tasks.insert(at, {kUpgrade, std::move(data), currentUpgradeLevel, false});
}

bool TaskList::CheckIssRidealreadyAdded(const std::string& data, int id) const {
  return Listed(gm_.notificationsTaskList, id, data);
}

bool TaskList::CheckExistedRides(const std::string& rideName) const {
  return Listed(gm_.notificationsTaskList, kCreate, rideName);
}

bool TaskList::CheckSubString(const std::string& str) {
  for (const char* powered : {"Haunted", "Feddys", "Origano"})
    if (str.find(powered) != std::string::npos) return true;
  return false;
}

bool TaskList::RemoveTask(int kind, const std::string& data) {
  Tasks& tasks = gm_.notificationsTaskList;
  auto it = Find(tasks, kind, data);
  if (it == tasks.end()) return false;
  tasks.erase(it);
  return true;
}

void TaskList::RemoveOutOfFuelEntry(const std::string& data) {
  Tasks& side = gm_.outOfFuelNotifications;
  if (auto it = Find(side, 0, data); it != side.end()) side.erase(it);
}

void TaskList::AddCreateTasks(const std::vector<engine::Ref<engine::GameObject>>& establishments) {
  for (const auto& est : establishments) {
    // An active establishment is already built, and one with a create task needs no second, so
    // repeated rebuilds add no duplicates.
    if (!est || est->activeInHierarchy() || CheckExistedRides(est->name())) continue;
    gm_.notificationsTaskList.push_back({kCreate, est->name(), 0, false});
  }
}

void TaskList::AddAllUpgradeAbleRidesInTaskListAtLevelUp() {
  for (int level : {0, 2, 3, 4}) {
    for (const auto& est : gm_.UpgradeRides(level)) {
      if (!est) continue;
      auto* dph = est->GetComponent<DonePropertyHandler>();
      if (!dph) continue;
      const int lvl = dph->currentPropertyLevel;
      // Only establishments at or below the park level qualify: at park level 2, one at level 2
      // gets a task and one at level 3 is skipped.
      if (lvl >= gm_.gameLevel + 1 || !est->activeInHierarchy() ||
          CheckIssRidealreadyAdded(est->name(), kUpgrade))
        continue;
      // The flag is spent on the first establishment that qualifies. Its task is inserted 0.2 s
      // later, after a rebuild has appended its create tasks.
      if (gm_.addUpradeNotificationAtCreation) {
        gm_.addUpradeNotificationAtCreation = false;
        gm_.StartCoroutine(AddUpradeNotficationAtCrreationOfNewRide(est->name(), lvl));
      } else {
        gm_.notificationsTaskList.push_back({kUpgrade, est->name(), lvl, false});
      }
    }
  }
}

engine::Routine TaskList::ManageNotificationsTaskListOnLevelUp(int waitTime) {
  // The park level is read after this wait, so a change during it counts.
  co_await engine::Wait(static_cast<double>(waitTime));
  // The create tasks of each level; from level 2 on the upgrade arrays name the same
  // establishments.
  const int level = gm_.gameLevel;
  builtForLevel_ = level;
  if (level >= 0 && level <= 5) {
    if (level >= 1) AddAllUpgradeAbleRidesInTaskListAtLevelUp();
    AddCreateTasks(level == 0 || level == 1 || level == 5 ? gm_.CreationRides(level)
                                                          : gm_.UpgradeRides(level));
  }
  // Dropping the out-of-fuel tasks and copying them back from the side list moves them to the end,
  // and so into the first slots.
  Tasks& tasks = gm_.notificationsTaskList;
  tasks.erase(std::remove_if(tasks.begin(), tasks.end(),
                             [](const Notifications& n) { return n.id == kOutOfFuel; }),
              tasks.end());
  for (const Notifications& n : gm_.outOfFuelNotifications) tasks.push_back(n);
  gm_.StartCoroutine(ShowNotifications(3));
}

std::string TaskList::SlotText(const Notifications& task, int gameLevel) {
  std::string text;
  switch (task.id) {
    case kCreate:
      text.append("Create ").append(task.data);
      break;
    case kUpgrade:
      text.append("Upgrade ").append(task.data).append(" to Level ");
      // The number comes from the park level, not from the task: park level 3 gives "to Level 4",
      // while 0 and 1 both give 2.
      text.append(std::to_string(gameLevel == 0 ? 2 : gameLevel + 1));
      break;
    case kOutOfFuel:
      text.append(task.data).append(CheckSubString(task.data) ? "Out Of Power" : "Out Of Fuel");
      break;
    default:
      break;
  }
  return text;
}

int TaskList::SlotMarker(const Notifications& task) {
  switch (task.id) {
    case kCreate:
      return kCreateMarker;
    case kUpgrade:
      return kUpgradeMarker;
    case kOutOfFuel:
      return kFuelMarker;
    default:
      return -1;
  }
}

engine::Routine TaskList::ShowNotifications(float waitTime) {
  co_await engine::Wait(waitTime);
  FillSlots();
}

void TaskList::FillSlots() {
  auto* ui = UIManager::Instance();
  if (!ui) return;
  auto child = [](engine::GameObject& slot, int i) -> engine::GameObject* {
    const auto& kids = slot.children();
    return static_cast<std::size_t>(i) < kids.size() ? kids[static_cast<std::size_t>(i)] : nullptr;
  };
  auto setText = [&](engine::GameObject& slot, const std::string& s) {
    if (engine::GameObject* t = child(slot, kText))
      if (auto* text = t->GetComponent<engine::Text>()) text->SetText(s);
  };
  const std::size_t slots = std::min<std::size_t>(kSlots, ui->showNotifications.size());
  // Every slot is blanked first, so those beyond the end of a short list stay hidden.
  for (std::size_t k = 0; k < slots; ++k)
    if (const auto& slot = ui->showNotifications[k]) {
      setText(*slot, "");
      slot->SetActive(false);
    }
  const Tasks& tasks = gm_.notificationsTaskList;
  if (tasks.empty()) return;
  for (std::size_t k = 0; k < slots && k < tasks.size(); ++k) {
    const auto& slot = ui->showNotifications[k];
    if (!slot) continue;
    // With six tasks, slots 0 to 3 show entries 5, 4, 3 and 2.
    const Notifications& task = tasks[tasks.size() - 1 - k];
    slot->SetActive(true);
    setText(*slot, SlotText(task, gm_.gameLevel));
    const int marker = SlotMarker(task);
    if (marker < 0) continue;
    for (int m : {kFuelMarker, kUpgradeMarker, kCreateMarker})
      if (engine::GameObject* o = child(*slot, m)) o->SetActive(m == marker);
  }
  // Reached only when there is a task to show, so emptying the list is silent.
  if (gm_.notificationSound) gm_.notificationSound->Play();
}

}  // namespace fairground
