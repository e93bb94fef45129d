// The park's six levels: the goal of the current level, the assessment that raises the level by
// one when the goal holds, the level-up sequence (panel, sound, camera, events, review prompt),
// and the unlocking of each level's build sites, ground, decorations and reward regions.
// GameManager owns it and keeps the named operations, forwarding them here.
#pragma once

#include <optional>
#include <vector>

#include "engine/core/Routine.h"
#include "game/building/RidesUpgradeManager.h"
#include "game/core/GameTypes.h"

namespace fairground {

class GameManager;

class LevelProgression {
 public:
  using Records = std::vector<RidesUpgradeManager::RidesUpgrades>;
  static constexpr int kTopLevel = 5;

  // Built establishments per category, as the game manager counts them.
  struct Counts {
    int junior = 0, family = 0, thriller = 0, stand = 0, cart = 0, bistro = 0;
  };
  struct Goal {
    int upgradeCount = 0;  // the upgrades the goal counted
    bool met = false;
  };
  // What `level` asks for: at least `establishments` built in the named categories (summed),
  // and the upgrades counted in `upgradeRecords` (summed) reaching the `maxUpgrade` of record
  // `askedRecord` of the rides-upgrade file. The runner's bot reads it from the dump.
  struct GoalRule {
    std::vector<EstablishmentCategory> categories;
    int establishments = 0;
    std::vector<int> upgradeRecords;
    int askedRecord = 0;
  };
  // The rule of `level` (0 to 5); nullopt for any other level.
  static std::optional<GoalRule> RuleOf(int level);
  // Built establishments of `category` in `counts`.
  static int CountOf(const Counts& counts, EstablishmentCategory category);
  // The goal of `level` over the counts and the per-level upgrade records. A record the goal
  // needs and the file lacks makes the goal not hold.
  static Goal Evaluate(int level, const Counts& counts, const Records& records);
  // The upgrades each level asks for: 0, 2, 2, 4, 6 for levels 0 to 4, 0 otherwise.
  static int CalculateCurrentLevelUpgradeCount(int level);

  explicit LevelProgression(GameManager& gm) : gm_(gm) {}

  engine::Routine AssessingLevelCo();
  void UnlockedBases(int levelNumber);
  engine::Routine CheckLevelUnlockedOrNot();
  // UnlockedBases with the level stored under "levelNumber".
  void DummyCall();
  // The navmesh is baked from the switched-on ground and obstacles: bake once more on the next
  // frame (one bake however many ask in a frame).
  void RequestRebake();

 private:
  void LevelUpFirstHalf();
  void LevelUpSecondHalf();
  void StoreLevel();
  void ShowLevelText();
  // Exactly ground object `k` of the first k + 1 on.
  void ShowArea(int k);
  void SwitchTopLevel();
  engine::Routine RebakeNextFrame();

  GameManager& gm_;
  bool rebakePending_ = false;
};

}  // namespace fairground
