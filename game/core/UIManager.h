// Registry of the HUD's widgets, filled by the scene. Other components read its fields.
#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Singleton.h"

namespace engine {
class Text;
class Image;
class Button;
}  // namespace engine

namespace fairground {

class UIManager : public engine::Singleton<UIManager> {
 public:
  template <class T>
  using R = engine::Ref<T>;
  using Obj = engine::Ref<engine::GameObject>;

  Obj gameCanvas;
  // Cash box and balance.
  Obj cashBox;
  R<engine::Text> cashText;
  // Indicators.
  R<engine::Text> satisfactionText, totalCustomersText;
  // Level.
  R<engine::Text> levelUpTopText;
  Obj LevelUpPanel;
  // Out of cash panel and the input blocker behind panels.
  Obj outOfCash;
  R<engine::Text> outOfCashRewardPrice;
  R<engine::Button> outOfCash_RV_Btn;
  R<engine::Image> bg;
  // Progress bar of the active avatar.
  Obj progressCanvas;
  R<engine::Image> fillBar;
  // Ad countdown notice text.
  R<engine::Text> timeText;
  // Fuel and upgrade menu.
  Obj fuelAndUpgradePanel;
  R<engine::Image> fuelFiller;
  R<engine::Button> refillBtn, refill_RV_Btn, closeBtn;
  R<engine::Text> refillfuelTextOnButton, refillPercentage;
  R<engine::Button> upgradeBtn, upgrade_RV_Btn;
  R<engine::Text> upgradeTextOnButton, peepsText, safetyText, reliabilityText, levelNo, fuelText,
      fuelText2, upgradeToLevel;
  Obj fuelFillerObject, utilityObject, paidImg, unpaidObject;
  Obj fuelActive, fuelInactive, fuelMenu, upgradeActive, upgradeInactive, upgradeMenu;
  // Gift cash panel.
  R<engine::Button> claimCashBtn;
  R<engine::Text> cashTextElement;
  Obj giftCashUI;
  // Reward offers.
  Obj treaseBoxUI, moneyBoxUI;
  R<engine::Button> treaserGetBtn, cashGetBtn;
  Obj axePopup;
  // Task list slots (4 are used).
  std::vector<Obj> showNotifications;
  Obj CashAnimObjectGenerated;
};

}  // namespace fairground
