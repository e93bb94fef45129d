// The player's cash balance: kept in the preferences store, shown in the HUD's cash box, and the
// animated count-up that runs a text from one amount to another.
#pragma once

#include "engine/core/Singleton.h"

namespace engine {
class Text;
}

namespace fairground {

class EconomyManager : public engine::Singleton<EconomyManager> {
 public:
  // No balance is above this (a thousand million); a stored value that is not a number, is
  // infinite or lies outside 0 to this is read as the nearest of the two, and logged.
  static constexpr float kMaxBalance = 1e9f;

  float currentMoney = 0;

  void Start() override;
  // Every change of the balance goes through here. Refreshes the display only when it clamps.
  void UpdateEconomyValues(float updatedVal);
  void CalculateCashValueToShow();
  // A count-up; callers start it on a component of theirs. Shares GameManager's guard.
  engine::Routine UpdateCurrnecy(engine::Ref<engine::Text> textElement, int startReward,
                                 int endReward, bool addPlus, bool addDollarSign);
  void IncreaseMoneyTemp();

  // The balance in the store, brought into 0 to kMaxBalance.
  float StoredBalance() const;

 private:
  static void setAnimatiionText(engine::Text* text, int amount, bool addPlus, bool addDollarSign);
};

}  // namespace fairground
