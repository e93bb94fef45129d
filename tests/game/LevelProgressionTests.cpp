// Park levels on the real Game scene: the goals, the level-up sequence with its panel and events,
// the unlocking stage by stage, the silent climb after a restart, and the whole run to level 6.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/services/Analytics.h"
#include "engine/ui/Text.h"
#include "game/building/DonePropertyHandler.h"
#include "game/building/PropertyBase.h"
#include "game/building/RidesUpgradeManager.h"
#include "game/core/GameManager.h"
#include "game/core/LevelProgression.h"
#include "game/core/ReferenceManager.h"
#include "game/core/UIManager.h"
#include "game/player/MoveBehaviour.h"
#include "tests/game/GameFixture.h"

using namespace fairground;
using fairground::testing::GameFixture;
using Records = LevelProgression::Records;

namespace {

// The second numbers, 0 2 2 4 6 0, agree with the upgrade targets asked of levels 0 to 5 in the
// goal test below. The first numbers are the upgrades done so far.
const Records kDefaults{{0, 0}, {0, 2}, {0, 2}, {0, 4}, {0, 6}, {0, 0}};

// Starts from the defaults and overwrites the first entries, so levels not listed keep 0 upgrades.
// The list may hold at most six numbers, because the index into the records is unchecked.
Records WithCurrent(std::vector<int> current) {
  Records r = kDefaults;
  for (std::size_t i = 0; i < current.size(); ++i) r[i].currentUpgrade = current[i];
  return r;
}

// The establishments are grouped by the stage that unlocks them, counted from 0: junior rides at
// 0, stands and carts at 1, family rides at 2, bistros at 3, thrill rides at 4 and the lakeside
// stands at 5. That makes 16 in all. The names must match the scene objects, because the helpers
// look objects up by these strings.
const char* const kJunior[] = {"Joystick Arcade", "Round Rockets", "Merry Go Round"};
const char* const kStandsAndCarts[] = {"Popcorn Stand", "Juice Stand", "Hot Dog Cart",
                                       "Ice Cream Cart"};
const char* const kFamily[] = {"Pirate Ship", "Haunted House", "Millennium Wheel"};
const char* const kBistros[] = {"Origano Deli", "Feddys Bistro"};
const char* const kThrill[] = {"Drop Tower", "Top Spin"};
const char* const kLakeside[] = {"Lakeside Popcorn Stand", "Lakeside Juice Stand"};

}  // namespace

TEST(LevelGoalTest, EachLevelAsksForItsEstablishmentsAndUpgrades) {
  using C = LevelProgression::Counts;
  // In the counts, index 0 holds junior rides, 1 family rides, 2 thrill rides, 3 and 4 together
  // stands and carts, and 5 bistros. So {3, 0, 0, 2, 1, 0} has 2 + 1 = 3 stands and carts, one
  // short of the four that level 1 wants. Level 1 also adds level 0's upgrades to its own, while
  // level 2 with {5, 5, 1} counts only the 1.
  const struct {
    const char* why;
    int level;
    C counts;
    Records records;
    // The number expected back from the evaluation, which is 0 when the level's record is missing.
    // Records(3, {9, 0}) covers levels 0 to 2 only, so level 3 reads no upgrades and its nine
    // bistros don't help.
    int upgradeCount;
    // A missing record fails the goal even where no upgrades are asked: level 0 with three junior
    // rides is met with the default records but not with an empty list.
    bool met;
  } cases[] = {
      {"two junior rides are not enough", 0, {2, 0, 0, 0, 0, 0}, kDefaults, 0, false},
      {"the third junior ride", 0, {3, 0, 0, 0, 0, 0}, kDefaults, 0, true},
      {"level 1 adds the upgrades of level 0", 1, {3, 0, 0, 2, 2, 0}, WithCurrent({2, 0}), 2,
       true},
      {"level 1 with one upgrade", 1, {3, 0, 0, 2, 2, 0}, WithCurrent({0, 1}), 1, false},
      {"level 1 with three stands and carts", 1, {3, 0, 0, 2, 1, 0}, WithCurrent({0, 2}), 2,
       false},
      {"level 2 counts its own upgrades only", 2, {3, 3, 0, 2, 2, 0}, WithCurrent({5, 5, 1}), 1,
       false},
      {"level 2 met", 2, {3, 3, 0, 2, 2, 0}, WithCurrent({0, 0, 2}), 2, true},
      {"level 3 two bistros, four upgrades", 3, {0, 0, 0, 0, 0, 2}, WithCurrent({0, 0, 0, 4}), 4,
       true},
      {"level 4 one thrill ride", 4, {0, 0, 1, 0, 0, 0}, WithCurrent({0, 0, 0, 0, 6}), 6, false},
      {"level 4 met", 4, {0, 0, 2, 0, 0, 0}, WithCurrent({0, 0, 0, 0, 6}), 6, true},
      {"level 5 six stands and carts", 5, {0, 0, 0, 4, 2, 0}, kDefaults, 0, true},
      {"level 5 five stands and carts", 5, {0, 0, 0, 3, 2, 0}, kDefaults, 0, false},
      {"a file without level 3's record", 3, {0, 0, 0, 0, 0, 9}, Records(3, {9, 0}), 0, false},
      {"a file without level 0's record", 1, {3, 0, 0, 4, 4, 0}, Records{}, 0, false},
      {"no records at all", 0, {3, 0, 0, 0, 0, 0}, Records{}, 0, false},
      {"a level past the top", 6, {9, 9, 9, 9, 9, 9}, kDefaults, 0, false},
  };
  for (const auto& c : cases) {
    const auto goal = LevelProgression::Evaluate(c.level, c.counts, c.records);
    EXPECT_EQ(goal.met, c.met) << c.why;
    EXPECT_EQ(goal.upgradeCount, c.upgradeCount) << c.why;
  }
  // Indexed by level. The seventh entry is the level past the top, which must answer 0 just as its
  // goal can't be met.
  const int asked[] = {0, 2, 2, 4, 6, 0, 0};
  for (int level = 0; level <= 6; ++level)
    EXPECT_EQ(LevelProgression::CalculateCurrentLevelUpgradeCount(level), asked[level]) << level;
}

// Drives the real park through its singletons and looks scene objects up by name. The usual order
// in a test is Boot, Settle, some Build and UpgradeTo calls, then ExpectLevelUpTo, which settles
// again so that the next level can be played.
class LevelTest : public GameFixture {
 protected:
  GameManager& gm() { return *GameManager::Instance(); }
  UIManager& ui() { return *UIManager::Instance(); }
  std::vector<std::string> Events() { return services().localAnalytics()->events(); }
  int Count(const std::string& event) {
    // One copy is kept for both iterators. Each call of Events returns a separate vector, so
    // taking begin and end from two calls would pair iterators of different containers.
    const auto e = Events();
    return static_cast<int>(std::count(e.begin(), e.end(), event));
  }
  // The object must exist in the scene, because the lookup result is used without a check. Active
  // in hierarchy means that its parents have to be on as well.
  bool On(const std::string& name) { return Object(name)->activeInHierarchy(); }
  // A site and its establishment are two objects: "Drop Tower Site" is the place to pay at, "Drop
  // Tower" is what stands there once it is built.
  bool SiteOn(const std::string& est) { return On(est + " Site"); }
  DonePropertyHandler& Dph(const std::string& est) {
    return *Object(est)->GetComponent<DonePropertyHandler>();
  }
  // Pays the site of `est` in full (its site must be unlocked and have shown its cost).
  void Build(const std::string& est) {
    // A failed ASSERT in a helper leaves only the helper, so the test that called it goes on and
    // may report follow-up failures.
    ASSERT_TRUE(SiteOn(est)) << est;
    auto& site = *Object(est + " Site")->GetComponent<PropertyBase>();
    // With nothing left to pay, the status check completes the site within the call. No frame runs
    // before the establishment is expected to be on.
    site.buildCost = 0;
    site.CheckBuildStatus();
    ASSERT_TRUE(On(est)) << est;
  }
  // Does nothing if the establishment is already at `level`. No frame runs inside the loop, so
  // each upgrade call has to raise the level itself, or the loop would not end.
  void UpgradeTo(const std::string& est, int level) {
    while (Dph(est).currentPropertyLevel < level) Dph(est).PropertyUpgradeCalled();
  }
  // Past the start-up window, so that a level change plays the level-up sequence.
  void Settle() {
    ASSERT_TRUE(RunUntil(600, [&] { return gm().allInitiated; }));
    RunFor(0.5);
  }
  // The level-up sequence of the step to `level` has run and its start-up window has closed.
  void ExpectLevelUpTo(int level) {
    // The level changes before the panel has to be up, so the two are awaited one after the other.
    // The panel's text is read while it still shows, because the panel hides itself later.
    ASSERT_TRUE(RunUntil(300, [&] { return gm().gameLevel == level; })) << level;
    ASSERT_TRUE(RunUntil(300, [&] { return ui().LevelUpPanel->activeInHierarchy(); })) << level;
    // Levels count from 0 in the code and from 1 on screen, so the step to level 1 shows "2".
    EXPECT_EQ(Object("Level Up Panel Text")->GetComponent<engine::Text>()->text(),
              std::to_string(level + 1));
    Settle();
    EXPECT_EQ(ui().levelUpTopText->text(), std::to_string(level + 1));
  }
  // Keeps the order of the slots and leaves out those that are switched off. The text has to sit
  // on the first child of each slot.
  std::vector<std::string> SlotTexts() {
    std::vector<std::string> out;
    for (const auto& slot : ui().showNotifications)
      if (slot->activeSelf())
        out.push_back(slot->children().front()->GetComponent<engine::Text>()->text());
    return out;
  }
  std::vector<bool> Areas() {
    std::vector<bool> out;
    for (const auto& a : gm().areas) out.push_back(a->activeInHierarchy());
    return out;
  }
};

TEST_F(LevelTest, SitesWaitForTheGameManagersFirstFrameAndUnlockByLevel) {
  Boot();
  // No frame is run between Boot and this check, so it sees the scene before the game manager has
  // unlocked anything.
  EXPECT_FALSE(SiteOn("Joystick Arcade")) << "off when the scene is built";
  RunFor(0.3);
  for (const char* est : kJunior) EXPECT_TRUE(SiteOn(est)) << est;
  for (const char* est : kStandsAndCarts) EXPECT_FALSE(SiteOn(est)) << est;
  EXPECT_EQ(Areas(), (std::vector<bool>{true, false, false, false, false, false}));
  EXPECT_EQ(gm().gameLevel, 0);
  EXPECT_EQ(ui().levelUpTopText->text(), "1");

  // An odd number of stand sites: stage 1 takes the first (L - 1) / 2 of them.
  const auto stands = gm().standsBases;
  // Three sites are left after the pop, and (3 - 1) / 2 = 1, so stage 1 switches on the first
  // stand only.
  gm().standsBases.pop_back();
  gm().UnlockedBases(1);
  EXPECT_TRUE(stands[0]->activeSelf());
  EXPECT_FALSE(stands[1]->activeSelf());
  // The full list has to be back before stage 2 is checked, since the Juice Stand is expected on
  // there and half of the shortened list would leave it out.
  gm().standsBases = stands;

  // Unlocking by stage: 7 behaves like 5, and each stage keeps exactly one ground object on.
  gm().UnlockedBases(2);
  for (const char* est : kFamily) EXPECT_TRUE(SiteOn(est)) << est;
  EXPECT_FALSE(SiteOn("Origano Deli"));
  EXPECT_FALSE(SiteOn("Lakeside Popcorn Stand")) << "only the first half of the stands";
  EXPECT_TRUE(SiteOn("Juice Stand"));
  EXPECT_EQ(Areas(), (std::vector<bool>{false, false, true, false, false, false}));
  // Decor and reward objects add up from stage to stage, so 0 to 2 are all on at stage 2, unlike
  // the areas, where the new one replaces the old.
  for (int g = 0; g < 3; ++g) EXPECT_TRUE(gm().decorObjects[g]->activeSelf()) << g;
  for (int r = 0; r < 3; ++r)
    EXPECT_TRUE(ReferenceManager::Instance()->levelWiseRewardObjects[r]->activeSelf()) << r;
  EXPECT_FALSE(ReferenceManager::Instance()->levelWiseRewardObjects[3]->activeSelf());
  gm().UnlockedBases(7);
  for (const char* est : kLakeside) EXPECT_TRUE(SiteOn(est)) << est;
  for (const char* est : kThrill) EXPECT_TRUE(SiteOn(est)) << est;
  EXPECT_EQ(Areas(), (std::vector<bool>{false, false, false, false, false, true}));
  EXPECT_TRUE(ReferenceManager::Instance()->levelWiseRewardObjects[4]->activeSelf());
}

TEST_F(LevelTest, ThreeJuniorRidesRaiseAFreshParkToLevelTwoAsShown) {
  Boot();
  Settle();
  // A fresh park's tasks: the three junior rides to create, the last one on top.
  EXPECT_EQ(SlotTexts(), (std::vector<std::string>{"Create Merry Go Round", "Create Round Rockets",
                                                   "Create Joystick Arcade"}));
  Build("Joystick Arcade");
  Build("Round Rockets");
  // Two seconds give a level change the time to happen, so the checks below show that two rides
  // are not enough and not merely that nothing has run yet.
  RunFor(2);
  EXPECT_EQ(gm().gameLevel, 0);
  EXPECT_FALSE(ui().LevelUpPanel->activeInHierarchy());
  Build("Merry Go Round");
  ExpectLevelUpTo(1);

  // Event names count levels from 1, so the step from level 0 to level 1 completes level 1 and
  // starts level 2.
  EXPECT_EQ(Count("Level_1_Completed"), 1);
  EXPECT_EQ(Count("Level Number_2_Started"), 1);
  for (const char* est : kStandsAndCarts) EXPECT_TRUE(SiteOn(est)) << est;
  EXPECT_FALSE(SiteOn("Pirate Ship"));
  EXPECT_EQ(Areas(), (std::vector<bool>{false, true, false, false, false, false}));
  // The newest task comes first, so the slots list kStandsAndCarts in reverse.
  EXPECT_EQ(SlotTexts(), (std::vector<std::string>{"Create Ice Cream Cart", "Create Hot Dog Cart",
                                                   "Create Juice Stand", "Create Popcorn Stand"}));
  // The panel has hidden itself again.
  EXPECT_FALSE(ui().LevelUpPanel->activeInHierarchy());
  // Each built junior ride below level 2 is asked to be upgraded.
  for (const char* est : kJunior) {
    // The upgrade tasks are looked for in the task list itself, because the four create tasks are
    // all that the slots show here. Id 2 marks an upgrade, and a count of exactly 1 also catches a
    // task added twice.
    const auto& tasks = gm().notificationsTaskList;
    EXPECT_EQ(std::count_if(tasks.begin(), tasks.end(),
                            [&](const Notifications& n) { return n.id == 2 && n.data == est; }),
              1)
        << est;
  }
}

TEST_F(LevelTest, AssessmentsInFlightTogetherPlayOneLevelChangeOnce) {
  Boot();
  Settle();
  for (const char* est : kJunior) Build(est);
  // Both calls are made before another frame runs, so they overlap with each other while the goal
  // of level 0 is already met.
  gm().AssessLevelCall();
  gm().AssessLevelCall();
  ExpectLevelUpTo(1);
  // Leaves time for a late assessment to finish. A second level change or a repeated event would
  // show in the counts below.
  RunFor(5);
  EXPECT_EQ(gm().gameLevel, 1);
  EXPECT_EQ(Count("Level_1_Completed"), 1);
  EXPECT_EQ(Count("Level Number_2_Started"), 1);
}

TEST_F(LevelTest, TheLevelUpSpeedsUpTheAvatarThatIsPlaying) {
  Boot();
  // Has to be set before Settle runs the frames in which the park starts up. The check of the
  // active player below confirms that the choice was taken.
  gm().selectCh = 1;  // the male avatar
  Settle();
  auto& male = *ReferenceManager::Instance()->malePlayer->GetComponent<MoveBehaviour>();
  ASSERT_TRUE(ReferenceManager::Instance()->malePlayer->activeInHierarchy());
  EXPECT_FLOAT_EQ(male.runSpeed, male.levelOneRunSpeed);
  for (const char* est : kJunior) Build(est);
  ExpectLevelUpTo(1);
  EXPECT_FLOAT_EQ(male.runSpeed, male.levelTwoRunSpeed);
}

TEST_F(LevelTest, ARestartShowsTheTasksOfTheLevelItClimbsBackTo) {
  Boot();
  Settle();
  for (const char* est : kJunior) Build(est);
  ExpectLevelUpTo(1);
  for (const char* est : kStandsAndCarts) Build(est);
  UpgradeTo("Joystick Arcade", 2);
  UpgradeTo("Round Rockets", 2);
  ExpectLevelUpTo(2);

  Restart();
  // Waiting for the level alone would not do: the start-up window must have closed too before the
  // task list is judged.
  ASSERT_TRUE(RunUntil(300, [&] { return gm().gameLevel == 2 && gm().allInitiated; }));
  RunFor(3.5);  // the rebuild and its display
  // Taken after the restart, so that it refers to the list of the game manager now running.
  const auto& tasks = gm().notificationsTaskList;
  auto has = [&](int id, const std::string& data) {
    return std::count_if(tasks.begin(), tasks.end(), [&](const Notifications& n) {
             return n.id == id && n.data == data;
           }) == 1;
  };
  // Level 3's new rides to create, and the built rides still below its target to upgrade.
  for (const char* est : kFamily) EXPECT_TRUE(has(1, est)) << est;
  // The Joystick Arcade was upgraded to 2 and the Merry Go Round stayed at 1. Both are asked for,
  // so level 2 of a ride is still below the target here.
  EXPECT_TRUE(has(2, "Joystick Arcade"));
  EXPECT_TRUE(has(2, "Merry Go Round"));
  for (const char* est : kJunior) EXPECT_FALSE(has(1, est)) << est << " is built";
  const auto slots = SlotTexts();
  ASSERT_FALSE(slots.empty());
  // A match at position 0 means that the text begins with "Create ", so a ride to create comes
  // before the upgrades.
  EXPECT_EQ(slots.front().rfind("Create ", 0), 0u) << slots.front();
}

TEST_F(LevelTest, ARestartClimbsBackSilentlyWithItsSitesAndSatisfaction) {
  Boot();
  Settle();
  for (const char* est : kJunior) Build(est);
  ExpectLevelUpTo(1);
  Build("Popcorn Stand");
  RunFor(1);

  Restart();
  ASSERT_TRUE(RunUntil(60, [&] { return gm().gameLevel == 1; }));
  // The extra seconds show that the climb stops at level 1. One stand of the four is built, so the
  // next goal is not met.
  RunFor(4);
  EXPECT_EQ(gm().gameLevel, 1);
  EXPECT_EQ(ui().levelUpTopText->text(), "2");
  EXPECT_FALSE(ui().LevelUpPanel->activeInHierarchy());
  // The first run did log "Level_1_Completed", so this holds only because the event log starts
  // afresh with the restart.
  for (const auto& e : Events()) EXPECT_EQ(e.find("_Completed"), std::string::npos) << e;
  for (const char* est : kJunior) EXPECT_TRUE(On(est)) << est;
  EXPECT_TRUE(On("Popcorn Stand"));
  EXPECT_TRUE(SiteOn("Juice Stand"));
  EXPECT_FALSE(SiteOn("Popcorn Stand")) << "a built site shows its establishment";
  EXPECT_FALSE(SiteOn("Pirate Ship"));
  EXPECT_EQ(Areas(), (std::vector<bool>{false, true, false, false, false, false}));
  // The junior rides come back at level 1, at their target then: 5 and 1 each; the stand 3.
  EXPECT_EQ(gm().satisfactionLevel, 3 * 6 + 3);
  EXPECT_EQ(ui().satisfactionText->text(), "21");
}

// The run the game is made for: every level's goal met in turn up to level 6, every site of the
// park unlocked on the way; a restart keeps the level, the sites and the satisfaction.
TEST_F(LevelTest, BuildingAndUpgradingWhatEachLevelAsksReachesLevelSix) {
  Boot();
  Settle();
  for (const char* est : kJunior) Build(est);
  ExpectLevelUpTo(1);

  for (const char* est : kStandsAndCarts) Build(est);
  UpgradeTo("Joystick Arcade", 2);
  // Four stands and carts are there but only one of the two upgrades, so the level has to hold
  // until the Round Rockets follow.
  RunFor(2);
  EXPECT_EQ(gm().gameLevel, 1) << "one upgrade of two";
  UpgradeTo("Round Rockets", 2);
  ExpectLevelUpTo(2);

  for (const char* est : kFamily) Build(est);
  // Level 2 counts only its own upgrades, so the two made for level 1 don't help and both rides
  // have to be raised once more.
  UpgradeTo("Joystick Arcade", 3);
  UpgradeTo("Round Rockets", 3);
  ExpectLevelUpTo(3);
  EXPECT_TRUE(SiteOn("Origano Deli"));

  for (const char* est : kBistros) Build(est);
  // Four rides are brought to level 4, for the four upgrades that level 3 asks. The next step does
  // the same with six rides and level 5.
  for (const char* est : {"Joystick Arcade", "Round Rockets", "Merry Go Round", "Pirate Ship"})
    UpgradeTo(est, 4);
  ExpectLevelUpTo(4);

  for (const char* est : kThrill) Build(est);
  for (const char* est : {"Joystick Arcade", "Round Rockets", "Merry Go Round", "Pirate Ship",
                          "Haunted House", "Millennium Wheel"})
    UpgradeTo(est, 5);
  ExpectLevelUpTo(5);

  for (const char* est : kLakeside) Build(est);
  // With the lakeside stands there are 4 + 2 = 6 stands and carts, so the goal of level 5 is met.
  // The wait shows that the level still stays at 5, displayed as 6.
  RunFor(6);
  EXPECT_EQ(gm().gameLevel, 5) << "level 6 is the last";
  for (int level = 1; level <= 5; ++level)
    EXPECT_EQ(Count("Level_" + std::to_string(level) + "_Completed"), 1) << level;
  EXPECT_EQ(Count("Level Number_6_Started"), 1);
  EXPECT_EQ(Areas(), (std::vector<bool>{false, false, false, false, false, true}));
  for (const auto& dph : gm().AllDPH)
    EXPECT_TRUE(dph->gameObject().activeInHierarchy()) << dph->gameObject().name();
  const int satisfaction = gm().satisfactionLevel;
  EXPECT_GT(satisfaction, 0);

  Restart();
  ASSERT_TRUE(RunUntil(300, [&] { return gm().gameLevel == 5; }));
  RunFor(4);
  EXPECT_EQ(ui().levelUpTopText->text(), "6");
  EXPECT_FALSE(ui().LevelUpPanel->activeInHierarchy());
  EXPECT_EQ(Areas(), (std::vector<bool>{false, false, false, false, false, true}));
  for (const auto& dph : gm().AllDPH)
    EXPECT_TRUE(dph->gameObject().activeInHierarchy()) << dph->gameObject().name();
  // Every establishment is back with its share: 5 a ride or cart, 3 a stand, 1 more for each
  // already at the level's target when it came back (the rides upgraded to 5 when the park
  // climbed past level 4 were at their target on the way).
  EXPECT_GE(gm().satisfactionLevel, 12 * 5 + 4 * 3);
  EXPECT_EQ(ui().satisfactionText->text(), std::to_string(gm().satisfactionLevel));
}
