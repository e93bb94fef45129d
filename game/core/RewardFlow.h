// The reward flow: what a watched rewarded video pays. The offer's button stores the reward kind
// ("RewardTypePref": 1 treasure box, 2 money bag) and shows the video; once the video has paid
// out and closed, ShowReward reads the kind back and opens the gift cash panel or, for a treasure
// box, either that panel or a new axe. Claiming the cash adds it with a count-up, a burst of
// notes to the HUD and a sound. GameManager owns it and forwards its named operations to it; the
// reward's state (amount, the reward object stood at) stays on GameManager.
#pragma once

#include "engine/core/Component.h"

namespace fairground {

class GameManager;

class RewardFlow {
 public:
  // The reward kinds as "RewardTypePref" stores them (RewardType numbers them differently).
  static constexpr int kTreasureBoxKind = 1;
  static constexpr int kMoneyBagKind = 2;
  static constexpr int kAxeCount = 3;
  static constexpr float kCashBurstLifetime = 3;

  // The cash of every reward offer: 500 at park level 0, 100 more a level, 1000 from level 5.
  static float GetRewardCashAmount(int gameLevel);

  void ShowAdForTreasureBox(GameManager& gm);
  void ShowAdForCashBox(GameManager& gm);
  void ShowReward(GameManager& gm);
  void SelectRewardForTreasureBox(GameManager& gm);
  void GiveCashReward(GameManager& gm);
  void GenCashAnim(GameManager& gm);
  void ClaimAxeReward(GameManager& gm);
  void SetAxesPrefs(GameManager& gm);
  void SetPlayerAxeMesh(GameManager& gm);

  // The stored axe, 0 to 2 (absent reads 0).
  static int SelectedAxe(GameManager& gm);

 private:
  void ShowRewardKind(GameManager& gm, int kind);
  void OpenGiftCashPanel(GameManager& gm);
  // After the claim: the sound at 0.8 s, the panel off at 2 s, the HUD rewritten at 2.5 s.
  engine::Routine CashClaimTimeline();
};

}  // namespace fairground
