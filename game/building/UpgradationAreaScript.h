// An establishment's upgrade pad. Stepping onto its menu trigger opens the fuel and upgrade menu
// for the establishment and sets up the upgrade side: the level texts, the upgrade button with
// its price, or a rewarded-video button when the player is just short of cash. The upgrade
// button charges the price and raises the establishment one level.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/core/GameTypes.h"

namespace fairground {

class DonePropertyHandler;
class EnergyProvider;

class UpgradationAreaScript : public engine::Component {
 public:
  engine::Ref<DonePropertyHandler> DPH;
  engine::Ref<EnergyProvider> _EP;
  bool openOutOFCash = false;  // the upgrade button opens the out-of-cash panel
  PropertyType propertyType = PropertyType::JoystickArcade;
  float upgradeCostTemp = 0;  // not read
  float upgradeCostRem = 0;   // the price the upgrade button charges

  void OnEnable() override;
  // The price on the button, every frame while this establishment's menu is open.
  void Update() override;

  void UpgradeAndEnergyMenuCall();
  void UpgradeCalled();
  void ShowRewardedVideo();
  // Labels the fuel side as fuel or as a utility bill.
  void checkProperty();

  bool CallOperation(std::string_view name, bool probeOnly) override;

 private:
  void SetUpMenu();
};

}  // namespace fairground
