// Tree regions and the build-site lock on the real Game scene: how many felled trees a region
// brings back and when, never in front of the avatar, and a site held until its trees are down.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/building/PropertyBase.h"
#include "game/core/EconomyManager.h"
#include "game/trees/TreeDetectionAnimHandler.h"
#include "game/trees/TreeExistenceChecker.h"
#include "tests/game/TreeFixture.h"

using namespace fairground;
using fairground::testing::TreeFixture;

// 0.6 as a float is slightly more than 0.6. For 25 trees the product rounds to just above 15, so
// the ceiling is 16, where double precision would give 15. For 5 and 10 trees the float product
// rounds back to exactly 3 and 6. Seven trees give 4.2 and so 5. Changing the type of the factor
// would change how many trees regrow.
TEST(TreeRegionPicks, AreTheCeilingOfSixTenthsInSinglePrecision) {
  struct Case {
    std::size_t trees;
    int picks;
  };
  for (Case c : {Case{0, 0}, Case{5, 3}, Case{7, 5}, Case{10, 6}, Case{25, 16}})
    EXPECT_EQ(TreeRegionChecker::RegrowthPicks(c.trees), c.picks) << c.trees;
}

class TreeRegionTest : public TreeFixture {
 protected:
  // Indices in the registry of the trees of a region, in its list order.
  std::vector<int> RegionIndices(const std::string& region) {
    // The result follows the region's list, not the registry, so entry i belongs to the region's
    // i-th tree and can be used as an index into the saved stages.
    std::vector<int> out;
    for (const auto& t : Region(region).treeList)
      out.push_back(t->GetComponent<TreeClass>()->IndexInTreesHandlerList());
    return out;
  }
  int Standing(const std::string& region) {
    int n = 0;
    // Adds up booleans, one for each active tree.
    for (const auto& t : Region(region).treeList) n += t->GetComponent<TreeClass>()->isTreeActive;
    return n;
  }
  // A body tagged like the avatar, standing at `where`.
  void PutAvatarAt(engine::Vec3 where) {
    auto& body = engine().CreateObject("Test Avatar");
    body.SetTag("Player");
    body.transform().SetPosition(where);
    auto& rb = body.AddComponent<engine::Rigidbody>();
    // Kinematic, so gravity and contacts do not move the body away from where it was put.
    rb.isKinematic = true;
    auto& capsule = body.AddComponent<engine::CapsuleCollider>();
    capsule.radius = 0.35f;
    capsule.height = 1.8f;
    // Half of the 1.8 height, so the capsule's foot is at the given position.
    capsule.center = {0, 0.9f, 0};
  }
};

TEST_F(TreeRegionTest, RegionCheckRegrowsFelledTreesOnlyWhenFewStandAndTheAvatarIsAway) {
  const std::string kRegion = "West Grove";
  struct Case {
    const char* name;
    int felled;  // the first trees of the region's list, stored at stage 0
    bool avatarInside;
    int regrown;
  };
  // The cases bracket the limit: four standing trees stop the regrowth, three allow it. A grove of
  // ten regrows at most six trees at a check, so seven felled leaves one down and ten felled
  // leaves four down.
  const Case cases[] = {
      {"FourStandingIsEnough", 6, false, 0},
      {"ThreeStandingRegrowsSix", 7, false, 6},
      {"NoneStandingRegrowsSix", 10, false, 6},
      {"AvatarInsideStopsIt", 10, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Wipe();
    Boot();
    Frame();
    const std::vector<int> members = RegionIndices(kRegion);
    ASSERT_EQ(members.size(), 10u);
    std::vector<int> stages = FileStages();
    // Copied before the felled entries are zeroed, so it keeps the full stage that each regrown
    // tree has to return to.
    const std::vector<int> full = stages;
    for (int i = 0; i < c.felled; ++i) stages[static_cast<std::size_t>(members[i])] = 0;
    Restart([&](engine::Engine&) { WriteStateFile(StagesJson(stages)); });
    Frame();
    ASSERT_EQ(Standing(kRegion), 10 - c.felled);
    // The body is added after the restart, in the scene whose check is tested, and at the region's
    // own position.
    if (c.avatarInside) PutAvatarAt(Object(kRegion)->transform().position());

    // 9.8 s and then 0.4 s put the first check, due at about 10 s, between the two counts.
    RunFor(9.8);
    EXPECT_EQ(Standing(kRegion), 10 - c.felled) << "nothing before the first check";
    RunFor(0.4);
    EXPECT_EQ(Standing(kRegion), 10 - c.felled + c.regrown);
    // The file shows every regrown tree at its full stage, the others as they were.
    const std::vector<int> now = FileStages();
    int regrownOnDisk = 0;
    for (std::size_t i = 0; i < now.size(); ++i) {
      // An entry that still matches what was written did not regrow. Any other entry must be back
      // at its full stage, so a half-grown tree or a change outside the region fails too.
      if (now[i] == stages[i]) continue;
      EXPECT_EQ(now[i], full[i]) << i;
      ++regrownOnDisk;
    }
    EXPECT_EQ(regrownOnDisk, c.regrown);
  }
}

TEST_F(TreeRegionTest, RegrownTreeStandsWholeAndCanBeCutAgain) {
  Boot();
  Frame();
  TreeRegionChecker& region = Region("West Grove");
  TreeClass& tree = *region.treeList.front()->GetComponent<TreeClass>();
  // Different tree types have different stage counts, so the number of cuts is read from the tree.
  const int full = tree.FullStage();
  for (int i = 0; i < full; ++i) {
    tree.CutTheTree();
    // Longer than both the cool-down and the 1.0 s payment delay of the last cut, so the tree is
    // completely finished before it regrows.
    RunFor(1.1);
  }
  ASSERT_FALSE(tree.isTreeActive);
  region.activeTrees();
  EXPECT_EQ(tree.partsRemaining, full);
  ASSERT_EQ(tree.treeParts.size(), static_cast<std::size_t>(full));
  for (std::size_t i = 0; i < tree.treeParts.size(); ++i) {
    EXPECT_TRUE(tree.treeParts[i]->activeSelf());
    // The poses are compared exactly: regrowth must put each log back at its stored start
    // position, not merely near it.
    EXPECT_EQ(tree.treeParts[i]->transform().localPosition(), tree.startPosesOfTreeParts[i])
        << "the sunk last log is back in place";
  }
  tree.CutTheTree();
  EXPECT_EQ(tree.partsRemaining, full - 1);
}

TEST_F(TreeRegionTest, TreeRegrownBetweenFellingAndPaymentKeepsEveryLogAndTheCutIsPaid) {
  Boot();
  Frame();
  TreeRegionChecker& region = Region("West Grove");
  TreeClass& tree = *region.treeList.front()->GetComponent<TreeClass>();
  const int full = tree.FullStage();
  // Starts at 1, so one log is left standing; 0.7 s gets past the 0.57 s after which each of these
  // cuts is paid.
  for (int i = 1; i < full; ++i) {
    tree.CutTheTree();
    RunFor(0.7);
  }
  auto& economy = *EconomyManager::Instance();
  const float before = economy.currentMoney;
  tree.CutTheTree();  // felled: paid a second later
  RunFor(0.3);
  region.activeTrees();  // a region check inside that second
  ASSERT_TRUE(tree.isTreeActive);
  // The payment falls due 0.7 s into this wait, on a tree that stands again. It must still add the
  // money, but the tidying up after the felling must not hide or remove the new logs.
  RunFor(1);
  EXPECT_FLOAT_EQ(economy.currentMoney, before + static_cast<float>(tree.earningFromOnePart));
  EXPECT_EQ(tree.partsRemaining, full);
  ASSERT_EQ(tree.treeParts.size(), static_cast<std::size_t>(full));
  for (const auto& part : tree.treeParts) EXPECT_TRUE(part->activeSelf()) << part->name();
}

class TreeSiteLockTest : public TreeFixture {
 protected:
  // A build site whose volume covers the given trees, with the avatar already standing on it.
  TreeExistenceChecker& SiteOver(const std::vector<TreeClass*>& trees) {
    auto& site = engine().CreateObject("Test Site");
    site.SetTag("propertyBase");
    engine::Vec3 centre{};
    // The site is centred on the mean of the tree positions. For trees at x = 10 and x = 14 the
    // centre is 12 and each is 2 away, so the volume is 5 wide and reaches from 9.5 to 14.5, half
    // a unit past both.
    for (auto* t : trees) centre = centre + t->transform().position();
    // An empty list would divide by zero; such a site goes to the fixed spot below instead.
    if (!trees.empty()) centre = centre / static_cast<float>(trees.size());
    site.transform().SetPosition(trees.empty() ? engine::Vec3{60, 0, 60} : centre);
    auto& volume = site.AddComponent<engine::BoxCollider>();
    volume.isTrigger = true;
    engine::Vec3 size{1, 2, 1};
    for (auto* t : trees) {
      engine::Vec3 d = t->transform().position() - centre;
      size.x = std::max(size.x, 2 * std::abs(d.x) + 1);
      size.z = std::max(size.z, 2 * std::abs(d.z) + 1);
    }
    volume.size = size;
    // The volume is 2 high, so raising its centre by 1 puts its base at the site's own height.
    volume.center = {0, 1, 0};
    site_ = &site.AddComponent<PropertyBase>();
    auto& checker = site.AddComponent<TreeExistenceChecker>();
    // Set by hand in place of the avatar stepping onto the site.
    checker.checkTreeNow = true;
    return checker;
  }
  void Fell(TreeClass& t) {
    while (t.partsRemaining > 0) {
      t.CutTheTree();
      // Waits out the 0.57 s cool-down between cuts. The stage drops within the cut itself, so the
      // loop ends 0.6 s after the last one, before that cut's payment at 1.0 s.
      RunFor(0.6);
    }
  }
  PropertyBase* site_ = nullptr;
};

TEST_F(TreeSiteLockTest, SiteWithTwoTreesStaysLockedUntilBothAreFelled) {
  Boot();
  Frame();
  // Two trees that stand side by side.
  TreeRegionChecker& region = Region("West Grove");
  TreeClass& a = *region.treeList[0]->GetComponent<TreeClass>();
  TreeClass& b = *region.treeList[1]->GetComponent<TreeClass>();
  TreeExistenceChecker& lock = SiteOver({&a, &b});
  RunFor(0.1);
  ASSERT_EQ(lock.treesPresent.size(), 2u);
  EXPECT_TRUE(lock.treeExists);

  Fell(a);
  // Lets the payment of the felling cut go through, so the lock is tested against a tree that is
  // completely done.
  RunFor(1);
  EXPECT_FALSE(lock.once) << "one tree still stands";
  EXPECT_TRUE(lock.treeExists);
  EXPECT_TRUE(lock.stillTrees);
  // Each cool-down switches the tree's collider off and on again inside the volume, which must not
  // enter the tree a second time.
  EXPECT_EQ(lock.treesPresent.size(), 2u) << "cool-downs do not add trees twice";

  // A marker value: as long as it is still there, the release has not happened.
  site_->buildCostTemp = 123;  // PropertybaseMainFunc starts the payment over
  b.CutTheTree();
  // Time runs only before a cut, never after the last one. The check below therefore sees the lock
  // with both trees down but no frame run yet.
  while (b.partsRemaining > 0) {
    RunFor(0.6);
    EXPECT_FALSE(lock.once);
    b.CutTheTree();
  }
  EXPECT_FALSE(lock.once);
  Frame();
  EXPECT_TRUE(lock.once) << "released on the frame after the last cut";
  EXPECT_FALSE(lock.treeExists);
  EXPECT_NE(site_->buildCostTemp, 123);
  // A second marker, set after the release; it would be overwritten if the release ran again on a
  // later frame.
  site_->buildCostTemp = 77;
  RunFor(12);  // past a region check as well
  EXPECT_EQ(site_->buildCostTemp, 77) << "released once";
  EXPECT_FALSE(a.OwnCollider()->enabled());
  EXPECT_FALSE(b.OwnCollider()->enabled());
  EXPECT_FALSE(lock.treeExists);
}

TEST_F(TreeSiteLockTest, SiteWithoutTreesIsReleasedOnTheFirstFrame) {
  Boot();
  Frame();
  // With no trees there is nothing to wait for, so the lock must open by itself within one frame.
  TreeExistenceChecker& lock = SiteOver({});
  site_->buildCostTemp = 123;
  Frame();
  EXPECT_TRUE(lock.once);
  EXPECT_NE(site_->buildCostTemp, 123);
}

TEST_F(TreeSiteLockTest, ParkSitesWithTreesOnThemStartLockedAndTheAvatarsCanCut) {
  Boot();
  RunPastUnlock();
  Frame();  // the unlocked sites meet their trees
  ASSERT_TRUE(Object("Joystick Arcade Site")->activeInHierarchy()) << "a new park's site";
  for (const char* name : {"Joystick Arcade Site", "Popcorn Stand Site", "Pirate Ship Site"}) {
    SCOPED_TRACE(name);
    engine::GameObject* site = Object(name);
    ASSERT_NE(site, nullptr);
    auto* lock = site->GetComponent<TreeExistenceChecker>();
    ASSERT_NE(lock, nullptr);
    if (!site->activeInHierarchy()) continue;  // a later level's site meets its trees then
    EXPECT_FALSE(lock->treesPresent.empty());
    EXPECT_TRUE(lock->treeExists);
  }
  for (const char* avatar : {"Male Player", "Female Player"})
    EXPECT_NE(Object(avatar)->GetComponent<TreeDetectionAnimHandler>(), nullptr) << avatar;
  engine::GameObject* hit = Object("Axe Hit Detector");
  ASSERT_NE(hit, nullptr);
  EXPECT_NE(hit->GetComponent<TreeDetector>(), nullptr);
}

// The Joystick Arcade's site on a park whose groves are felled (but for its own trees), so every region check
// regrows: once the site is built, the trees cut for it stay felled through the checks and after
// a restart, while the groves grow back.
TEST_F(TreeSiteLockTest, TreesCutForASiteNeverRegrowOnceItIsBuilt) {
  const std::string kSite = "Joystick Arcade Site";
  Boot();
  RunPastUnlock();
  Frame();  // the site meets its trees
  // Names are stored rather than pointers, because the trees are looked up again after each
  // restart.
  std::vector<std::string> onSite;
  for (const auto& tree : Object(kSite)->GetComponent<TreeExistenceChecker>()->treesPresent)
    onSite.push_back(tree->gameObject().name());
  ASSERT_FALSE(onSite.empty());
  std::vector<TreeRegionChecker*> regions = engine().FindObjectsOfType<TreeRegionChecker>();
  ASSERT_FALSE(regions.empty());
  std::vector<int> stages = FileStages();
  // Fells every region tree that is not on the site, so that few enough stand for the checks to
  // regrow some.
  for (const TreeRegionChecker* region : regions)
    for (const auto& t : region->treeList)
      if (std::find(onSite.begin(), onSite.end(), t->name()) == onSite.end())
        stages[static_cast<std::size_t>(t->GetComponent<TreeClass>()->IndexInTreesHandlerList())] = 0;
  Restart([&](engine::Engine&) { WriteStateFile(StagesJson(stages)); });
  RunPastUnlock();
  Frame();
  auto& lock = *Object(kSite)->GetComponent<TreeExistenceChecker>();
  ASSERT_EQ(lock.treesPresent.size(), onSite.size());
  for (const std::string& name : onSite) Fell(Tree(name));
  // The lock is released only with this set and the site's trees down; the next frame then does
  // it.
  lock.checkTreeNow = true;  // the avatar has stood on it
  Frame();
  ASSERT_TRUE(lock.once);
  auto& site = *Object(kSite)->GetComponent<PropertyBase>();
  // With nothing left to pay, CheckBuildStatus completes the site at once.
  site.buildCost = 0;
  site.CheckBuildStatus();
  ASSERT_TRUE(Object("Joystick Arcade")->activeSelf());

  // Looks up regions and trees anew on each call, so the same check works on both sides of the
  // restart.
  auto expectKeptFelled = [&](const char* when) {
    SCOPED_TRACE(when);
    int regrown = 0;
    for (const TreeRegionChecker* region : engine().FindObjectsOfType<TreeRegionChecker>())
      for (const auto& t : region->treeList) regrown += t->GetComponent<TreeClass>()->IsStanding();
    // Without this, the test would also pass if no region check had run at all.
    EXPECT_GT(regrown, 0) << "the region checks have run";
    const std::vector<int> onDisk = FileStages();
    for (const std::string& name : onSite) {
      TreeClass& tree = Tree(name);
      EXPECT_FALSE(tree.IsStanding()) << name;
      EXPECT_FALSE(tree.OwnCollider()->enabled()) << name;
      EXPECT_EQ(onDisk[static_cast<std::size_t>(tree.IndexInTreesHandlerList())], 0) << name;
    }
  };
  // Checks come about every 10 s, so 25 s takes in those at 10 and 20 s.
  RunFor(25);  // two region checks
  expectKeptFelled("built in this session");
  // Nothing is written to the state file this time; the new session has only what the game saved
  // itself.
  Restart();
  RunFor(25);
  expectKeptFelled("after a restart");
}
