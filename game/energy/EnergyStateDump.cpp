/*
 * Writes the state of the fuel tanks, the shared menu and the upgrade counters into a JSON dump.
 * WriteState finds the game object for each entry already listed under "establishments" by its
 * name and extends that entry in place, then adds "menu" through MenuState and "ridesUpgrade" from
 * the counters. The small helpers turn a missing widget into empty text or false, so MenuState can
 * read the UI's references without checking each one first.
 */
#include "game/energy/EnergyStateDump.h"

#include "engine/core/Engine.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/building/DonePropertyHandler.h"
#include "game/building/RidesUpgradeManager.h"
#include "game/core/UIManager.h"
#include "game/energy/EnergyProvider.h"
#include "game/persistence/PrefKeys.h"
#include "game/visitors/EstablishmentCustomerHandler.h"

namespace fairground {

namespace {

std::string TextOf(const engine::Ref<engine::Text>& t) { return t ? t->text() : std::string(); }

// Looks at the whole parent chain: an object switched on under a hidden panel counts as not shown.
bool Shown(const engine::Ref<engine::GameObject>& o) { return o && o->activeInHierarchy(); }

// The two values are independent, so a button on a closed menu can still read as interactable.
nlohmann::json ButtonState(const engine::Ref<engine::Button>& b) {
  return {{"shown", b && b->gameObject().activeInHierarchy()},
          {"interactable", b && b->interactable}};
}

// Without a UIManager the result has "open" and no other key, so a reader must not count on the
// rest.
nlohmann::json MenuState(engine::Engine& engine) {
  const UIManager* ui = UIManager::Instance();
  if (!ui) return {{"open", false}};
  std::string owner;
  // The owner stays empty when no tank has its menu flag set; if several do, the last one found
  // gives the name.
  for (EnergyProvider* tank : engine.FindObjectsOfType<EnergyProvider>(true))
    if (tank->upgradeMenuOpen) owner = tank->gameObject().name();
  // "tab" looks at the fuel page's own switch, not its parents, so it has a value while the menu
  // is closed too, and reads "upgrade" when there is no fuel page.
  return {{"open", Shown(ui->fuelAndUpgradePanel)},
          {"establishment", owner},
          {"tab", ui->fuelMenu && ui->fuelMenu->activeSelf() ? "fuel" : "upgrade"},
          {"fuelText", TextOf(ui->fuelText)},
          {"fuelText2", TextOf(ui->fuelText2)},
          {"refillText", TextOf(ui->refillfuelTextOnButton)},
          {"percentage", TextOf(ui->refillPercentage)},
          {"upgradeToLevel", TextOf(ui->upgradeToLevel)},
          {"upgradeToLevelFontSize", ui->upgradeToLevel ? ui->upgradeToLevel->fontSize : 0},
          {"levelNo", TextOf(ui->levelNo)},
          {"peeps", TextOf(ui->peepsText)},
          {"safety", TextOf(ui->safetyText)},
          {"reliability", TextOf(ui->reliabilityText)},
          {"upgradeText", TextOf(ui->upgradeTextOnButton)},
          {"utility", Shown(ui->utilityObject)},
          {"paid", Shown(ui->paidImg)},
          {"unpaid", Shown(ui->unpaidObject)},
          {"buttons",
           {{"refill", ButtonState(ui->refillBtn)},
            {"refillVideo", ButtonState(ui->refill_RV_Btn)},
            {"upgrade", ButtonState(ui->upgradeBtn)},
            {"upgradeVideo", ButtonState(ui->upgrade_RV_Btn)},
            {"close", ButtonState(ui->closeBtn)}}}};
}

}  // namespace

void EnergyStateDump::WriteState(engine::Engine& engine, nlohmann::json& dump) const {
  // Indexing creates the key as null when it is absent; the array test below then skips the loop,
  // leaving the null in the dump.
  nlohmann::json& list = dump["establishments"];
  if (list.is_array()) {
    for (nlohmann::json& entry : list) {
      // Entries must be JSON objects, as value() throws on other types. The same name finds the
      // object and builds the key of its stored fuel.
      const std::string name = entry.value("name", "");
      const engine::GameObject* o = engine.FindIncludingInactive(name);
      const auto* tank = o ? o->GetComponent<EnergyProvider>() : nullptr;
      const auto* dph = o ? o->GetComponent<DonePropertyHandler>() : nullptr;
      // Comes before the tank test, so an establishment without a tank still gets its upgrade
      // price.
      if (dph) entry["upgradeCost"] = RoundForDump(dph->currentUpgradeCost);
      if (!tank) continue;
      const auto* ech = o->GetComponent<EstablishmentCustomerHandler>();
      // The level is read from the preferences, not from the tank's mirror, and "outOfFuel" is the
      // customer handler's flag, false without a handler. The refill cost is worked out on the
      // spot: capacity 50 with 20 stored gives (50 - 20) * 100 = 3000.
      entry["fuel"] = {
          {"current", RoundForDump(engine.prefs().GetFloat(prefs::CurrentFuel(name)))},
          {"capacity", RoundForDump(tank->fuelCapacity)},
          {"outOfFuel", ech && ech->outOfFuel},
          {"fuelEndTimeInSeconds", RoundForDump(tank->fuelEndTimeInSeconds)},
          {"refilling", tank->refilling()},
          {"refillCost", RoundForDump(tank->RefillPrice())}};
      entry["black"] = tank->ShowsBlack();
    }
  }
  dump["menu"] = MenuState(engine);

  // Starting from an array makes the result [] rather than null when there are no counters.
  // Records carry no name, so their position in ridesUpgradee is what tells them apart.
  nlohmann::json records = nlohmann::json::array();
  if (const RidesUpgradeManager* counters = RidesUpgradeManager::Instance())
    for (const auto& r : counters->ridesUpgradee)
      records.push_back({{"currentUpgrade", r.currentUpgrade}, {"maxUpgrade", r.maxUpgrade}});
  dump["ridesUpgrade"] = std::move(records);
}

}  // namespace fairground
