// The --full-park showcase: every site built, looking like a park a player has played.
#include <gtest/gtest.h>

#include "app/desktop/ShowcasePark.h"
#include "engine/physics/Collider.h"
#include "game/core/GameManager.h"
#include "game/core/LevelProgression.h"
#include "game/trees/TreeClass.h"
#include "game/trees/TreeExistenceChecker.h"
#include "game/trees/TreesHandler.h"
#include "tests/game/GameFixture.h"

namespace fairground::desktop {
namespace {

class ShowcaseParkTest : public fairground::testing::GameFixture {};

TEST_F(ShowcaseParkTest, FullParkFellsTheTreesThatStoodOnItsSitesAndNoOthers) {
  Boot();
  Showcase showcase(/*fullPark=*/true, "");
  engine::GameObject* arcade = Object("Joystick Arcade");
  ASSERT_NE(arcade, nullptr);
  ASSERT_TRUE(RunUntil(120, [&] {
    showcase.AfterFrame(engine());
    return arcade->activeInHierarchy();
  })) << "the showcase builds the arcade";
  RunFor(0.5);

  int felled = 0, sitesWithTrees = 0;
  for (TreeExistenceChecker* lock : engine().FindObjectsOfType<TreeExistenceChecker>(true)) {
    if (lock->treesPresent.empty()) continue;
    ++sitesWithTrees;
    SCOPED_TRACE(lock->gameObject().name());
    EXPECT_FALSE(lock->gameObject().activeInHierarchy()) << "the site is built";
    for (const auto& tree : lock->treesPresent) {
      ASSERT_TRUE(tree);
      SCOPED_TRACE(tree->gameObject().name());
      EXPECT_FALSE(tree->IsStanding());
      for (const auto& part : tree->dummyPartsList)
        if (part) {
          EXPECT_FALSE(part->activeInHierarchy()) << part->name() << " still shows";
        }
      ASSERT_NE(tree->OwnCollider(), nullptr);
      EXPECT_FALSE(tree->OwnCollider()->enabled()) << "the avatar's axe finds nothing there";
      const auto index = static_cast<std::size_t>(tree->IndexInTreesHandlerList());
      EXPECT_EQ(TreesHandler::Instance()->treeStatuses.at(index).cutStage, 0) << "stored as felled";
      ++felled;
    }
  }
  EXPECT_FALSE(
      Object("Joystick Arcade Site")->GetComponent<TreeExistenceChecker>()->treesPresent.empty())
      << "the arcade's site had trees on it to begin with";
  EXPECT_GE(sitesWithTrees, 2) << "sites of later levels meet their trees too";

  int standing = 0;
  for (TreeClass* tree : engine().FindObjectsOfType<TreeClass>()) standing += tree->IsStanding();
  EXPECT_GT(standing, felled) << "the park's other trees still stand";
}

// A built park is at its top level for good: one area, the whole park's, stays on through the
// level assessments the builds start, so no lower level's fence crosses the avenue.
TEST_F(ShowcaseParkTest, FullParkIsOneOpenParkAtTheTopLevel) {
  Boot();
  Showcase showcase(/*fullPark=*/true, "");
  ASSERT_TRUE(RunUntil(120, [&] {
    showcase.AfterFrame(engine());
    return Object("Top Spin")->activeInHierarchy();
  })) << "the showcase builds the last level's rides";
  for (int i = 0; i < 300; ++i) {  // five seconds: past the assessments and their unlocks
    Frame();
    showcase.AfterFrame(engine());
  }
  const GameManager& gm = *GameManager::Instance();
  EXPECT_EQ(gm.gameLevel, LevelProgression::kTopLevel);
  ASSERT_EQ(gm.areas.size(), 6u);
  for (std::size_t i = 0; i < gm.areas.size(); ++i)
    EXPECT_EQ(gm.areas[i]->activeSelf(), i + 1 == gm.areas.size()) << gm.areas[i]->name();
}

}  // namespace
}  // namespace fairground::desktop
