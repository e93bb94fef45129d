/*
 * Keeps the cash balance in step between memory and the preferences store, and writes it to the
 * HUD on request. Start loads and repairs the stored amount; later changes arrive as new totals
 * through UpdateEconomyValues. The count-up is separate: it only animates a text and leaves the
 * balance alone.
 */
#include "game/core/EconomyManager.h"

#include <cmath>
#include <string>

#include "engine/log/Log.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/Text.h"
#include "game/core/CashFormat.h"
#include "game/core/ConstantsManager.h"
#include "game/core/GameManager.h"
#include "game/core/UIManager.h"

namespace fairground {

namespace {
std::string BalanceKey() {
  auto* c = ConstantsManager::Instance();
  return c ? c->cashAvailablePref : std::string(prefs::kCashAvailable);
}
}  // namespace

float EconomyManager::StoredBalance() const {
  const float stored = engine().prefs().GetFloat(BalanceKey());
  // NaN fails both comparisons and so reaches the repair below, as does infinity, which becomes
  // kMaxBalance.
  if (stored >= 0 && stored <= kMaxBalance) return stored;
  // A damaged or hand-edited store: NaN and anything below 0 read as nothing.
  const float usable = stored > kMaxBalance ? kMaxBalance : 0.0f;
  engine::Log::Error("economy: the stored balance " + std::to_string(stored) +
                     " is not a usable amount; using " + std::to_string(usable));
  return usable;
}

void EconomyManager::Start() {
  currentMoney = StoredBalance();
  // Store the usable amount, so the store and the balance agree from here on.
  if (engine().prefs().GetFloat(BalanceKey()) != currentMoney)
    engine().prefs().SetFloat(BalanceKey(), currentMoney);
  CalculateCashValueToShow();
}

// updatedVal is the new total, not a change: to spend 200 out of 500 a caller passes 300. Unless
// the total is negative the HUD keeps its old text, so callers follow up with
// CalculateCashValueToShow, as IncreaseMoneyTemp does.
void EconomyManager::UpdateEconomyValues(float updatedVal) {
  currentMoney = updatedVal;
  engine().prefs().SetFloat(BalanceKey(), currentMoney);
  if (currentMoney < 0) {
    currentMoney = 0;
    engine().prefs().SetFloat(BalanceKey(), 0);
    CalculateCashValueToShow();
  }
}

void EconomyManager::CalculateCashValueToShow() {
  auto* ui = UIManager::Instance();
  if (!ui || !ui->cashText) return;
  ui->cashText->SetText(FormatCompactCash(currentMoney));
}

void EconomyManager::IncreaseMoneyTemp() {
  UpdateEconomyValues(StoredBalance() + 500);
  CalculateCashValueToShow();
}

void EconomyManager::setAnimatiionText(engine::Text* text, int amount, bool addPlus,
                                       bool addDollarSign) {
  if (text) text->SetText(FormatCountUp(amount, addPlus, addDollarSign));
}

engine::Routine EconomyManager::UpdateCurrnecy(engine::Ref<engine::Text> textElement,
                                               int startReward, int endReward, bool addPlus,
                                               bool addDollarSign) {
  GameManager* gm = GameManager::Instance();
  // A call made while the guard is set ends here without touching its text.
  if (!gm || gm->updateCurrencycalled) co_return;
  gm->updateCurrencycalled = true;
  co_await engine::Wait(0.2);
  const int count = endReward;
  if (count <= 50) {
    setAnimatiionText(textElement.get(), count, addPlus, addDollarSign);
    co_await engine::Wait(2);
    co_return;
  }
  // The step depends on the end amount, not on the distance to cover.
  int interval = std::max(1, static_cast<int>(static_cast<float>(count) * 0.02f));
  // For an end amount of 175 the step is 3 (3.5 cut down): from 0 the loop shows 0, 3 and so on up
  // to 174, one step a frame. The write after the loop is what puts the exact 175 on screen, also
  // when startReward is already at or past the end.
  for (int i = startReward; i < count; i += interval) {
    setAnimatiionText(textElement.get(), i, addPlus, addDollarSign);
    co_await engine::NextFrame();
  }
  setAnimatiionText(textElement.get(), count, addPlus, addDollarSign);
  co_await engine::Wait(2);
}

}  // namespace fairground
