/*
 * Gives the menu code short calls into the economy, ads, analytics, UI and game manager
 * singletons. Functions that need one look it up at each call and skip that step, or return 0 or
 * false, when it is absent. No state is kept here; OpenOutOfCashPanel combines several of the
 * other calls into one switch from the menu to the out-of-cash panel.
 */
#include "game/energy/MenuCalls.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/QuillorAdManage.h"
#include "game/core/CashFormat.h"
#include "game/core/EconomyManager.h"
#include "game/core/GameManager.h"
#include "game/core/UIManager.h"
#include "game/services/AnalyticsReporter.h"

namespace fairground::menu {

bool IsUtility(PropertyType type) {
  // The range rests on the enum's numeric values: renumbering PropertyType or inserting a kind
  // changes who pays a bill.
  const int t = static_cast<int>(type);
  return type == PropertyType::HauntedHouse || (t >= 8 && t <= 13);
}

float StoredBalance() {
  EconomyManager* economy = EconomyManager::Instance();
  return economy ? economy->StoredBalance() : 0;
}

void Charge(float amount) {
  EconomyManager* economy = EconomyManager::Instance();
  if (!economy) return;
  // Takes the new balance, not the difference: 500 less 120 passes 380. The shown cash is
  // recalculated after this, once the new value is in.
  economy->UpdateEconomyValues(economy->StoredBalance() - amount);
  economy->CalculateCashValueToShow();
}

float RewardCash() {
  GameManager* gm = GameManager::Instance();
  return gm ? gm->GetRewardCashAmount() : 0;
}

bool RewardedAdLoaded() {
  QuillorAdManage* ads = QuillorAdManage::Instance();
  return ads && ads->IsRewardedAdLoaded();
}

void Report(const std::string& event) {
  if (AnalyticsReporter* reporter = AnalyticsReporter::Instance()) reporter->ReportEvent(event);
}

void ResetPanelVariables(float seconds) {
  // The routine is started on the game manager, not on the establishment or panel that asked for
  // it.
  if (GameManager* gm = GameManager::Instance())
    gm->StartCoroutine(gm->ResetPanelVariables(seconds));
}

void OpenOutOfCashPanel() {
  if (UIManager* ui = UIManager::Instance()) {
    if (ui->outOfCashRewardPrice) ui->outOfCashRewardPrice->SetText(PlainNumber(RewardCash()));
    if (ui->bg) ui->bg->raycastTarget = true;
    if (ui->outOfCash) ui->outOfCash->SetActive(true);
    // Without an ad manager the button keeps whatever state it had.
    if (QuillorAdManage* ads = QuillorAdManage::Instance(); ads && ui->outOfCash_RV_Btn)
      ui->outOfCash_RV_Btn->interactable = ads->IsRewardedAdLoaded();
    if (ui->fuelAndUpgradePanel) ui->fuelAndUpgradePanel->SetActive(false);
  }
  // Hiding the panel does not itself clear the establishments' menu flags. This and the report run
  // even when there is no UIManager.
  ResetPanelVariables(0);
  Report("RV_OutOfCash_Seen");
}

void ShowAdForCashBox() {
  if (GameManager* gm = GameManager::Instance()) gm->ShowAdForCashBox();
}

void InterstitialIfDue() {
  GameManager* gm = GameManager::Instance();
  // Exactly 80 still goes on. The countdown is pushed back below even if there is no ad manager to
  // show anything.
  if (!gm || gm->timeRemaining > 80) return;
  if (QuillorAdManage* ads = QuillorAdManage::Instance()) ads->ShowInterstitialAd();
  gm->DelayTheTimeToShowInterstitialAd();
}

void Play(const engine::Ref<engine::AudioSource>& sound) {
  if (sound && sound->isActiveAndEnabled()) sound->Play();
}

}  // namespace fairground::menu
