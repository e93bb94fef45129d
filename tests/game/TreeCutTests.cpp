// Cutting trees on the real Game scene: what each landed swing takes and pays and when, the
// cool-down, the stage on disk after every cut and after a restart, the advert after a felled
// tree, and the cash burst of a cut.
#include <gtest/gtest.h>

#include <set>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Text.h"
#include "game/ads/QuillorAdManage.h"
#include "game/core/CashFormat.h"
#include "game/core/EconomyManager.h"
#include "game/core/GameManager.h"
#include "game/core/ReferenceManager.h"
#include "game/core/UIManager.h"
#include "game/trees/CashObjTreeEffect.h"
#include "game/trees/CashSpawnerForTree.h"
#include "tests/game/TreeFixture.h"

using namespace fairground;
using fairground::testing::TreeFixture;

namespace {

// A part counts as static when this returns null, which covers both a part with no Rigidbody at
// all and one whose bodies are all disabled. Disabled bodies are skipped rather than treated as an
// answer.
engine::Rigidbody* LiveBody(const engine::GameObject& o) {
  for (auto* rb : o.GetComponents<engine::Rigidbody>())
    if (rb->enabled()) return rb;
  return nullptr;
}

}  // namespace

class TreeCutTest : public TreeFixture {
 protected:
  // Read live on every call, so a wait that polls it ends when the payment lands.
  float Balance() { return EconomyManager::Instance()->currentMoney; }
  // The first tree of a type that grows in a region (site trees stand near the avatar's start).
  TreeClass& FirstTree(TreeType type) {
    // Walks the registry in order and skips trees without a region script. If none matches,
    // ADD_FAILURE marks the test failed but does not stop it; the registry's first tree is
    // returned only because a reference must refer to something.
    for (auto& o : registry().treeObjects) {
      auto* t = o->GetComponent<TreeClass>();
      if (t->treeType == type && t->regionCheckerScript) return *t;
    }
    ADD_FAILURE() << "no such tree";
    return *registry().treeObjects.front()->GetComponent<TreeClass>();
  }
  bool OwnColliderOn(const TreeClass& t) { return t.OwnCollider()->enabled(); }
  // Cuts once by hand (as a landed swing would) and waits until the part is paid.
  void CutAndWait(TreeClass& t) {
    // The balance has to be read before the cut, since the wait below ends on the first change
    // from it. A failed ASSERT here leaves only this helper, not the calling test, though the test
    // is still reported as failed.
    float before = Balance();
    t.CutTheTree();
    ASSERT_TRUE(RunUntil(120, [&] { return Balance() != before; }));
    // The collider comes back only while parts are left, so a felled tree needs its own way out of
    // this wait.
    RunUntil(10, [&] { return t.partsRemaining == 0 || OwnColliderOn(t); });
  }
};

TEST_F(TreeCutTest, ThreeStageTreePaysEveryPartAfterItsDelayAndStoresEveryStageAtOnce) {
  Boot();
  RunFor(3);
  TreeClass& tree = FirstTree(TreeType::_3stagedTree);
  const int index = tree.IndexInTreesHandlerList();
  ASSERT_GE(index, 0);
  ASSERT_EQ(tree.earningFromOnePart, registry()._3stagedTreeEarningPerHit);
  ASSERT_GT(tree.earningFromOnePart, 0);
  // The baseline is taken before any cut. Each pass changes a single entry of a copy of it, so a
  // save that disturbs another tree's stage fails the comparison too.
  const std::vector<int> untouched = FileStages();
  MakeAxe();
  StandAt(tree);

  struct Cut {
    int stageAfter;
    double payDelay;
  };
  // A three-stage tree goes 3 to 2 to 1 to 0. The first two cuts pay after 0.57 s, but the felling
  // cut pays after 1.0 s, so it has its own delay in the table.
  for (Cut c : {Cut{2, 0.57}, Cut{1, 0.57}, Cut{0, 1.0}}) {
    SCOPED_TRACE(c.stageAfter);
    const float before = Balance();
    ASSERT_TRUE(Swing());
    // The clock is read once the swing has landed. The payment is noticed only between frames,
    // hence the tolerance of two and a half frames further down.
    const double cutAt = Now();
    EXPECT_EQ(tree.partsRemaining, c.stageAfter);
    EXPECT_EQ(tree.treeParts.size(), static_cast<std::size_t>(c.stageAfter));
    EXPECT_FALSE(OwnColliderOn(tree)) << "no second hit before the part is paid";
    // Starting again from the baseline is enough because the only entry that differs is
    // overwritten: on the second pass it is the untouched list with a 1 at this tree's index.
    std::vector<int> expected = untouched;
    expected[static_cast<std::size_t>(index)] = c.stageAfter;
    EXPECT_EQ(FileStages(), expected) << "the stage is on disk before the cash";
    EXPECT_EQ(Balance(), before);

    ASSERT_TRUE(RunUntil(120, [&] { return Balance() != before; }));
    EXPECT_NEAR(Now() - cutAt, c.payDelay, 2.5 * kFrame);
    EXPECT_FLOAT_EQ(Balance(), before + static_cast<float>(tree.earningFromOnePart));
    // A little more time passes so that a second payment for the same part would show in the
    // balance.
    RunFor(0.1);
    EXPECT_FLOAT_EQ(Balance(), before + static_cast<float>(tree.earningFromOnePart))
        << "each part pays once";
    // With 2 or 1 parts left the tree can be hit again after the payment; with 0 left the collider
    // must stay off.
    EXPECT_EQ(OwnColliderOn(tree), c.stageAfter > 0);
    // Parts still standing are static again: no bodies, colliders off.
    for (const auto& part : tree.treeParts) {
      EXPECT_TRUE(part->activeSelf());
      EXPECT_EQ(LiveBody(*part), nullptr);
      EXPECT_FALSE(part->GetComponent<engine::Collider>()->enabled());
    }
  }
  EXPECT_FALSE(tree.isTreeActive);
  EXPECT_FALSE(tree.shadowObj->activeSelf());
  // By now treeParts is empty, so looping over it would check nothing. The full list in
  // dummyPartsList still holds every log.
  for (const auto& part : tree.dummyPartsList) EXPECT_FALSE(part->activeSelf());
  EXPECT_EQ(prefs().GetFloat("cashAvailable"), Balance());
}

TEST_F(TreeCutTest, SwingsThatCannotLandCutNothing) {
  Boot();
  RunFor(3);
  TreeClass& tree = FirstTree(TreeType::_3stagedTree);
  MakeAxe();
  StandAt(tree);
  // Taken before any swing, so it can show that a swing without hitNow leaves the file alone as
  // well as the tree.
  const std::vector<int> stages = FileStages();

  // Not swinging: the detector still goes off, the axe is raised, nothing is cut.
  EXPECT_TRUE(Swing(/*hitNow=*/false));
  EXPECT_EQ(tree.partsRemaining, 3);
  EXPECT_TRUE(animator_->GetBool("takeAxe"));
  EXPECT_EQ(FileStages(), stages);

  // Inside the 0.57 s cool-down the tree's collider is off: the blade meets nothing.
  ASSERT_TRUE(Swing());
  ASSERT_EQ(tree.partsRemaining, 2);
  // The failed swing falls at 0.3 s, inside the 0.57 s. The two waits add up to 0.65 s, and the
  // swing between them takes some frames too, so the next one comes after the cool-down.
  RunFor(0.3);
  EXPECT_FALSE(Swing());
  EXPECT_EQ(tree.partsRemaining, 2);
  RunFor(0.35);
  EXPECT_TRUE(Swing()) << "after the cool-down the next swing lands";
  EXPECT_EQ(tree.partsRemaining, 1);
}

TEST_F(TreeCutTest, RestartShowsStoredStagesAndAFelledTreeCanRegrow) {
  Boot();
  RunFor(0.1);
  // Registry indices are kept instead of references, because the trees are looked up again in the
  // scene that Restart brings up. The same indices address the stages in the file.
  const int partCut = FirstTree(TreeType::_3stagedTree).IndexInTreesHandlerList();
  const int felled = FirstTree(TreeType::_2stagedTree).IndexInTreesHandlerList();
  std::vector<int> stages = FileStages();
  stages[static_cast<std::size_t>(partCut)] = 1;
  stages[static_cast<std::size_t>(felled)] = 0;
  // The edited stages are written from within the restart, so the new session starts from one
  // part-cut tree and one felled tree.
  Restart([&](engine::Engine&) { WriteStateFile(StagesJson(stages)); });

  Frame();
  TreeClass& one =
      *registry().treeObjects[static_cast<std::size_t>(partCut)]->GetComponent<TreeClass>();
  ASSERT_EQ(one.partsRemaining, 1);
  ASSERT_EQ(one.treeParts.size(), 1u);
  // With one part remaining it is entry 0 that stands and entries 1 and 2 that are hidden, so logs
  // go from the end of the list first.
  EXPECT_EQ(one.treeParts[0], one.dummyPartsList[0]) << "the first part of the list stands";
  EXPECT_TRUE(one.dummyPartsList[0]->activeSelf());
  EXPECT_FALSE(one.dummyPartsList[1]->activeSelf());
  EXPECT_FALSE(one.dummyPartsList[2]->activeSelf());
  EXPECT_TRUE(one.isTreeActive);
  EXPECT_TRUE(one.OwnCollider()->enabled());
  engine::Rigidbody* settling = LiveBody(*one.treeParts[0]);
  ASSERT_NE(settling, nullptr) << "the part settles under gravity";
  // With x, z and rotation frozen, the log can only move straight up or down, so it cannot slide
  // or tip off the stump.
  EXPECT_TRUE(
      engine::HasAll(settling->constraints, engine::RigidbodyConstraints::FreezePositionX |
                                                engine::RigidbodyConstraints::FreezePositionZ |
                                                engine::RigidbodyConstraints::FreezeRotation));
  // The stored start pose is the height the log should come to rest at; 0.05 allows for the
  // physics settling.
  const engine::Vec3 rest = one.startPosesOfTreeParts[0];
  RunFor(0.6);
  EXPECT_EQ(LiveBody(*one.treeParts[0]), nullptr) << "static after 0.5 s";
  EXPECT_FALSE(one.treeParts[0]->GetComponent<engine::Collider>()->enabled());
  EXPECT_NEAR(one.treeParts[0]->transform().localPosition().y, rest.y, 0.05)
      << "it rests on the stump";

  TreeClass& none =
      *registry().treeObjects[static_cast<std::size_t>(felled)]->GetComponent<TreeClass>();
  EXPECT_EQ(none.partsRemaining, 0);
  EXPECT_FALSE(none.isTreeActive);
  EXPECT_FALSE(none.shadowObj->activeSelf());
  EXPECT_FALSE(none.OwnCollider()->enabled());
  for (const auto& part : none.dummyPartsList) EXPECT_FALSE(part->activeSelf());
  TreeRegionChecker& region = *none.regionCheckerScript;
  // activeTrees is called on this region, so the test first makes sure that the felled tree is on
  // its list.
  ASSERT_NE(std::find(region.treeList.begin(), region.treeList.end(), &none.gameObject()),
            region.treeList.end());
  // Called directly instead of waiting for the region's timed check. No frame runs before the
  // checks below, so the tree and its saved stage must both change within the call.
  region.activeTrees();
  EXPECT_TRUE(none.isTreeActive);
  EXPECT_EQ(none.partsRemaining, 2);
  EXPECT_TRUE(none.shadowObj->activeSelf());
  EXPECT_TRUE(none.OwnCollider()->enabled());
  EXPECT_EQ(FileStages()[static_cast<std::size_t>(felled)], 2);
}

TEST_F(TreeCutTest, FellingCloseToTheCountdownsAdvertShowsAnInterstitial) {
  struct Case {
    float timeLeft;
    bool advert;
  };
  // The two cases sit on either side of the limit: exactly 80 s left still brings the advert, 80.5
  // s does not.
  for (Case c : {Case{80, true}, Case{80.5f, false}}) {
    SCOPED_TRACE(c.timeLeft);
    // Each case starts from an empty data folder, so the first case's cut tree and balance cannot
    // carry over.
    Wipe();
    Boot();
    auto* ads = QuillorAdManage::Instance();
    // Without a loaded interstitial the first case could not show one, and the second would pass
    // for the wrong reason.
    ASSERT_TRUE(
        RunUntil(60 * 60, [&] { return ads->interstitialAd && ads->interstitialAd->IsLoaded(); }));
    TreeClass& tree = FirstTree(TreeType::_2stagedTree);
    // A two-stage tree needs two cuts. This one is paid and over before the counting starts, so
    // the next cut is the felling one.
    CutAndWait(tree);
    const int shows = ads->showCount;
    // Set right before the felling cut, because the countdown ran on during the waits above and
    // would shift the case off its limit.
    GameManager::Instance()->timeRemaining = c.timeLeft;
    tree.CutTheTree();
    const double felledAt = Now();
    if (c.advert) {
      ASSERT_TRUE(RunUntil(3 * 60, [&] { return ads->showCount > shows; }));
      EXPECT_NEAR(Now() - felledAt, 1.5, 2.5 * kFrame);
      // The countdown loses the 1.5 s up to the advert and then gains 60: 80 - 1.5 + 60 = 138.5.
      EXPECT_NEAR(GameManager::Instance()->timeRemaining, c.timeLeft - 1.5f + 60, 0.1);
    } else {
      RunFor(3);
      // After 3 s, twice the delay of the other case, there is still no advert and the countdown
      // has only run down, from 80.5 to 77.5.
      EXPECT_EQ(ads->showCount, shows);
      EXPECT_NEAR(GameManager::Instance()->timeRemaining, c.timeLeft - 3, 0.1);
    }
  }
}

TEST_F(TreeCutTest, CountUpStartsFromTheRoundedBalance) {
  Boot();
  RunFor(3);
  EconomyManager::Instance()->UpdateEconomyValues(100.6f);
  TreeClass& tree = FirstTree(TreeType::_2stagedTree);
  const engine::Text& cash = *UIManager::Instance()->cashText;
  tree.CutTheTree();
  ASSERT_TRUE(RunUntil(120, [&] { return Balance() != 100.6f; }));
  EXPECT_FLOAT_EQ(Balance(), 100.6f + static_cast<float>(tree.earningFromOnePart));
  // Taken as soon as the payment is seen, so the next different text is the first step of the
  // count-up.
  const std::string paidText = cash.text();
  ASSERT_TRUE(RunUntil(30, [&] { return cash.text() != paidText; }));
  // The old balance of 100.6 is shown as 101; cutting off the fraction would give 100.
  EXPECT_EQ(cash.text(), FormatCountUp(101, false, false));
}

TEST_F(TreeCutTest, BurstSendsEightToThirteenNotesToSpotsOfTheirOwnAndCleansUp) {
  Boot();
  RunFor(3);
  auto& refs = *ReferenceManager::Instance();
  ASSERT_TRUE(refs.player) << "notes fly into the avatar";
  std::set<int> counts;
  // The number of notes varies from burst to burst. Thirty bursts are made so that both the
  // smallest and the largest number turn up, as the checks after the loop require.
  for (int burst = 0; burst < 30; ++burst) {
    auto& copy = engine().Instantiate(*refs.cashSpawnParent, {50, 0.09f, 50}, {});
    auto& spawner = *copy.GetComponent<CashSpawnerForTree>();
    int spotsOn = 0;
    // An active spot is one that a note has taken. If two notes shared a spot, fewer spots than
    // notes would be on.
    for (const auto& spot : spawner.emptyPositions) spotsOn += spot->activeSelf() ? 1 : 0;
    EXPECT_EQ(spawner.itemsToShow, spotsOn) << "one spot per note";
    EXPECT_EQ(engine().FindObjectsOfType<CashObjTreeEffect>().size(),
              static_cast<std::size_t>(spawner.itemsToShow));
    counts.insert(spawner.itemsToShow);
    // The note count above covers the whole scene, so this burst and its notes must be gone before
    // the next one. The frame run afterwards lets the destruction take effect.
    engine().Destroy(copy);
    for (auto* note : engine().FindObjectsOfType<CashObjTreeEffect>())
      engine().Destroy(note->gameObject());
    Frame();
  }
  // The set is sorted, so its first and last entries are the fewest and the most notes seen.
  EXPECT_EQ(*counts.begin(), CashSpawnerForTree::kFewestNotes);
  EXPECT_EQ(*counts.rbegin(), CashSpawnerForTree::kMostNotes);

  // Bursts through their life, following every note: each flies out for 0.5 s and lands on its
  // spot at its full size before it circles (a note whose spot shares the spawner's x would skip
  // its flight and circle unseen at scale 0), all end in the avatar well before 2 s, and the
  // spawner goes at 3.5 s.
  const engine::Vec3 fullSize = refs.cashSpawnForTree->transform().localScale();
  for (float x : {4.0f, -6.5f, 12.25f}) {
    SCOPED_TRACE(x);
    auto& copy = engine().Instantiate(*refs.cashSpawnParent, {x, 0.09f, 4}, {});
    // A Ref turns empty once its object is destroyed, which is how the end of the spawner is
    // detected below.
    engine::Ref<engine::GameObject> spawner = &copy;
    struct Followed {
      engine::Ref<CashObjTreeEffect> note;
      // Negative means not landed yet; the first frame with rotate set fills in the time and the
      // scale, and later frames leave them alone.
      double landedAt = -1;
      engine::Vec3 scaleOnLanding{};
    };
    std::vector<Followed> notes;
    for (auto* n : engine().FindObjectsOfType<CashObjTreeEffect>()) notes.push_back({n});
    ASSERT_EQ(notes.size(), static_cast<std::size_t>(copy.GetComponent<CashSpawnerForTree>()->itemsToShow));
    const double start = Now();
    ASSERT_TRUE(RunUntil(60, [&] {
      bool all = true;
      for (auto& f : notes) {
        // The note is tested before use because it may be destroyed while others are still being
        // waited for.
        if (f.landedAt < 0 && f.note && f.note->rotate) {
          f.landedAt = Now() - start;
          f.scaleOnLanding = f.note->transform().localScale();
        }
        all = all && f.landedAt >= 0;
      }
      return all;
    }));
    for (const auto& f : notes) {
      EXPECT_NEAR(f.landedAt, 0.5, 2.5 * kFrame);
      EXPECT_EQ(f.scaleOnLanding, fullSize);
    }
    ASSERT_TRUE(
        RunUntil(120, [&] { return engine().FindObjectsOfType<CashObjTreeEffect>().empty(); }));
    // The notes are gone by now, but the spawner must outlive them until its own 3.5 s are up.
    EXPECT_LT(Now() - start, 1.3);
    EXPECT_TRUE(spawner);
    ASSERT_TRUE(RunUntil(240, [&] { return !spawner; }));
    EXPECT_NEAR(Now() - start, 3.5, 2.5 * kFrame);
  }
}

TEST_F(TreeCutTest, BurstTemplateWithFewSpotsCapsTheNotesAndDelayedNotesNeverMove) {
  Boot();
  RunFor(3);
  auto& refs = *ReferenceManager::Instance();
  // Five spots only; the notes wait 2 s, as long as they live.
  auto& small = engine().CreateTemplate("Small Burst");
  auto& spawner = small.AddComponent<CashSpawnerForTree>();
  // Five spots are fewer than the smallest normal burst of eight, so the spots and not the draw
  // decide the number. They start switched off, since an active spot counts as taken.
  for (int i = 0; i < 5; ++i) {
    auto& spot = engine().CreateObject("Small Spot", &small);
    spot.transform().SetLocalPosition({static_cast<float>(i), 0, 1});
    spot.SetActive(false);
    spawner.emptyPositions.push_back(&spot);
  }
  // Changed on the note template before the burst is made, so the notes it spawns carry the longer
  // wait.
  refs.cashSpawnForTree->GetComponent<CashObjTreeEffect>()->waitToStartTime = 2;
  auto& copy = engine().Instantiate(small, {7, 0.09f, 7}, {});
  EXPECT_EQ(copy.GetComponent<CashSpawnerForTree>()->itemsToShow, 5);
  auto notes = engine().FindObjectsOfType<CashObjTreeEffect>();
  ASSERT_EQ(notes.size(), 5u);
  engine::Ref<engine::GameObject> first = &notes.front()->gameObject();
  const engine::Vec3 at = first->transform().position();
  // The position is compared only while the note exists. The result of the wait is not used; the
  // check after it catches a note that never goes away.
  RunUntil(200, [&] {
    if (first) {
      EXPECT_EQ(first->transform().position(), at);
    }
    return !first;
  });
  EXPECT_FALSE(first) << "destroyed at 2 s";
}
