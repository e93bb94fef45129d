/*
 * Reads the goal, the task list and its slots, the areas and the level-up panel into JSON without
 * changing them. WriteState takes what it can from the two managers and leaves out the fields of
 * an absent one. GoalState gives LevelProgression::Evaluate the same kind of counts and records as
 * the level assessment does, so the dump and the level-up judge the goal by one rule.
 */
#include "game/core/LevelStateDump.h"

#include "engine/ui/Text.h"
#include "game/building/RidesUpgradeManager.h"
#include "game/core/GameManager.h"
#include "game/core/LevelProgression.h"
#include "game/core/TaskList.h"
#include "game/core/UIManager.h"
#include "game/ui/LevelUpPanelHandler.h"

namespace fairground {

namespace {

// A missing child and a child without a Text both come out as JSON null, so a null text does not
// tell which it was.
nlohmann::json TextOfChild(const engine::GameObject& o, std::size_t i) {
  const auto& kids = o.children();
  if (i >= kids.size()) return nullptr;
  auto* text = kids[i]->GetComponent<engine::Text>();
  return text ? nlohmann::json(text->text()) : nlohmann::json(nullptr);
}

// The marker a slot shows: "fuel", "upgrade", "create", or null (none, or the slot is off).
nlohmann::json MarkerOf(const engine::GameObject& slot) {
  if (!slot.activeSelf()) return nullptr;
  // The order decides when several markers are on: fuel wins over upgrade, and upgrade over
  // create.
  static const std::pair<int, const char*> kMarkers[] = {{TaskList::kFuelMarker, "fuel"},
                                                         {TaskList::kUpgradeMarker, "upgrade"},
                                                         {TaskList::kCreateMarker, "create"}};
  const auto& kids = slot.children();
  for (const auto& [i, name] : kMarkers)
    if (static_cast<std::size_t>(i) < kids.size() && kids[static_cast<std::size_t>(i)]->activeSelf())
      return name;
  return nullptr;
}

// The current level's goal as level progression reads it: what it asks for and how far it is.
nlohmann::json GoalState(const GameManager& gm) {
  const auto rule = LevelProgression::RuleOf(gm.gameLevel);
  if (!rule) return nullptr;
  const LevelProgression::Counts counts{gm.juniorCount, gm.familyCount, gm.thrillerCount,
                                        gm.standCount,  gm.cartCount,   gm.bistroCount};
  // Without the upgrade manager the records are empty: "upgrades" is then 0, "upgradesAsked" null
  // and "met" false.
  static const LevelProgression::Records kNone;
  const RidesUpgradeManager* counters = RidesUpgradeManager::Instance();
  const auto& records = counters ? counters->ridesUpgradee : kNone;
  nlohmann::json categories = nlohmann::json::array();
  int built = 0;
  for (EstablishmentCategory c : rule->categories) {
    categories.push_back(EstablishmentCategoryName(c));
    // Evaluate sums these too but returns only the upgrades and the verdict, so the total is
    // formed again here.
    built += LevelProgression::CountOf(counts, c);
  }
  const auto asked = static_cast<std::size_t>(rule->askedRecord);
  const LevelProgression::Goal goal = LevelProgression::Evaluate(gm.gameLevel, counts, records);
  // At level 5 "top" is true and the goal is still worked out, so "met" can hold there with no
  // higher level to come.
  return {{"categories", std::move(categories)},
          {"establishments", rule->establishments},
          {"built", built},
          {"upgrades", goal.upgradeCount},
          {"upgradesAsked", asked < records.size() ? nlohmann::json(records[asked].maxUpgrade)
                                                   : nlohmann::json(nullptr)},
          {"met", goal.met},
          {"top", gm.gameLevel >= LevelProgression::kTopLevel}};
}

}  // namespace

void LevelStateDump::WriteState(engine::Engine&, nlohmann::json& dump) const {
  if (GameManager* gm = GameManager::Instance()) {
    nlohmann::json tasks = nlohmann::json::array();
    for (const Notifications& n : gm->notificationsTaskList)
      tasks.push_back({{"id", n.id}, {"data", n.data}, {"upgradeLevel", n.upgradeLevel}});
    dump["tasks"] = std::move(tasks);
    nlohmann::json areas = nlohmann::json::array();
    // Unset areas are left out, so a position in the array need not be the index in gm->areas; the
    // name tells which ground it is.
    for (const auto& area : gm->areas)
      if (area) areas.push_back({{"name", area->name()}, {"active", area->activeInHierarchy()}});
    dump["areas"] = std::move(areas);
    dump["goal"] = GoalState(*gm);
  }
  if (UIManager* ui = UIManager::Instance()) {
    nlohmann::json slots = nlohmann::json::array();
    for (std::size_t k = 0; k < ui->showNotifications.size() && k < TaskList::kSlots; ++k) {
      const auto& slot = ui->showNotifications[k];
      if (!slot) continue;
      // "active" is the slot's own switch here, whereas the areas and the panel report whether
      // they are active in the hierarchy.
      slots.push_back({{"active", slot->activeSelf()},
                       {"text", TextOfChild(*slot, TaskList::kText)},
                       {"marker", MarkerOf(*slot)}});
    }
    dump["taskSlots"] = std::move(slots);
    if (ui->LevelUpPanel) {
      auto* panel = ui->LevelUpPanel->GetComponent<LevelUpPanelHandler>();
      dump["levelUpPanel"] = {
          {"active", ui->LevelUpPanel->activeInHierarchy()},
          {"text", panel && panel->levelUpText ? nlohmann::json(panel->levelUpText->text())
                                               : nlohmann::json(nullptr)}};
    }
  }
}

}  // namespace fairground
