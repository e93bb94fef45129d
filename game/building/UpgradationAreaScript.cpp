/*
 * Drives the upgrade side of an establishment's menu, using the DonePropertyHandler and
 * EnergyProvider found on the same object. SetUpMenu fills the shared UI and binds its buttons to
 * this establishment, while Update keeps the price current as long as the menu is open. A press on
 * the upgrade button charges the player, upgrades the establishment and sets the menu up again.
 */
#include "game/building/UpgradationAreaScript.h"

#include <exception>
#include <string>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/building/DonePropertyHandler.h"
#include "game/core/CashFormat.h"
#include "game/core/GameManager.h"
#include "game/core/ReferenceManager.h"
#include "game/core/UIManager.h"
#include "game/energy/EnergyProvider.h"
#include "game/energy/MenuCalls.h"
#include "game/services/Haptics.h"

namespace fairground {

namespace {

void SetActive(const engine::Ref<engine::GameObject>& o, bool active) {
  if (o) o->SetActive(active);
}

void SetText(const engine::Ref<engine::Text>& t, std::string s) {
  if (t) t->SetText(std::move(s));
}

}  // namespace

void UpgradationAreaScript::OnEnable() {
  DPH = gameObject().GetComponent<DonePropertyHandler>();
  _EP = gameObject().GetComponent<EnergyProvider>();
  if (DPH) {
    // This copy is what checkProperty uses. PropertyBase writes the kind into the handler before
    // it activates the establishment, so the value is already in place here.
    propertyType = DPH->propertyType;
    upgradeCostTemp = DPH->currentUpgradeCost;
  }
}

void UpgradationAreaScript::Update() {
  if (!_EP || !_EP->upgradeMenuOpen || !DPH) return;
  upgradeCostRem = DPH->currentUpgradeCost;
  // The price rises with the level: a profit of 2 per visitor at level 3 gives 2 * (3 + 10) = 26.
  DPH->currentUpgradeCost = DPH->profitPerVisitor * static_cast<float>(DPH->currentPropertyLevel + 10);
  if (UIManager* ui = UIManager::Instance())
    SetText(ui->upgradeTextOnButton, FormatWhole(DPH->currentUpgradeCost));
}

// Exceptions from the set-up are logged here and do not reach the button or UpgradeCalled; the
// steps after the throw are skipped.
void UpgradationAreaScript::UpgradeAndEnergyMenuCall() {
  try {
    SetUpMenu();
  } catch (const std::exception& e) {
    engine::Log::Error("upgrade menu of '" + gameObject().name() + "': " + e.what());
  }
}

void UpgradationAreaScript::SetUpMenu() {
  GameManager* gm = GameManager::Instance();
  if (gm) gm->EnablePlayerAtPanelOpenOrClose();
  if (_EP) _EP->OpenMenu();
  checkProperty();
  UIManager* ui = UIManager::Instance();
  if (!DPH || !ui) return;
  const int level = DPH->currentPropertyLevel;
  // Without a game manager no level cap is applied. Above the cap neither button is bound again
  // here.
  if (!gm || gm->maxUpgradeLevelNow >= level) {
    const float C = menu::StoredBalance(), U = DPH->currentUpgradeCost;
    // The advert is offered only when the player is short of cash and the price is below the
    // reward plus 100. With a reward of 200 and a balance of 150, a price of 250 qualifies; 300
    // does not, and gets the ordinary button.
    if (C < U && U < menu::RewardCash() + 100 && menu::RewardedAdLoaded()) {
      if (ui->upgrade_RV_Btn) {
        ui->upgrade_RV_Btn->onClick.RemoveAllListeners();
        ui->upgrade_RV_Btn->AddOperationListener(*this, "ShowRewardedVideo");
        ui->upgrade_RV_Btn->gameObject().SetActive(true);
        ui->upgrade_RV_Btn->interactable = true;
      }
      if (ui->upgradeBtn) ui->upgradeBtn->gameObject().SetActive(false);
      menu::Report("RV_Upgrade_Seen");
    } else {
      if (ui->upgradeBtn) {
        // The button belongs to the shared UI and the set-up runs again after each upgrade, so old
        // listeners must go first or one press would run several upgrades.
        ui->upgradeBtn->onClick.RemoveAllListeners();
        ui->upgradeBtn->AddOperationListener(*this, "UpgradeCalled");
        ui->upgradeBtn->gameObject().SetActive(true);
        ui->upgradeBtn->interactable = true;
      }
      if (ui->upgrade_RV_Btn) ui->upgrade_RV_Btn->gameObject().SetActive(false);
      openOutOFCash = C < U;
    }
  }
  // Has the last word over the value set above: level 9 still leaves the button usable, level 10
  // does not.
  if (ui->upgradeBtn) ui->upgradeBtn->interactable = level <= 9;
  const std::string L = std::to_string(level);
  SetText(ui->levelNo, "LEVEL " + L);
  SetText(ui->peepsText, "Peeps: +" + L);
  SetText(ui->safetyText, "Safety: +" + L);
  SetText(ui->reliabilityText, "Reliability: +" + L);
}

// Switches the energy half of the menu between its utility and fuel forms; exactly one of the two
// objects is asked to be active.
void UpgradationAreaScript::checkProperty() {
  UIManager* ui = UIManager::Instance();
  if (!ui) return;
  const bool utility = menu::IsUtility(propertyType);
  SetText(ui->fuelText, utility ? "UTILITY" : "FUEL");
  SetText(ui->fuelText2, utility ? "Pay Bill" : "Fuel Refilling");
  SetActive(ui->utilityObject, utility);
  SetActive(ui->fuelFillerObject, !utility);
}

void UpgradationAreaScript::UpgradeCalled() {
  // SetUpMenu sets this flag when the balance is below the price; the press then opens the
  // out-of-cash panel and returns before anything is charged or upgraded.
  if (openOutOFCash) {
    openOutOFCash = false;
    menu::OpenOutOfCashPanel();
    return;
  }
  auto* refs = ReferenceManager::Instance();
  if (refs) menu::Play(refs->tapSound);
  menu::Charge(upgradeCostRem);
  if (refs) refs->CallBurstParticles(transform());
  if (DPH) DPH->PropertyUpgradeCalled();
  PlayHaptic(engine::HapticType::Warning);
  if (refs) menu::Play(refs->upgradeSound);
  if (_EP) _EP->panelOpenAtUpgradeBtnClick = true;
  // Comes after the upgrade so that the labels and buttons are set from the handler's level as the
  // upgrade left it.
  UpgradeAndEnergyMenuCall();
}

void UpgradationAreaScript::ShowRewardedVideo() {
  menu::Report("RV_Upgrade_Rewarded");
  menu::ShowAdForCashBox();
}

bool UpgradationAreaScript::CallOperation(std::string_view name, bool probeOnly) {
  // SetUpMenu binds "UpgradeCalled" and "ShowRewardedVideo" by these strings, so a name changed
  // here must be changed there too.
  static const engine::NamedOperation<UpgradationAreaScript> ops[] = {
      {"UpgradeAndEnergyMenuCall", &UpgradationAreaScript::UpgradeAndEnergyMenuCall},
      {"UpgradeCalled", &UpgradationAreaScript::UpgradeCalled},
      {"ShowRewardedVideo", &UpgradationAreaScript::ShowRewardedVideo},
      {"checkProperty", &UpgradationAreaScript::checkProperty},
  };
  return engine::DispatchOperation(this, name, ops, probeOnly);
}

}  // namespace fairground
