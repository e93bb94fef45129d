/*
 * Moves the park from level to level and switches on what each level opens. AssessingLevelCo takes
 * the built counts and the upgrade records, has Evaluate judge them against RuleOf, and stores the
 * resulting level before anything is shown. During start-up it then unlocks silently; afterwards
 * the run that raised the level plays the two halves of the level-up, the second of which unlocks.
 * UnlockedBases replays the stages from 0 up to the given level, so one call brings a freshly
 * loaded park to its state. Ground changes go through RequestRebake, which folds them into one
 * bake.
 */
#include "game/core/LevelProgression.h"

#include <algorithm>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/navigation/NavMeshSystem.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/Text.h"
#include "game/building/DecorationUnlocks.h"
#include "game/core/ConstantsManager.h"
#include "game/core/GameManager.h"
#include "game/core/ReferenceManager.h"
#include "game/core/UIManager.h"
#include "game/persistence/PrefKeys.h"
#include "game/player/MoveBehaviour.h"
#include "game/services/AnalyticsReporter.h"
#include "game/services/ReviewManagerHandle.h"

namespace fairground {

namespace {

using Obj = engine::Ref<engine::GameObject>;

void SetActive(const Obj& o, bool active) {
  if (o) o->SetActive(active);
}
// Covers `from` up to but not including `to`, cut short at the list's end, so a range past a short
// list switches nothing.
void SetActive(const std::vector<Obj>& list, std::size_t from, std::size_t to, bool active) {
  for (std::size_t i = from; i < to && i < list.size(); ++i) SetActive(list[i], active);
}
void AllOn(const std::vector<Obj>& list) { SetActive(list, 0, list.size(), true); }
bool ActiveInScene(const std::vector<Obj>& list, std::size_t i) {
  return i < list.size() && list[i] && list[i]->activeInHierarchy();
}

// StoreLevel and DummyCall both take the key from here, so the level is read back from where it
// was written; the constants manager's key wins when there is one.
std::string LevelKey() {
  auto* constants = ConstantsManager::Instance();
  return constants ? constants->levelNumber : std::string(prefs::kLevelNumber);
}

}  // namespace

std::optional<LevelProgression::GoalRule> LevelProgression::RuleOf(int level) {
  using C = EstablishmentCategory;
  switch (level) {
    case 0:
      return GoalRule{{C::JuniorRide}, 3, {0}, 0};
    case 1:
      // The upgrades of level 0 count towards level 1's goal too.
      return GoalRule{{C::Stand, C::Cart}, 4, {0, 1}, 1};
    case 2:
      return GoalRule{{C::FamilyRide}, 3, {2}, 2};
    case 3:
      return GoalRule{{C::Bistro}, 2, {3}, 3};
    case 4:
      return GoalRule{{C::ThrillerRide}, 2, {4}, 4};
    case 5:
      return GoalRule{{C::Stand, C::Cart}, 6, {5}, 5};
    default:
      return std::nullopt;
  }
}

int LevelProgression::CountOf(const Counts& n, EstablishmentCategory category) {
  switch (category) {
    case EstablishmentCategory::JuniorRide:
      return n.junior;
    case EstablishmentCategory::FamilyRide:
      return n.family;
    case EstablishmentCategory::ThrillerRide:
      return n.thriller;
    case EstablishmentCategory::Stand:
      return n.stand;
    case EstablishmentCategory::Cart:
      return n.cart;
    case EstablishmentCategory::Bistro:
      return n.bistro;
  }
  return 0;
}

LevelProgression::Goal LevelProgression::Evaluate(int level, const Counts& n,
                                                  const Records& ru) {
  const std::optional<GoalRule> rule = RuleOf(level);
  if (!rule) return {};
  auto has = [&](int i) { return i >= 0 && static_cast<std::size_t>(i) < ru.size(); };
  // Upgrades counted, and whether every record the goal reads is there.
  int c = 0, built = 0;
  // A missing record rules the goal out, but the records that are there still count towards the
  // number returned.
  bool readable = has(rule->askedRecord);
  for (int r : rule->upgradeRecords) {
    readable = readable && has(r);
    if (has(r)) c += ru[static_cast<std::size_t>(r)].currentUpgrade;
  }
  for (EstablishmentCategory k : rule->categories) built += CountOf(n, k);
  // `readable` must stay first: it guards the index into `ru`. For level 1, two stands and two
  // carts make `built` 4; with currentUpgrade 2 in record 0 and 1 in record 1, `c` is 3 and the
  // goal holds if record 1's maxUpgrade is 3 or less.
  const bool met = readable && built >= rule->establishments &&
                   c >= ru[static_cast<std::size_t>(rule->askedRecord)].maxUpgrade;
  return {c, met};
}

int LevelProgression::CalculateCurrentLevelUpgradeCount(int level) {
  return level >= 0 && level < kTopLevel ? RidesUpgradeManager::kDefaultMaxUpgrade[level] : 0;
}

engine::Routine LevelProgression::AssessingLevelCo() {
  gm_.currentLevelTemp = gm_.gameLevel;
  co_await engine::Wait(0.1);

  static const Records kNone;
  RidesUpgradeManager* upgrades = RidesUpgradeManager::Instance();
  const Counts counts{gm_.juniorCount, gm_.familyCount, gm_.thrillerCount,
                      gm_.standCount,  gm_.cartCount,   gm_.bistroCount};
  // The level is read after the wait, and nothing suspends between here and the store, so a second
  // assessment in flight starts from the level the first one left.
  const int from = gm_.gameLevel;
  const Goal goal = Evaluate(from, counts, upgrades ? upgrades->ridesUpgradee : kNone);
  gm_.currentLevelUpgradeCount = goal.upgradeCount;
  // Whether this assessment itself raised the level: only then does it play the level-up, so
  // assessments in flight together play one level change once.
  bool raised = false;
  if (goal.met) {
    // Capped at the top: from 4 the level becomes 5, from 5 it stays 5, so `raised` is false and
    // no sequence plays.
    gm_.gameLevel = std::min(from + 1, kTopLevel);
    raised = gm_.gameLevel != from;
    // The upgrades of level 0 count towards level 1's goal too.
    if (from != 0) gm_.currentLevelUpgradedRides.clear();
  }
  gm_.maxUpgradeLevelNow = 10;
  StoreLevel();

  if (!gm_.allInitiated) {
    // Start-up window: the level is applied silently.
    co_await engine::Wait(0.1);
    StoreLevel();
    ShowLevelText();
    UnlockedBases(gm_.gameLevel);
    co_return;
  }
  co_await engine::Wait(1.5);
  if (!raised) co_return;
  LevelUpFirstHalf();
  co_await engine::Wait(2);
  LevelUpSecondHalf();
}

void LevelProgression::StoreLevel() { gm_.engine().prefs().SetInt(LevelKey(), gm_.gameLevel); }

void LevelProgression::ShowLevelText() {
  if (auto* ui = UIManager::Instance(); ui && ui->levelUpTopText)
    ui->levelUpTopText->SetText(std::to_string(gm_.gameLevel + 1));
}

void LevelProgression::LevelUpFirstHalf() {
  // While this is off, an assessment that reaches its start-up check applies the level without a
  // second sequence.
  gm_.allInitiated = false;
  gm_.currentLevelUpgradeCount = 0;
  gm_.StartCoroutine(gm_.ManageNotificationsTaskListOnLevelUp(0));

  auto* refs = ReferenceManager::Instance();
  if (auto* ui = UIManager::Instance()) {
    SetActive(ui->fuelAndUpgradePanel, false);
    SetActive(ui->LevelUpPanel, true);
    for (const Obj& panel : {ui->outOfCash, ui->treaseBoxUI, ui->moneyBoxUI, ui->axePopup,
                             ui->giftCashUI})
      SetActive(panel, false);
  }
  if (refs && refs->JoyStick && refs->JoyStick->childCount() > 0)
    refs->JoyStick->children().front()->SetActive(false);
  gm_.StartCoroutine(gm_.ResetPanelVariables(4));
  if (refs && refs->levelUpSound) refs->levelUpSound->Play();
  // The avatar being played runs faster at the new level, whichever of the two it is.
  if (refs) {
    const Obj& avatar = refs->player ? refs->player : refs->femalePlayer;
    if (avatar)
      if (auto* move = avatar->GetComponent<MoveBehaviour>()) move->AdjustPlayerRunSpeed();
  }
  gm_.CamGoUpForSomeTimeAnim();
  gm_.StartCoroutine(gm_.InitiatingThingsTimer());
}

void LevelProgression::LevelUpSecondHalf() {
  ShowLevelText();
  StoreLevel();
  UnlockedBases(gm_.gameLevel);
  if (AnalyticsReporter* reporter = AnalyticsReporter::Instance()) {
    // gameLevel is already the new level, counted from 0, so its value is the finished level
    // counted from 1: going from 0 to 1 reports Level_1_Completed and Level Number_2_Started.
    std::string completed = "Level_";
    completed.append(std::to_string(gm_.gameLevel)).append("_Completed");
    reporter->ReportEvent(completed);
    if (gm_.gameLevel <= kTopLevel) {
      std::string started = "Level Number_";
      started.append(std::to_string(gm_.gameLevel + 1)).append("_Started");
      reporter->ReportEvent(started);
    }
  }
  gm_.StartCoroutine(gm_.EnablePlayer());
  if (ReviewManagerHandle* review = ReviewManagerHandle::Instance()) review->ReviewRequest();
  gm_.StartCoroutine(gm_.EnablePlayer());
}

void LevelProgression::ShowArea(int k) {
  const auto& areas = gm_.areas;
  const auto at = static_cast<std::size_t>(k);
  // Taken before anything is switched, because afterwards it no longer shows whether area `k` had
  // been off.
  bool changed = at < areas.size() && areas[at] && !areas[at]->activeSelf();
  for (std::size_t i = 0; i < at && i < areas.size(); ++i)
    if (areas[i] && areas[i]->activeSelf()) {
      areas[i]->SetActive(false);
      changed = true;
    }
  SetActive(areas, at, at + 1, true);
  if (changed) RequestRebake();
}

// Stages build on each other: level 3 runs stages 0 to 3, and each ShowArea switches off the
// ground of the stage before, so of areas 0 to 3 only area 3 stays on. These passing switches ask
// for a rebake even when the park ends up as it was; rebakePending_ keeps that to one.
void LevelProgression::UnlockedBases(int n) {
  auto* refs = ReferenceManager::Instance();
  // The decoration groups, the gate and its walls of each stage are the decorations' own rule.
  auto decor = [&](int stage) { UnlockDecorationStage(gm_, stage); };
  auto rewards = [&](std::size_t k) {
    if (refs) SetActive(refs->levelWiseRewardObjects, k, k + 1, true);
  };

  AllOn(gm_.juniorRidesBases);
  ShowArea(0);
  decor(0);
  rewards(0);
  if (n < 1) return;

  // The first half of the stands opens here and the rest at the top level: of four sites, 0 and 1
  // now, 2 and 3 in SwitchTopLevel.
  SetActive(gm_.standsBases, 0, gm_.standsBases.size() / 2, true);
  AllOn(gm_.cartsBases);
  ShowArea(1);
  decor(1);
  rewards(1);
  if (n < 2) return;

  AllOn(gm_.familyRidesBases);
  ShowArea(2);
  decor(2);
  rewards(2);
  if (n < 3) return;

  AllOn(gm_.bistroBases);
  ShowArea(3);
  decor(3);
  if (n < 4) return;

  AllOn(gm_.thrillerRidesBases);
  ShowArea(4);
  decor(4);
  // Stage 3 opens no reward region, so from here the index is one behind: stage 4 opens region 3
  // and SwitchTopLevel region 4.
  rewards(3);
  if (n < 5) return;

  SwitchTopLevel();
  gm_.StartCoroutine(CheckLevelUnlockedOrNot());
}

void LevelProgression::SwitchTopLevel() {
  ShowArea(5);
  if (auto* refs = ReferenceManager::Instance()) SetActive(refs->levelWiseRewardObjects, 4, 5, true);
  SetActive(gm_.standsBases, 2, gm_.standsBases.size(), true);
}

// Watches that the top ground really came on. At the top level it switches again after 0.4 s and
// once more 3 s later if area 5 is still off; after a further 3 s it starts itself anew unless
// area 5 is active. Repeating SwitchTopLevel changes nothing once its objects are in place.
engine::Routine LevelProgression::CheckLevelUnlockedOrNot() {
  if (gm_.gameLevel == kTopLevel) {
    co_await engine::Wait(0.4);
    SwitchTopLevel();
  }
  co_await engine::Wait(3);
  if (!ActiveInScene(gm_.areas, 5) && gm_.gameLevel == kTopLevel) SwitchTopLevel();
  co_await engine::Wait(3);
  if (!ActiveInScene(gm_.areas, 5)) gm_.StartCoroutine(CheckLevelUnlockedOrNot());
}

void LevelProgression::DummyCall() { UnlockedBases(gm_.engine().prefs().GetInt(LevelKey())); }

void LevelProgression::RequestRebake() {
  if (rebakePending_) return;
  rebakePending_ = true;
  gm_.StartCoroutine(RebakeNextFrame());
}

engine::Routine LevelProgression::RebakeNextFrame() {
  co_await engine::NextFrame();
  // Cleared whether or not a bake follows, so that later ground changes can ask again.
  rebakePending_ = false;
  // Before the first bake there is nothing to redo: the first bake reads the ground as it is.
  auto* nav = gm_.engine().FindSystem<engine::NavMeshSystem>();
  if (nav && nav->isBaked()) nav->Rebake();
}

}  // namespace fairground
