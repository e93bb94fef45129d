/*
 * Carries a rewarded video through to its payout. The two ShowAd methods store the reward kind as
 * a preference and start the video; ShowReward reads that kind back, opens the cash or axe panel
 * and takes in the reward object. The claims end it: GiveCashReward adds rewardAmount to the
 * balance and starts the notes and the timed close of the panel, while ClaimAxeReward copies the
 * selected model onto the avatar's axe. rewardAmount and the selected-axe preference must
 * therefore be set before the claim.
 */
#include "game/core/RewardFlow.h"

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/render/MeshRenderer.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ads/QuillorAdManage.h"
#include "game/core/CashFormat.h"
#include "game/core/EconomyManager.h"
#include "game/core/GameManager.h"
#include "game/core/ReferenceManager.h"
#include "game/core/UIManager.h"
#include "game/rewards/RewardObject.h"
#include "game/services/AnalyticsReporter.h"
#include "game/ui/MoveSimpleUIElement.h"

namespace fairground {

namespace {

void SetActive(const engine::Ref<engine::GameObject>& o, bool active) {
  if (o) o->SetActive(active);
}

void Report(const char* event) {
  if (AnalyticsReporter* reporter = AnalyticsReporter::Instance()) reporter->ReportEvent(event);
}

}  // namespace

float RewardFlow::GetRewardCashAmount(int gameLevel) {
  // Levels 0 to 4 index the table, so level 2 gives 700; anything else, a negative level included,
  // gives 1000.
  static constexpr float kByLevel[] = {500, 600, 700, 800, 900};
  return gameLevel >= 0 && gameLevel < 5 ? kByLevel[gameLevel] : 1000;
}

int RewardFlow::SelectedAxe(GameManager& gm) {
  return gm.engine().prefs().GetInt(GameManager::CurrentSelectedAxe);
}

void RewardFlow::ShowAdForTreasureBox(GameManager& gm) {
  // Stored before the video starts, because ShowReward learns the kind only from this preference;
  // it stays stored when no video is loaded.
  gm.engine().prefs().SetInt(GameManager::RewardTypePref, kTreasureBoxKind);
  if (QuillorAdManage* ads = QuillorAdManage::Instance(); ads && ads->IsRewardedAdLoaded())
    ads->ShowRewardedAd();
}

void RewardFlow::ShowAdForCashBox(GameManager& gm) {
  gm.engine().prefs().SetInt(GameManager::RewardTypePref, kMoneyBagKind);
  if (QuillorAdManage* ads = QuillorAdManage::Instance(); ads && ads->IsRewardedAdLoaded())
    ads->ShowRewardedAd();
}

void RewardFlow::ShowReward(GameManager& gm) {
  gm.DelayTheTimeToShowInterstitialAd();
  if (auto* ui = UIManager::Instance()) {
    SetActive(ui->moneyBoxUI, false);
    SetActive(ui->treaseBoxUI, false);
  }
  // A kind other than the two gives nothing, yet the reward object below is still taken in.
  ShowRewardKind(gm, gm.engine().prefs().GetInt(GameManager::RewardTypePref));
  // The reward object stood at goes in, which frees its placement point. It is forgotten too:
  // a later video (the out-of-cash panel's) must not take in the same object, put out again.
  if (gm.currentRewardObject) {
    // The object is held by reference before the field is cleared, since the steps below still
    // need it.
    engine::GameObject& holder = *gm.currentRewardObject;
    gm.currentRewardObject = nullptr;
    if (auto* reward = holder.GetComponent<RewardObject>()) {
      reward->isActive = false;
      reward->poseIndexOfRewardObject = -1;
    }
    if (engine::GameObject* container = holder.parent()) container->SetActive(false);
  }
}

void RewardFlow::ShowRewardKind(GameManager& gm, int kind) {
  if (kind == kTreasureBoxKind) {
    // Set before the draw, since the box may turn out to hold cash and OpenGiftCashPanel shows
    // this amount.
    gm.rewardAmount = gm.GetRewardCashAmount();
    SelectRewardForTreasureBox(gm);
    Report("RV_SurpriseBox_Rewarded");
  } else if (kind == kMoneyBagKind) {
    gm.rewardAmount = gm.GetRewardCashAmount();
    OpenGiftCashPanel(gm);
    Report("RV_MoneyBag_Rewarded");
  }
}

void RewardFlow::OpenGiftCashPanel(GameManager& gm) {
  auto* ui = UIManager::Instance();
  if (!ui) return;
  if (ui->cashTextElement) ui->cashTextElement->SetText(FormatWhole(gm.rewardAmount));
  SetActive(ui->giftCashUI, true);
  if (ui->claimCashBtn) ui->claimCashBtn->interactable = true;
}

void RewardFlow::SelectRewardForTreasureBox(GameManager& gm) {
  if (gm.engine().random().Range(0, 2) == 0) {
    OpenGiftCashPanel(gm);
    return;
  }
  // An axe: the next of the three, stored at once; the avatar takes it at the claim.
  const int stored = SelectedAxe(gm);
  // With three axes, 0 goes to 1, 1 to 2 and 2 back to 0; a negative stored value also leads to 0.
  const int next = stored >= kAxeCount - 1 || stored < 0 ? 0 : stored + 1;
  gm.engine().prefs().SetInt(GameManager::CurrentSelectedAxe, next);
  auto* refs = ReferenceManager::Instance();
  if (refs && refs->axeImage && next < static_cast<int>(refs->axeSprites.size()))
    refs->axeImage->sprite = refs->axeSprites[static_cast<std::size_t>(next)];
  if (auto* ui = UIManager::Instance()) SetActive(ui->axePopup, true);
}

void RewardFlow::GiveCashReward(GameManager& gm) {
  auto* ui = UIManager::Instance();
  if (ui && ui->claimCashBtn) ui->claimCashBtn->interactable = true;
  if (ui && ui->bg) ui->bg->raycastTarget = false;
  gm.updateCurrencycalled = false;
  auto* economy = EconomyManager::Instance();
  if (!economy) return;
  // Read before the update, so that both calls below work from one value: with 1200 in hand and a
  // reward of 700, the text coroutine is given 1200 and 1900, and UpdateEconomyValues is given
  // 1900, the new total and not the gain.
  const float balance = economy->currentMoney;
  if (ui && ui->cashText)
    gm.StartCoroutine(economy->UpdateCurrnecy(
        ui->cashText, static_cast<int>(std::round(balance)),
        static_cast<int>(std::round(balance + gm.rewardAmount)), false, false));
  economy->UpdateEconomyValues(gm.rewardAmount + balance);
  GenCashAnim(gm);
}

void RewardFlow::GenCashAnim(GameManager& gm) {
  auto* refs = ReferenceManager::Instance();
  auto* ui = UIManager::Instance();
  if (refs && ui && refs->CashAnimObject && ui->gameCanvas) {
    engine::GameObject& burst =
        gm.engine().Instantiate(*refs->CashAnimObject, ui->gameCanvas.get());
    ui->CashAnimObjectGenerated = &burst;
    auto* rect = burst.GetComponent<engine::RectTransform>();
    auto* spawn =
        refs->cashSpawnPos ? refs->cashSpawnPos->GetComponent<engine::RectTransform>() : nullptr;
    if (rect && spawn) rect->anchoredPosition = spawn->anchoredPosition;
    burst.SetActive(true);
    // Each note goes when it reaches the HUD; the empty bundle goes after the slowest has.
    gm.engine().Destroy(burst, kCashBurstLifetime);
    for (engine::GameObject* note : burst.children()) {
      auto* mover = note->GetComponent<MoveSimpleUIElement>();
      if (!mover) continue;
      mover->startPos = refs->cashSpawnPos;
      mover->endPos = refs->cashEndPos;
      mover->StartMovement();
    }
  }
  // Started even when no burst could be made, so the panel still closes.
  gm.StartCoroutine(CashClaimTimeline());
}

// The waits add up: the sound comes at 0.8 s, the panel goes at 2.0 s and the cash figure is
// refreshed at 2.5 s. Each step looks its manager up afresh instead of holding a pointer across a
// wait.
engine::Routine RewardFlow::CashClaimTimeline() {
  co_await engine::Wait(0.8);
  if (auto* refs = ReferenceManager::Instance(); refs && refs->cashCollectSound)
    refs->cashCollectSound->Play();  // PlaySoundForCash
  co_await engine::Wait(1.2);
  if (auto* ui = UIManager::Instance()) SetActive(ui->giftCashUI, false);  // HideCashPanel
  co_await engine::Wait(0.5);
  if (auto* economy = EconomyManager::Instance())
    economy->CalculateCashValueToShow();  // UpdateCashInUI
}

// The draw has already stored the axe, so only closing the popup and copying the model are left to
// do.
void RewardFlow::ClaimAxeReward(GameManager& gm) {
  if (auto* ui = UIManager::Instance()) SetActive(ui->axePopup, false);
  SetPlayerAxeMesh(gm);
}

void RewardFlow::SetAxesPrefs(GameManager& gm) {
  auto& p = gm.engine().prefs();
  for (const auto& key : GameManager::playerAxesNames)
    if (p.GetInt(key) == 0) p.SetInt(key, 1);
}

void RewardFlow::SetPlayerAxeMesh(GameManager& gm) {
  auto* refs = ReferenceManager::Instance();
  if (!refs || !refs->playerAxeMesh) return;
  const int axe = SelectedAxe(gm);
  // A selection without a model leaves the axe in hand as it is and shows no particles.
  if (axe < 0 || axe >= static_cast<int>(refs->axesMesh.size())) return;
  const engine::Ref<engine::GameObject>& model = refs->axesMesh[static_cast<std::size_t>(axe)];
  if (!model) return;
  // The holder's parts take the model's parts, one for one: shape, paint and placing.
  const auto& from = model->children();
  const auto& to = refs->playerAxeMesh->children();
  for (std::size_t i = 0; i < from.size() && i < to.size(); ++i) {
    auto* src = from[i]->GetComponent<engine::MeshRenderer>();
    auto* dst = to[i]->GetComponent<engine::MeshRenderer>();
    // A pair without a renderer on both sides is skipped whole, so its placing is not copied
    // either; holder parts beyond the model's count also stay as they were.
    if (!src || !dst) continue;
    // A named mesh is carried over by its name, any other by its kind alone, hence the two
    // setters.
    if (src->meshKind() == engine::MeshKind::Named)
      dst->SetMeshName(src->meshName());
    else
      dst->SetMesh(src->meshKind());
    dst->SetSharedMaterials(src->sharedMaterials());
    to[i]->transform().SetLocalPosition(from[i]->transform().localPosition());
    to[i]->transform().SetLocalRotation(from[i]->transform().localRotation());
    to[i]->transform().SetLocalScale(from[i]->transform().localScale());
  }
  SetActive(refs->axeCollectParticles, true);
}

}  // namespace fairground
